// The page as a player meets it: the asset pack loads behind a progress bar, the game reaches
// its main screen, a tap on play opens the activity selection, the settings outlive a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, openGame, scene, waitForScene, tapDesign, holdDesign } from './harness.mjs';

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

test('the music loops through Web Audio and pauses while the page is hidden', async () => {
  const { page, ctx } = await openGame(env, 'seed=1');
  await waitForScene(page, 'MainScreen', 40000);
  const audio = () => page.evaluate(() => {
    const a = Module.playdayAudio;
    return { state: a.ctx.state, voices: Object.values(a.voices).map((v) => ({ file: v.file, loop: v.loop, on: !!v.source })) };
  });
  await page.waitForFunction(() => Object.values(Module.playdayAudio.voices).some((v) => v.loop && v.source), null, { timeout: 5000 });
  const playing = await audio();
  assert.equal(playing.state, 'running');
  assert.ok(playing.voices.some((v) => v.loop && v.on && /\.(mp3|ogg|wav)$/i.test(v.file)), JSON.stringify(playing));
  // The page hidden is the game going to the background, shown again its coming back.
  await page.evaluate(() => Module._playday_visibility(0));
  await page.waitForFunction(() => Module.playdayAudio.ctx.state === 'suspended', null, { timeout: 3000 });
  await page.evaluate(() => Module._playday_visibility(1));
  await page.waitForFunction(() => Module.playdayAudio.ctx.state === 'running', null, { timeout: 3000 });
  assert.ok((await audio()).voices.some((v) => v.loop && v.on));
  await ctx.close();
});

test('the channel page opens in a new tab only after a grown-up held the gate button', async () => {
  const ctx = await env.browser.newContext({ viewport: { width: 1024, height: 768 } });
  await ctx.route('https://channel.playday.example/**', (route) => route.fulfill({ body: 'the channel page' }));
  const { page } = await openGame(env, 'seed=1', ctx);
  await waitForScene(page, 'MainScreen', 40000);
  await page.waitForTimeout(3000);
  const opened = [];
  ctx.on('page', (p) => opened.push(p));
  const gateOpen = () => page.evaluate(() => document.getElementById('gate').classList.contains('open'));
  const holdButton = async (ms) => {
    const box = await page.locator('#gate-hold').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.waitForTimeout(ms);
    await page.mouse.up();
  };
  // The channel button (bottom right) asks first.
  await tapDesign(page, 975, 156);
  await page.waitForFunction(() => document.getElementById('gate').classList.contains('open'), null, { timeout: 3000 });
  assert.match(await page.locator('#gate-what').textContent(), /channel\.playday\.example/);
  // Let go after a second: nothing opens, the gate stays; cancel closes it.
  await holdButton(1000);
  await page.waitForTimeout(300);
  assert.equal(opened.length, 0, 'the link opened before the gate was passed');
  assert.equal(await gateOpen(), true);
  await page.locator('#gate-cancel').click();
  assert.equal(await gateOpen(), false);
  await page.waitForTimeout(300);
  assert.equal(opened.length, 0, 'a cancelled gate opened the link');
  // Asked again and held for the whole time: the page opens in a new tab.
  await tapDesign(page, 975, 156);
  await page.waitForFunction(() => document.getElementById('gate').classList.contains('open'), null, { timeout: 3000 });
  const tab = ctx.waitForEvent('page', { timeout: 10000 });
  await holdButton(3500);
  const newTab = await tab;
  await newTab.waitForLoadState();
  assert.match(newTab.url(), /^https:\/\/channel\.playday\.example\/kids/);
  assert.equal(await gateOpen(), false);
  assert.equal(await scene(page), 'MainScreen');
  await ctx.close();
});

test('a phone held upright is asked to turn sideways; the picture keeps its proportions', async () => {
  const phone = await env.browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const { page } = await openGame(env, 'seed=1', phone);
  const shown = () => page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
  assert.equal(await shown(), 'flex');
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => getComputedStyle(document.getElementById('rotate')).display === 'none', null, { timeout: 3000 });
  // The design's corners land inside the canvas with the design's aspect between them.
  const corners = await page.evaluate(() => [0, 1].map((axis) => [Module._playday_design_to_canvas(0, 0, axis),
                                                                  Module._playday_design_to_canvas(1024, 768, axis)]));
  const w = corners[0][1] - corners[0][0], h = corners[1][0] - corners[1][1];
  assert.ok(Math.abs(w / h - 1024 / 768) < 0.01, `the picture is ${w} x ${h}`);
  await phone.close();
});

test('a mini-game entered twice by touch plays on (its images prepared again the second time)', async () => {
  const { page, ctx, errors } = await openGame(env, 'seed=1');
  await waitForScene(page, 'MainScreen', 40000);
  await page.waitForTimeout(3000);
  await tapDesign(page, 250, 157);
  await waitForScene(page, 'LevelScreen', 10000);
  for (let visit = 0; visit < 2; visit++) {
    await page.waitForTimeout(2000);
    await tapDesign(page, 762, 150);
    await waitForScene(page, 'SubLevelScreen', 10000);
    await page.waitForTimeout(2000);
    await tapDesign(page, 262, 485);
    await waitForScene(page, 'FoodDish', 20000);
    await page.waitForTimeout(2000);
    // The back key asks whether to leave; yes returns to the activities.
    await page.keyboard.press('Escape');
    await waitForScene(page, 'Ad_Popup', 5000);
    await page.waitForTimeout(1000);
    await tapDesign(page, 970, 584);
    await waitForScene(page, 'LevelScreen', 10000);
  }
  assert.deepEqual(errors, []);
  assert.deepEqual(await page.evaluate(() => Module.playdayLog.filter((l) => /abort|exception/i.test(l))), []);
  await ctx.close();
});
