// The web build's browser test: both pages in the system's headless Chromium on a phone-sized
// touch viewport. Run by scripts/web-test.sh, which builds the pages first.
//   PF_WEB_DIR   the folder build (index.html, .js, .wasm)
//   PF_SINGLE    the single-file page
//   PF_OUT       where the screenshot and the timing figures go
//   PF_CHROMIUM  the browser (default /usr/bin/chromium)
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { startServer } from './server.mjs';

const webDir = process.env.PF_WEB_DIR;
const singlePage = process.env.PF_SINGLE;
const outDir = process.env.PF_OUT;
const browserPath = process.env.PF_CHROMIUM || '/usr/bin/chromium';
if (!webDir || !singlePage || !outDir) {
  console.error('run.mjs: set PF_WEB_DIR, PF_SINGLE and PF_OUT (scripts/web-test.sh does)');
  process.exit(2);
}

// The phone: 540 x 960 CSS pixels at twice the density, so the canvas is the game's
// 1080 x 1920 reference size.
const Phone = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const SettingsKey = 'paperfall.settings';
const HapticKinds = 10;

// --- browser and page helpers

async function launch() {
  const args = [
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pf-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, args, ...Phone,
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens url and waits for the first frame; every console error and page error is kept in
// page.problems for the test to check.
async function openGame(context, url) {
  const page = await context.newPage();
  page.problems = [];
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push(`console: ${m.text()} (${m.location().url})`); });
  page.on('pageerror', (e) => page.problems.push(`page error: ${e.message}`));
  await page.goto(url);
  await waitForGame(page);
  return page;
}

async function waitForGame(page) {
  await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0 && Module._pf_debug_frame_count() > 2,
    null, { timeout: 30000 });
}

const call = (page, name, ...args) => page.evaluate(([n, a]) => Module['_' + n](...a), [name, args]);
const callWithString = (page, name, types, args) =>
  page.evaluate(([n, t, a]) => Module.ccall(n, 'number', t, a), [name, types, args]);

// Lets the game run a few frames so that events reach its next sampled input.
async function frames(page, count = 3) {
  const start = await call(page, 'pf_debug_frame_count');
  await page.waitForFunction(([s, c]) => Module._pf_debug_frame_count() >= s + c, [start, count]);
}

async function input(page) {
  const v = await page.evaluate(() => [0, 1, 2, 3, 4, 5, 6, 7].map((f) => Module._pf_debug_input(f)));
  return { width: v[0], height: v[1], x: v[2], y: v[3], held: v[4], touches: v[5], screenW: v[6], screenH: v[7] };
}

// Where the demo scene's draggable ball is drawn, in canvas pixels.
async function ball(page) {
  const at = (axis) => callWithString(page, 'pf_debug_object_on_screen', ['string', 'number'], ['DragBall', axis]);
  return { x: await at(0), y: await at(1) };
}

// The colour drawn at a canvas pixel (origin bottom left) in the next frame, as [r, g, b].
async function pixel(page, x, y) {
  await call(page, 'pf_debug_probe_pixel', Math.round(x), Math.round(y));
  await page.waitForFunction(() => Module._pf_debug_probed_pixel() >= 0);
  const v = await call(page, 'pf_debug_probed_pixel');
  return [Math.floor(v / 2 ** 24) & 255, Math.floor(v / 2 ** 16) & 255, Math.floor(v / 2 ** 8) & 255];
}

// A finger drag through the DevTools protocol: Playwright's touchscreen only taps.
async function touchDrag(page, fingers, steps = 8) {
  const cdp = await page.context().newCDPSession(page);
  const at = (t) => fingers.map((f, i) => ({
    x: f.from[0] + (f.to[0] - f.from[0]) * t, y: f.from[1] + (f.to[1] - f.from[1]) * t, id: i,
  }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  await frames(page, 2);
  for (let s = 1; s <= steps; s++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(s / steps) });
    await frames(page, 1);
  }
  const held = await input(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frames(page, 2);
  await cdp.detach();
  return held;
}

function near(actual, expected, tolerance, what) {
  if (Math.abs(actual - expected) > tolerance)
    throw new Error(`${what}: ${actual} is not within ${tolerance} of ${expected}`);
}
function equal(actual, expected, what) {
  if (JSON.stringify(actual) !== JSON.stringify(expected))
    throw new Error(`${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}
// The lit pink of the ball, and the sky of the background gradient.
const isPink = ([r, g, b]) => r > 150 && r > g + 50 && r > b + 30;
const isSky = ([r, g, b]) => b > 220 && b > r + 20;
function colour(rgb, test, what) {
  if (!test(rgb)) throw new Error(`${what}: rgb(${rgb.join(', ')})`);
}
function noProblems(page) {
  if (page.problems.length) throw new Error(page.problems.join('\n'));
}
// Tells the page it was hidden or shown, as a phone does when the player switches apps.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);
// Canvas pixels (y up) of a CSS point of the 540 x 960 phone page.
const canvasPoint = (x, y) => ({ x: x * 2, y: 1920 - y * 2 });

// --- the tests

const tests = [];
const test = (name, fn) => tests.push({ name, fn });
const figures = {};

test('the folder page loads, fills the phone screen and draws', async ({ context, base }) => {
  const page = await openGame(context, `${base}/index.html`);
  figures.firstFrameMs = await page.evaluate(() => Module.firstFrameMs);
  const i = await input(page);
  equal([i.width, i.height, i.screenW, i.screenH], [1080, 1920, 1080, 1920], 'canvas and engine screen size');
  const viewport = await page.evaluate(() => document.querySelector('meta[name=viewport]').content);
  if (!/user-scalable=no/.test(viewport)) throw new Error(`viewport meta allows zooming: ${viewport}`);
  equal(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).touchAction), 'none',
    'canvas touch-action');
  colour(await pixel(page, 20, 1900), isSky, 'sky at the top corner');
  await frames(page, 10);
  await page.screenshot({ path: path.join(outDir, 'web-screenshot.png') });
  noProblems(page);
});

test('a finger drag reaches the engine and moves the ball on screen', async ({ context, base }) => {
  const page = await openGame(context, `${base}/index.html`);
  const start = await ball(page);
  colour(await pixel(page, start.x, start.y), isPink, 'the ball before the drag');
  // Up the screen: the ball keeps its distance from the camera, so it rises off the floor.
  const held = await touchDrag(page, [{ from: [270, 600], to: [380, 470] }]);
  const end = canvasPoint(380, 470);
  equal(held.held, 1, 'pointer held during the drag');
  near(held.x, end.x, 1, 'pointer x in canvas pixels');
  near(held.y, end.y, 1, 'pointer y in canvas pixels (y up)');
  const moved = await ball(page);
  near(moved.x, end.x, 4, 'ball x after the drag');
  near(moved.y, end.y, 4, 'ball y after the drag');
  await frames(page, 30);  // the ball's trail fades
  colour(await pixel(page, end.x, end.y), isPink, 'the ball where the finger left it');
  const left = await pixel(page, start.x, start.y);
  if (isPink(left)) throw new Error(`the ball is still drawn where it was: rgb(${left.join(', ')})`);
  const after = await input(page);
  equal([after.held, after.touches], [0, 0], 'no touch left after the finger lifts');
  await page.screenshot({ path: path.join(outDir, 'web-screenshot-drag.png') });
  noProblems(page);
});

test('two fingers are two touches; the ball follows the first', async ({ context, base }) => {
  const page = await openGame(context, `${base}/index.html`);
  const held = await touchDrag(page, [{ from: [60, 300], to: [120, 360] }, { from: [480, 700], to: [420, 650] }]);
  equal(held.touches, 2, 'touches while two fingers are down');
  const first = canvasPoint(120, 360);
  near(held.x, first.x, 1, 'primary pointer follows the first finger');
  const moved = await ball(page);
  near(moved.x, first.x, 4, 'ball x');
  near(moved.y, first.y, 4, 'ball y');
  noProblems(page);
});

test('a mouse drag is one touch', async ({ context, base }) => {
  const page = await openGame(context, `${base}/index.html`);
  await page.mouse.move(270, 600);
  await page.mouse.down();
  await frames(page, 2);
  await page.mouse.move(150, 300, { steps: 6 });
  await frames(page, 2);
  const held = await input(page);
  equal([held.held, held.touches], [1, 1], 'mouse button down is one held touch');
  await page.mouse.up();
  await frames(page, 2);
  const end = canvasPoint(150, 300);
  const moved = await ball(page);
  near(moved.x, end.x, 4, 'ball x after the mouse drag');
  near(moved.y, end.y, 4, 'ball y after the mouse drag');
  equal((await input(page)).held, 0, 'released with the button');
  // A button still down when the window loses focus never sends its release.
  await page.mouse.move(200, 500);
  await page.mouse.down();
  await frames(page, 2);
  equal((await input(page)).held, 1, 'held again');
  await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
  await frames(page, 2);
  equal((await input(page)).held, 0, 'released when the window lost focus');
  await page.mouse.up();
  noProblems(page);
});

test('the canvas follows a turn to landscape and back', async ({ context, base }) => {
  const page = await openGame(context, `${base}/index.html`);
  await page.setViewportSize({ width: 960, height: 540 });
  await frames(page, 3);
  let i = await input(page);
  equal([i.width, i.height, i.screenW, i.screenH], [1920, 1080, 1920, 1080], 'landscape canvas');
  await page.setViewportSize({ width: 540, height: 960 });
  await frames(page, 3);
  i = await input(page);
  equal([i.width, i.height], [1080, 1920], 'portrait canvas again');
  noProblems(page);
});

test('a setting survives a reload and a closed tab', async ({ context, base }) => {
  const page = await openGame(context, `${base}/index.html`);
  equal(await call(page, 'pf_debug_store_persistent'), 1, 'store writes reach local storage');
  await callWithString(page, 'pf_debug_set_int', ['string', 'number'], ['test.coins', 1234]);
  await callWithString(page, 'pf_debug_set_int', ['string', 'number'], ['test.level', 7]);
  await callWithString(page, 'pf_debug_set_int', ['string', 'number'], ['test.coins', 1250]);
  const stored = await page.evaluate((k) => localStorage.getItem(k), SettingsKey);
  if (!stored || !stored.startsWith('PFSTORE1')) throw new Error('no journal in local storage');
  await page.reload();
  await waitForGame(page);
  equal(await callWithString(page, 'pf_debug_get_int', ['string', 'number'], ['test.coins', -1]), 1250, 'coins');
  equal(await callWithString(page, 'pf_debug_get_int', ['string', 'number'], ['test.level', -1]), 7, 'level');
  noProblems(page);
  // A tab closed right after a write keeps it.
  await callWithString(page, 'pf_debug_set_int', ['string', 'number'], ['test.level', 8]);
  await page.close();
  const again = await openGame(context, `${base}/index.html`);
  equal(await callWithString(again, 'pf_debug_get_int', ['string', 'number'], ['test.level', -1]), 8, 'level after the tab closed');
  noProblems(again);
});

test('a write that storage refused is saved when the page is hidden', async ({ context, base }) => {
  const page = await openGame(context, `${base}/index.html`);
  await callWithString(page, 'pf_debug_set_int', ['string', 'number'], ['test.kept', 1]);
  await page.evaluate(() => {
    window.realSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await callWithString(page, 'pf_debug_set_int', ['string', 'number'], ['test.refused', 99]);
  equal(await call(page, 'pf_debug_store_persistent'), 0, 'store in memory after the refused write');
  equal(await callWithString(page, 'pf_debug_get_int', ['string', 'number'], ['test.refused', -1]), 99, 'value readable');
  await page.evaluate(() => { Storage.prototype.setItem = window.realSetItem; });
  await setHidden(page, true);
  equal(await call(page, 'pf_debug_store_persistent'), 1, 'store persistent again after the page was hidden');
  await page.close();
  const again = await openGame(context, `${base}/index.html`);
  equal(await callWithString(again, 'pf_debug_get_int', ['string', 'number'], ['test.refused', -1]), 99, 'refused write kept');
  equal(await callWithString(again, 'pf_debug_get_int', ['string', 'number'], ['test.kept', -1]), 1, 'earlier write kept');
  noProblems(again);
});

test('a damaged stored journal is kept aside and the store starts afresh', async ({ context, base }) => {
  const page = await context.newPage();
  await page.goto(`${base}/blank`);
  await page.evaluate((k) => { localStorage.clear(); localStorage.setItem(k, 'not a journal \u4e00'); }, SettingsKey);
  await page.close();
  const game = await openGame(context, `${base}/index.html`);
  const kept = await game.evaluate((k) => localStorage.getItem(k + '.corrupt-1'), SettingsKey);
  equal(kept, 'not a journal \u4e00', 'damaged journal kept for the player');
  equal(await call(game, 'pf_debug_store_persistent'), 1, 'store persistent again');
  await callWithString(game, 'pf_debug_set_int', ['string', 'number'], ['test.after', 5]);
  await game.reload();
  await waitForGame(game);
  equal(await callWithString(game, 'pf_debug_get_int', ['string', 'number'], ['test.after', -1]), 5, 'new write kept');
  noProblems(game);
});

test('haptics vibrate one short pattern per kind, and nothing without a vibration API', async ({ context, base }) => {
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.vibrations = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true, value: (p) => { window.vibrations.push(p); return true; },
    });
  });
  page.problems = [];
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push(m.text()); });
  await page.goto(`${base}/index.html`);
  await waitForGame(page);
  for (let kind = 0; kind < HapticKinds; kind++) await call(page, 'pf_debug_haptic', kind);
  await call(page, 'pf_debug_haptic', 42);  // not a kind: ignored
  const patterns = await page.evaluate(() => window.vibrations);
  equal(patterns.length, HapticKinds - 1, 'one pattern for every kind but None');
  for (const p of patterns) {
    const total = [].concat(p).reduce((a, b) => a + b, 0);
    if (!(total > 0 && total <= 300)) throw new Error(`pattern ${JSON.stringify(p)} is not a short pulse`);
  }
  equal(new Set(patterns.map((p) => JSON.stringify(p))).size > 5, true, 'kinds feel different');
  noProblems(page);

  const bare = await context.newPage();
  await bare.addInitScript(() => { delete Navigator.prototype.vibrate; });
  bare.problems = [];
  bare.on('console', (m) => { if (m.type() === 'error') bare.problems.push(m.text()); });
  bare.on('pageerror', (e) => bare.problems.push(e.message));
  await bare.goto(`${base}/index.html`);
  await waitForGame(bare);
  for (let kind = 0; kind < HapticKinds; kind++) await call(bare, 'pf_debug_haptic', kind);
  equal(await call(bare, 'pf_debug_haptics_played'), 0, 'pulses without a vibration API');
  noProblems(bare);
});

test('the game pauses while the page is hidden and resumes without catching up', async ({ context, base }) => {
  const page = await openGame(context, `${base}/index.html`);
  await setHidden(page, true);
  equal(await call(page, 'pf_debug_paused'), 1, 'paused when hidden');
  const frame = await call(page, 'pf_debug_frame_count');
  const time = await call(page, 'pf_debug_game_time');
  await page.waitForTimeout(1500);
  equal(await call(page, 'pf_debug_frame_count'), frame, 'no frames while hidden');
  await setHidden(page, false);
  await frames(page, 2);
  const resumedFrames = (await call(page, 'pf_debug_frame_count')) - frame;
  const gained = (await call(page, 'pf_debug_game_time')) - time;
  // Game time grows by the frames run since, at most 0.05 s each, never by the hidden 1.5 s.
  if (!(gained <= resumedFrames * 0.05 + 1e-6)) throw new Error(`game time jumped by ${gained} s over ${resumedFrames} frames`);
  equal(await call(page, 'pf_debug_paused'), 0, 'running again');
  noProblems(page);
});

test('the game opens level 1 and a tap starts the run', async ({ context, base }) => {
  const page = await openGame(context, `${base}/index.html?scene=boot`);
  const active = (name) => callWithString(page, 'pf_debug_object_active', ['string'], [name]);
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['FullscreenButton']) === 1,
    null, { timeout: 10000 });
  await frames(page, 10);
  await page.touchscreen.tap(270, 600);
  await frames(page, 5);
  equal(await active('FullscreenButton'), 0, 'the start button is gone after the tap');
  await page.screenshot({ path: path.join(outDir, 'web-screenshot-game.png') });
  noProblems(page);
});

test('an unknown scene in the address is refused with a message', async ({ context, base }) => {
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(`${base}/index.html?scene=nowhere`);
  await page.waitForFunction(() => /no scene named/.test(document.getElementById('status').textContent));
  if (!errors.some((e) => /no scene named 'nowhere'; scenes: boot/.test(e)))
    throw new Error(`no console message naming the scenes: ${errors.join(' | ')}`);
  equal(await page.evaluate(() => Module._pf_debug_frame_count()), -1, 'no game running');
});

test('the single-file page runs alone', async ({ context, base }) => {
  const page = await context.newPage();
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  page.problems = [];
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push(m.text()); });
  page.on('pageerror', (e) => page.problems.push(e.message));
  await page.goto(`${base}/single/${path.basename(singlePage)}`);
  await waitForGame(page);
  figures.singleFirstFrameMs = await page.evaluate(() => Module.firstFrameMs);
  equal(requests.filter((u) => !u.startsWith('data:')).length, 1, `requests besides the page (${requests.join(', ')})`);
  const held = await touchDrag(page, [{ from: [270, 600], to: [200, 300] }]);
  equal(held.held, 1, 'touch reaches the engine');
  const moved = await ball(page);
  near(moved.x, 400, 4, 'ball x');
  near(moved.y, 1320, 4, 'ball y');
  noProblems(page);
  // Opened as a file, with no server at all.
  const local = await openGame(context, `file://${path.resolve(singlePage)}`);
  noProblems(local);
});

// --- run

let passed = 0;
let failed = 0;
let server;
try {
  server = await startServer({ '/': webDir, '/single/': path.dirname(singlePage) });
  const base = `http://127.0.0.1:${server.port}`;
  for (const t of tests) {
    let browser;
    try {
      browser = await launch();
      await t.fn({ context: browser.context, base });
      passed++;
      console.log(`ok   ${t.name}`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${t.name}\n     ${String(e && e.stack ? e.stack : e).split('\n').join('\n     ')}`);
    } finally {
      if (browser) await browser.close().catch(() => {});
    }
  }
} catch (e) {
  failed++;
  console.log(`FAIL the test could not run: ${e && e.stack ? e.stack : e}`);
} finally {
  if (server) server.close();
}
fs.writeFileSync(path.join(outDir, 'web-figures.json'), JSON.stringify(figures, null, 2) + '\n');
if (figures.firstFrameMs !== undefined)
  console.log(`first frame: ${figures.firstFrameMs.toFixed(0)} ms after navigation (folder page), ` +
    `${(figures.singleFirstFrameMs ?? NaN).toFixed(0)} ms (single file)`);
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
