// What the browser tests share: the built page served on a free local port, the system's
// Chromium (headless, WebGL through SwiftShader) and small helpers to watch and drive the game.
import { chromium } from 'playwright-core';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../serve.mjs';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pageDir = process.env.PLAYDAY_WEB_DIR || path.join(repo, 'build-web/bin');
export const desktopHost = process.env.PLAYDAY_DESKTOP || path.join(repo, 'build/bin/playday');
const chromiumPath = process.env.PLAYDAY_CHROMIUM || '/usr/bin/chromium';

export async function openBrowser() {
  const server = await serve(pageDir);
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist', '--no-sandbox',
           '--autoplay-policy=no-user-gesture-required'],
  });
  const base = `http://127.0.0.1:${server.address().port}/playday.html`;
  return {
    browser, base,
    async close() { await browser.close(); server.close(); },
  };
}

// A page of the game in a fresh context, its errors collected; `query` without the "?".
export async function openGame(env, query = '', context = null) {
  const ctx = context || await env.browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await ctx.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(query ? `${env.base}?${query}` : env.base);
  await page.waitForFunction(() => window.Module && Module.playdayMode, null, { timeout: 60000 });
  return { page, ctx, errors };
}

export const scene = (page) => page.evaluate(() => Module.UTF8ToString(Module._playday_scene()));

export async function waitForScene(page, name, timeoutMs) {
  await page.waitForFunction((n) => Module.UTF8ToString(Module._playday_scene()) === n, name,
                             { timeout: timeoutMs, polling: 100 });
}

// A press at a design point held for `ms`, through the page's pointer events.
export async function holdDesign(page, x, y, ms) {
  const at = await page.evaluate(([dx, dy]) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + Module._playday_design_to_canvas(dx, dy, 0) * r.width / c.width,
             y: r.top + Module._playday_design_to_canvas(dx, dy, 1) * r.height / c.height };
  }, [x, y]);
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await page.waitForTimeout(ms);
  await page.mouse.up();
}

// A tap (mouse press and release) at a design point.
export const tapDesign = (page, x, y) => holdDesign(page, x, y, 60);

// One driver script line through the page's bridge: { ok, why, trace: [parsed lines] }.
export async function scriptLine(page, line) {
  const reply = await page.evaluate((l) => Module.UTF8ToString(Module.ccall('playday_script_line', 'number', ['string'], [l])), line);
  const [status, ...rest] = reply.split('\n');
  return { ok: status === 'ok', why: status.startsWith('fail ') ? status.slice(5) : '',
           trace: rest.filter((t) => t.trim()).map((t) => JSON.parse(t)) };
}
