// The page's frame-time benchmark: the heaviest scene built (the dance stage, three skeletons
// dancing) reached through the driver bridge, then frames stepped, drawn and waited for.
// Prints "web frame: dance stage ..." with the milliseconds; run by scripts/web-test.sh.
import { openBrowser, openGame, scriptLine } from './tests/harness.mjs';

const frames = Number(process.argv[2] || 240);
const toDance = ['seed 1', 'host interstitial on', 'until scene MainScreen timeout 20', 'wait 3', 'tap 250 157',
                 'until scene LevelScreen timeout 5', 'wait 2', 'tap 512 150', 'until scene DanceView timeout 10',
                 'wait 3', 'tap 152 70', 'wait 0.5'];
const env = await openBrowser();
try {
  const { page } = await openGame(env, 'driver');
  for (const line of toDance) {
    const r = await scriptLine(page, line);
    if (!r.ok) throw new Error(`"${line}": ${r.why}`);
  }
  const scene = await page.evaluate(() => Module.UTF8ToString(Module._playday_scene()));
  if (scene !== 'DanceView') throw new Error(`the benchmark reached ${scene}, not the dance stage`);
  await page.evaluate(() => Module._playday_bench_frames(30, 1));  // warm-up: textures uploaded
  const issued = await page.evaluate((n) => Module._playday_bench_frames(n, 0), frames);
  const drawn = await page.evaluate((n) => Module._playday_bench_frames(n, 1), frames);
  console.log(`web frame: dance stage, ${frames} frames at 1024x768: ${issued.toFixed(2)} ms per frame stepped and ` +
              `issued to WebGL, ${drawn.toFixed(2)} ms waited for until drawn`);
} finally {
  await env.close();
}
