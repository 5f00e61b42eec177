// The driver's script protocol in the page (?driver): script lines in through the bridge, trace
// lines out. The tour plays there as on the desktop, and a fixed frame drawn by WebGL matches the
// desktop's headless screenshot of the same frame.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { openBrowser, openGame, scriptLine, desktopHost, repo } from './harness.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => { await env.close(); });

const scriptLines = (text) => text.split('\n').filter((l) => l.trim() && !l.trim().startsWith('#'));
const sceneEvents = (trace) => trace.filter((t) => t.ev === 'scene').map((t) => `${t.t} ${t.op} ${t.name}`);

// Runs the script with the desktop host, headless; its trace lines.
function desktopTrace(script, dir) {
  const file = path.join(dir, 'script.txt');
  fs.writeFileSync(file, script);
  const out = execFileSync(desktopHost, ['--headless', '--script', file, '--trace', '-'], { encoding: 'utf8' });
  return out.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
}

async function pageTrace(page, script) {
  const trace = [];
  for (const line of scriptLines(script)) {
    const r = await scriptLine(page, line);
    assert.ok(r.ok, `"${line}" failed in the page: ${r.why}`);
    trace.push(...r.trace);
  }
  return trace;
}

test('the tour plays in the page through the bridge, scene for scene as on the desktop', async () => {
  const tour = fs.readFileSync(path.join(repo, 'tests/host/tour.script'), 'utf8');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'playday-web-'));
  const desktop = desktopTrace(tour, dir);
  const { page, ctx, errors } = await openGame(env, 'driver');
  const web = await pageTrace(page, tour);
  assert.ok(sceneEvents(desktop).length > 20, 'the desktop tour changed scenes too rarely');
  assert.deepEqual(sceneEvents(web), sceneEvents(desktop));
  assert.deepEqual(web.at(-1), desktop.at(-1));
  // A bad line is refused with its reason, and the page goes on.
  const bad = await scriptLine(page, 'tap here');
  assert.equal(bad.ok, false);
  assert.match(bad.why, /tap/);
  assert.deepEqual(errors, []);
  await ctx.close();
  fs.rmSync(dir, { recursive: true, force: true });
});

test('a fixed frame drawn in the page matches the desktop headless screenshot', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'playday-web-'));
  const frame = (file) => `seed 1\nhost interstitial on\nuntil scene MainScreen timeout 20\nwait 3\nscreenshot ${file}\n`;
  const desktopPng = path.join(dir, 'desktop.png');
  desktopTrace(frame(desktopPng), dir);
  const { page, ctx } = await openGame(env, 'driver');
  await pageTrace(page, frame('/tmp/web.png'));
  const webPng = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/tmp/web.png'))));
  fs.writeFileSync(path.join(dir, 'web.png'), webPng);
  // Both pictures decoded by the browser and compared pixel by pixel.
  const diff = await page.evaluate(async ([a, b]) => {
    const pixels = async (b64) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return { w: bitmap.width, h: bitmap.height, data: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    const p = await pixels(a), q = await pixels(b);
    if (p.w !== q.w || p.h !== q.h) return { size: [p.w, p.h, q.w, q.h] };
    let sum = 0, far = 0, colours = new Set();
    for (let i = 0; i < p.data.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; k++) {
        const d = Math.abs(p.data[i + k] - q.data[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) far++;
      colours.add((q.data[i] << 16) | (q.data[i + 1] << 8) | q.data[i + 2]);
    }
    const n = p.data.length / 4;
    return { size: [p.w, p.h], mean: sum / (n * 3), farShare: far / n, colours: colours.size };
  }, [fs.readFileSync(desktopPng).toString('base64'), webPng.toString('base64')]);
  assert.deepEqual(diff.size, [1024, 768]);
  assert.ok(diff.colours > 256, `the page's frame is nearly blank (${diff.colours} colours)`);
  // The two rasterisers differ along edges (filtering, coverage); a different picture (another
  // outfit, a missing layer) is several times over these limits.
  const measured = `mean difference ${diff.mean.toFixed(2)} per channel, ${(diff.farShare * 100).toFixed(2)}% of the pixels clearly different (pictures in ${dir})`;
  assert.ok(diff.mean < 4, measured);
  assert.ok(diff.farShare < 0.04, measured);
  console.log(`frame comparison: ${measured}`);
  await ctx.close();
  fs.rmSync(dir, { recursive: true, force: true });
});
