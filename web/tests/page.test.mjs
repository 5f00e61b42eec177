// The page as a player meets it: the asset pack loads behind a progress bar, the game reaches
// its main screen, a tap on play opens the activity selection, the settings outlive a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openGame, waitForScene, tapDesign } from './harness.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => { await env.close(); });

test('the page loads the pack, reaches the main screen and a tap on play opens the activities', async () => {
  const { page, ctx, errors } = await openGame(env, 'seed=1');
  assert.equal(await page.evaluate(() => Module.playdayMode), 'play');
  assert.equal(parseFloat(await page.evaluate(() => document.getElementById('fill').style.width)), 100);
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display), 'none');
  await waitForScene(page, 'MainScreen', 40000);
  // The canvas fills the page in device pixels and the game draws on it.
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  assert.deepEqual(size, [1024, 768]);
  // The play button rises for about 2 s before it takes touches.
  await page.waitForTimeout(3000);
  await tapDesign(page, 250, 157);
  await waitForScene(page, 'LevelScreen', 10000);
  assert.deepEqual(errors, []);
  await ctx.close();
});

test('the settings the game wrote are there again after a reload', async () => {
  const ctx = await env.browser.newContext({ viewport: { width: 1024, height: 768 } });
  const { page } = await openGame(env, 'seed=1', ctx);
  await waitForScene(page, 'MainScreen', 40000);
  // The first run is remembered when the main screen opens.
  await page.waitForFunction(() => (localStorage.getItem('playday.settings') || '').length > 2, null, { timeout: 5000 });
  const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('playday.settings')));
  assert.ok(Object.keys(stored).length > 0, 'the game stored nothing');
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.playdayMode, null, { timeout: 60000 });
  const reloaded = JSON.parse(await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/data/settings.json'))));
  for (const [key, value] of Object.entries(stored)) assert.deepEqual(reloaded[key], value, key);
  // A page in another profile starts without them.
  const other = await env.browser.newContext();
  const fresh = await other.newPage();
  await fresh.goto(env.base);
  assert.equal(await fresh.evaluate(() => localStorage.getItem('playday.settings')), null);
  await other.close();
  await ctx.close();
});
