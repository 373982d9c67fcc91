// The web build's browser test: both pages in the system's headless Chromium on a phone-sized
// touch viewport. Run by scripts/web-test.sh, which builds the pages first.
//   PF_WEB_DIR   the folder build (index.html, .js, .wasm)
//   PF_SINGLE    the single-file page
//   PF_OUT       where the screenshot and the timing figures go
//   PF_FONT      optional: the font file the build embedded, whose size is shown as a part of the wasm
//   PF_CHROMIUM  the browser (default /usr/bin/chromium)
//   PF_ONLY      optional: run only the tests whose name holds this text
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import url from 'node:url';

import { checkLayout } from './layout.mjs';
import { serve } from '../../scripts/serve.mjs';
import { startServer } from './server.mjs';

const scriptsDir = path.join(path.dirname(url.fileURLToPath(import.meta.url)), '..', '..', 'scripts');

const webDir = process.env.PF_WEB_DIR;
const singlePage = process.env.PF_SINGLE;
const outDir = process.env.PF_OUT;
const fontFile = process.env.PF_FONT;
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
// The page opens the game; the engine's demo scene, with its draggable ball, is one address away.
const DemoPage = 'index.html?scene=engine-demo';
// The tags the flying banknotes carry, one per denomination.
const NoteTags = ['OneDollar', 'TwoDollar', 'FiveDollar', 'TenDollar', 'FiftyDollar', 'OneHundredDollar',
  'TwoHundredDollar', 'FiveHundredDollar', 'ThousandDollar'];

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

// Lets the game run a few frames so that events reach its next sampled input; one round trip,
// so that a drag's steps follow each other as closely as the game's frames do.
async function frames(page, count = 3) {
  await page.evaluate((c) => new Promise((resolve) => {
    const until = Module._pf_debug_frame_count() + c;
    const check = () => (Module._pf_debug_frame_count() >= until ? resolve() : requestAnimationFrame(check));
    requestAnimationFrame(check);
  }), count);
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

// Where the object at path ("Name" or "Name/Child") is drawn, in canvas pixels; x -1 when it is not there.
async function drawnAt(page, objectPath) {
  const at = (axis) => callWithString(page, 'pf_debug_object_on_screen', ['string', 'number'], [objectPath, axis]);
  return { x: await at(0), y: await at(1) };
}
const isActive = (page, objectPath) => callWithString(page, 'pf_debug_object_active', ['string'], [objectPath]);
const labelText = (page, objectPath) =>
  page.evaluate((p) => Module.ccall('pf_debug_label_text', 'string', ['string'], [p]), objectPath);
const storedInt = (page, key) => callWithString(page, 'pf_debug_get_int', ['string', 'number'], [key, -1]);
const storedFloat = (page, key) => callWithString(page, 'pf_debug_get_float', ['string', 'number'], [key, -1]);
// The run's money as the top-left counter shows it.
const shownMoney = async (page) => Number(await labelText(page, 'CurrentMoney/Amount'));

// Canvas pixels of every flying banknote drawn on screen.
async function notesOnScreen(page) {
  return page.evaluate((tags) => {
    const found = [];
    for (const tag of tags) {
      const count = Module.ccall('pf_debug_tagged_on_screen_count', 'number', ['string'], [tag]);
      for (let i = 0; i < count; i++) {
        const at = (axis) => Module.ccall('pf_debug_tagged_on_screen', 'number', ['string', 'number', 'number'], [tag, i, axis]);
        found.push({ tag, x: at(0), y: at(1) });
      }
    }
    return found;
  }, NoteTags);
}

// Waits until the game's clock has run on by seconds.
async function gameSeconds(page, seconds) {
  const start = await call(page, 'pf_debug_game_time');
  await page.waitForFunction(([s, d]) => Module._pf_debug_game_time() >= s + d, [start, seconds]);
}

// A quick horizontal swipe of one finger across the canvas-pixel point, from cssHalfWidth CSS
// pixels on its left to as far on its right.
const swipeAcross = (page, at, cssHalfWidth = 120, steps = 8) => {
  const x = at.x / 2, y = (1920 - at.y) / 2;
  return touchDrag(page, [{ from: [x - cssHalfWidth, y], to: [x + cssHalfWidth, y] }], steps);
};

// Opens the game on a fresh store, taps to start and waits for the tutorial banknote to come to
// rest with its hint showing.
async function startRun(context, base) {
  const page = await openGame(context, `${base}/index.html`);
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['FullscreenButton']) === 1,
    null, { timeout: 30000 });
  await frames(page, 5);
  await page.touchscreen.tap(270, 600);
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['TutorialMoney/Hand']) === 1,
    null, { timeout: 30000 });
  return page;
}

// Cuts the resting tutorial banknote; returns once its halves have stopped and may be cut. The
// swipe is short and quick, so that it is over before the halves it leaves may be cut.
async function cutTutorialNote(page) {
  await swipeAcross(page, await drawnAt(page, 'TutorialMoney'), 110, 3);
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['LeftBanknote/Banknote']) === 1,
    null, { timeout: 5000 });
  await gameSeconds(page, 0.7);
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
  // The later fingers lift first, a frame ahead of the first one: the browser lifts points one
  // event at a time, and a busy one may deliver those events in different frames, so the first
  // finger stays the primary touch to the end either way.
  if (fingers.length > 1) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at(1)[0]] });
    await frames(page, 1);
  }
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
// alone: the test times the page, so it runs by itself after the others.
const test = (name, fn, { alone = false } = {}) => tests.push({ name, fn, alone });
const figures = {};

test('the folder page loads, fills the phone screen and draws', async ({ context, base }) => {
  const page = await openGame(context, `${base}/index.html`);
  const i = await input(page);
  equal([i.width, i.height, i.screenW, i.screenH], [1080, 1920, 1080, 1920], 'canvas and engine screen size');
  // No zoom lock (it shuts out players who need zoom); the canvas's touch-action keeps every pinch for the game.
  const viewport = await page.evaluate(() => document.querySelector('meta[name=viewport]').content);
  if (/user-scalable=no|maximum-scale/.test(viewport)) throw new Error(`viewport meta locks the zoom: ${viewport}`);
  equal(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).touchAction), 'none',
    'canvas touch-action');
  colour(await pixel(page, 20, 1900), isSky, 'sky at the top corner');
  await frames(page, 10);
  await page.screenshot({ path: path.join(outDir, 'web-screenshot.png') });
  noProblems(page);
});

test('a finger drag reaches the engine and moves the ball on screen', async ({ context, base }) => {
  const page = await openGame(context, `${base}/${DemoPage}`);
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
  const page = await openGame(context, `${base}/${DemoPage}`);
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
  const page = await openGame(context, `${base}/${DemoPage}`);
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
  const hint = () => page.evaluate(() => {
    const turn = document.getElementById('turn');
    const r = turn.getBoundingClientRect();
    return [getComputedStyle(turn).display !== 'none', r.width, r.height, turn.textContent.includes('TURN YOUR PHONE')];
  });
  equal(await hint(), [true, 960, 540, true], 'a phone held sideways is asked to turn, over the whole page');
  await page.setViewportSize({ width: 540, height: 960 });
  await frames(page, 3);
  i = await input(page);
  equal([i.width, i.height], [1080, 1920], 'portrait canvas again');
  equal((await hint())[0], false, 'no hint upright');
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

// Counts a page's local-storage writes of the save's items (setItem, removeItem, clear).
function countSaveWrites(key) {
  window.pfSaveWrites = 0;
  for (const name of ['setItem', 'removeItem', 'clear']) {
    const real = Storage.prototype[name];
    Storage.prototype[name] = function (k, ...rest) {
      if (name === 'clear' || String(k).startsWith(key)) window.pfSaveWrites++;
      return real.call(this, k, ...rest);
    };
  }
}
// A page with no Web Locks, as one served over plain http from another machine is.
function withoutWebLocks() {
  Object.defineProperty(Navigator.prototype, 'locks', { configurable: true, get: () => undefined });
}
const setStoredInt = (page, key, value) => callWithString(page, 'pf_debug_set_int', ['string', 'number'], [key, value]);
const elsewhereShown = (page) => page.evaluate(() => document.getElementById('elsewhere').classList.contains('shown'));

// Two tabs of one browser: the first owns the save; the second shows the message, never starts
// the game and never writes, hidden or shown, while the first plays on. Once the first is closed,
// the second takes the save over, by a reload or by being shown again.
for (const [how, init, comeBack] of [['a Web Lock', null, 'reload'], ['a BroadcastChannel', withoutWebLocks, 'show']]) {
  test(`one tab owns the save through ${how}; a second shows OPEN IN ANOTHER TAB and never writes`, async ({ context, base }) => {
    if (init) await context.addInitScript(init);
    await context.addInitScript(countSaveWrites, SettingsKey);
    const first = await openGame(context, `${base}/index.html`);
    await setStoredInt(first, 'test.money', 99999);
    await setStoredInt(first, 'test.level', 9);

    const second = await context.newPage();
    second.problems = [];
    second.on('pageerror', (e) => second.problems.push(`page error: ${e.message}`));
    second.on('console', (m) => { if (m.type() === 'error') second.problems.push(`console: ${m.text()}`); });
    await second.goto(`${base}/index.html`);
    await second.waitForFunction(() => document.getElementById('elsewhere').classList.contains('shown'), null, { timeout: 10000 });
    const screen = await second.evaluate(() => {
      const e = document.getElementById('elsewhere');
      const r = e.getBoundingClientRect();
      return [getComputedStyle(e).display, r.width, r.height, e.textContent.startsWith('OPEN IN ANOTHER TAB'),
        Boolean(Module.calledRun), Module.pfOwnsSave === true];
    });
    equal(screen, ['flex', 540, 960, true, false, false], 'the second tab: the message over the whole page, the game not started');
    await second.screenshot({ path: path.join(outDir, 'web-second-tab.png') });

    // Hidden, shown and hidden again while the first plays on: where a stale tab used to save.
    await setHidden(second, true);
    await setStoredInt(first, 'test.money', 100000);
    await setHidden(second, false);
    await setHidden(second, true);
    await frames(first, 30);
    equal(await second.evaluate(() => window.pfSaveWrites), 0, 'writes of the save by the second tab');
    equal(await elsewhereShown(second), true, 'the second tab still waits while the first is open');
    await first.reload();
    await waitForGame(first);
    equal([await storedInt(first, 'test.money'), await storedInt(first, 'test.level')], [100000, 9], "the first tab's progress");
    equal(await call(first, 'pf_debug_store_persistent'), 1, 'the first tab owns the save again after its reload');
    noProblems(first);

    // The owner closed: the second takes the save over, with the first's progress.
    await first.close();
    if (comeBack === 'reload') await second.reload();
    else await setHidden(second, false);
    await waitForGame(second);
    equal(await elsewhereShown(second), false, 'no message once the second tab plays');
    equal([await storedInt(second, 'test.money'), await storedInt(second, 'test.level')], [100000, 9], 'progress in the second tab');
    await setStoredInt(second, 'test.level', 10);
    equal(await call(second, 'pf_debug_store_persistent'), 1, 'the second tab writes the save now');
    const stored = await second.evaluate((k) => localStorage.getItem(k), SettingsKey);
    if (!stored || !stored.includes('test.level')) throw new Error('the second tab wrote no journal');
    noProblems(second);
  });
}

// The storage itself refuses a page that does not own the save: writes stay in memory, and
// neither a later write nor the save made when the page is hidden reaches local storage.
test('the store never writes from a page that does not own the save', async ({ context, base }) => {
  await context.addInitScript(countSaveWrites, SettingsKey);
  const page = await openGame(context, `${base}/index.html`);
  await setStoredInt(page, 'test.level', 9);
  const before = await page.evaluate((k) => localStorage.getItem(k), SettingsKey);
  const writes = await page.evaluate(() => { Module.pfOwnsSave = false; return window.pfSaveWrites; });
  await setStoredInt(page, 'test.level', 3);
  equal(await call(page, 'pf_debug_store_persistent'), 0, 'the store keeps the refused write in memory');
  equal(await storedInt(page, 'test.level'), 3, 'and the game reads it');
  await setHidden(page, true);
  equal(await page.evaluate(() => window.pfSaveWrites), writes, 'local storage writes once the page owns no save');
  equal(await page.evaluate((k) => localStorage.getItem(k), SettingsKey), before, 'the stored journal');
  noProblems(page);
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
  await page.close();   // one tab of the game at a time: a second would wait for this one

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

test('the page opens level 1; a tap starts the run and the tutorial note flies in', async ({ context, base }) => {
  const page = await openGame(context, `${base}/index.html`);
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['FullscreenButton']) === 1,
    null, { timeout: 30000 });
  equal(await labelText(page, 'LevelBar/Pill/LevelText'), 'LVL 1', 'the level bar');
  equal(await shownMoney(page), 0, 'run money before the start');
  equal(await notesOnScreen(page), [], 'notes on screen before the tap');
  await frames(page, 5);
  const audioBefore = await page.evaluate(() => Module.ccall('pf_debug_audio_state', 'string', [], []));
  if (audioBefore === 'none') throw new Error('the page made no audio context');
  await page.touchscreen.tap(270, 600);
  await frames(page, 5);
  equal(await isActive(page, 'FullscreenButton'), 0, 'the start button is gone after the tap');
  await page.waitForFunction(() => Module.ccall('pf_debug_audio_state', 'string', [], []) === 'running',
    null, { timeout: 5000 }).catch(() => {});
  equal(await page.evaluate(() => Module.ccall('pf_debug_audio_state', 'string', [], [])), 'running',
    `audio after the first touch (before it: ${audioBefore})`);
  equal(await callWithString(page, 'pf_debug_sound_count', ['string'], ['Tap']), 1, 'the start tap is heard');
  // On a fresh store the tutorial note rises to just above the middle of the screen and waits.
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['TutorialMoney/Hand']) === 1,
    null, { timeout: 30000 });
  const note = await drawnAt(page, 'TutorialMoney');
  near(note.x / 1080, 0.53, 0.05, 'tutorial note x (screen fraction)');
  near(note.y / 1920, 0.75, 0.05, 'tutorial note y (screen fraction from the bottom)');
  await page.screenshot({ path: path.join(outDir, 'web-screenshot-game.png') });
  noProblems(page);
});

const uiDump = async (page) => JSON.parse(await page.evaluate(() => Module.ccall('pf_debug_ui_dump', 'string', [], [])));

test('under a notch and a home bar the interface keeps inside the safe area', async ({ context, base }) => {
  // A phone's insets as its browser reports them (env(safe-area-inset-*)), in CSS pixels; the
  // page takes them from its address for the test, as headless Chromium has no notch.
  for (const [address, expected] of [['index.html?safe-area=0,59,0,34', [0, 118, 0, 68]], ['index.html', [0, 48, 0, 48]]]) {
    const page = await openGame(context, `${base}/${address}`);
    await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['FullscreenButton']) === 1,
      null, { timeout: 30000 });
    await frames(page, 5);
    const dump = await uiDump(page);
    equal([dump.width, dump.height], [1080, 1920], `${address}: the screen`);
    equal(dump.safeArea, expected, `${address}: the safe area (canvas pixels)`);
    checkLayout(dump, address);
    // The level pill's top sits at the safe area's top, under the notch.
    const pill = dump.elements.find((e) => e.path === 'RunnerInterface/LevelBar/Pill');
    if (!pill) throw new Error(`${address}: no level pill in the layout dump`);
    near(pill.rect[1], expected[1], 0.5, `${address}: the level pill's top`);
    if (address.includes('safe-area')) await page.screenshot({ path: path.join(outDir, 'web-screenshot-notch.png') });
    noProblems(page);
    await page.close();
  }
});

test('cutting the tutorial note and a half pays; then notes fly and a swipe over them pays more', async ({ context, base }) => {
  const page = await startRun(context, base);
  await cutTutorialNote(page);
  // A frame in the browser often holds two physics steps: the halves made in the first must
  // still wait out the swipe that made them.
  equal(await shownMoney(page), 2, 'run money after cutting the tutorial note');
  equal(await callWithString(page, 'pf_debug_sound_count', ['string'], ['Cut']), 1, 'the tutorial cut is heard once');
  equal(await storedInt(page, 'TutorialShowed'), 1, 'tutorial stage after the note');
  await swipeAcross(page, await drawnAt(page, 'LeftBanknote/Banknote'), 270);
  await frames(page, 3);
  const afterHalf = await shownMoney(page);
  if (!(afterHalf > 2)) throw new Error(`run money after cutting a half: ${afterHalf}, expected more than 2`);
  equal(await storedInt(page, 'TutorialShowed'), 2, 'tutorial stage after a half');
  equal(await storedFloat(page, 'CurrentMoney'), afterHalf, 'stored run money matches the counter');
  // The spawner starts: notes fly up through the screen.
  await page.waitForFunction((tags) => tags.some((t) =>
    Module.ccall('pf_debug_tagged_on_screen_count', 'number', ['string'], [t]) > 0), NoteTags, { timeout: 30000 });
  // Swipe across the screen at a flying note's height until one is cut; the notes move, so a
  // swipe may miss, but a few in a row never all do.
  let money = afterHalf;
  for (let attempt = 0; attempt < 12 && money === afterHalf; attempt++) {
    const notes = (await notesOnScreen(page)).filter((n) => n.y > 400 && n.y < 1700);
    if (notes.length) await swipeAcross(page, { x: 540, y: notes[0].y }, 260, 4);
    else await gameSeconds(page, 0.2);
    money = await shownMoney(page);
  }
  if (!(money > afterHalf)) throw new Error(`run money after swiping over flying notes: ${money}, expected more than ${afterHalf}`);
  await page.screenshot({ path: path.join(outDir, 'web-screenshot-cut.png') });
  noProblems(page);
});

test('a reload keeps the run money', async ({ context, base }) => {
  const page = await startRun(context, base);
  await cutTutorialNote(page);
  const money = await shownMoney(page);
  if (!(money >= 2)) throw new Error(`run money before the reload: ${money}, expected at least 2`);
  await page.reload();
  await waitForGame(page);
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['FullscreenButton']) === 1,
    null, { timeout: 30000 });
  await frames(page, 3);
  equal(await shownMoney(page), money, 'run money shown after the reload');
  equal(await storedFloat(page, 'CurrentMoney'), money, 'run money stored after the reload');
  noProblems(page);
});

// Canvas pixels (origin bottom left) of an interface object's centre, as CSS pixels to touch.
async function uiPoint(page, objectPath) {
  const at = (axis) => callWithString(page, 'pf_debug_ui_on_screen', ['string', 'number'], [objectPath, axis]);
  const x = await at(0), y = await at(1);
  if (x < 0 || y < 0) throw new Error(`${objectPath} is not on screen`);
  return { x: x / 2, y: (1920 - y) / 2 };
}

test('in the idle world a tap on a buy sign opens its panel and a tap on the panel buys the piece', async ({ context, base }) => {
  // A store past the tutorial whose run money has reached level 1's goal: the offer shows at once.
  let page = await openGame(context, `${base}/index.html`);
  await page.evaluate(() => {
    Module.ccall('pf_debug_set_int', null, ['string', 'number'], ['TutorialShowed', 2]);
    Module.ccall('pf_debug_set_float', null, ['string', 'number'], ['CurrentMoney', 600]);
  });
  await frames(page, 3);
  await page.reload();
  await waitForGame(page);
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['FullscreenButton']) === 1,
    null, { timeout: 30000 });
  await page.touchscreen.tap(270, 200);   // the start tap, which the full-screen start button takes
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['IdleTransition']) === 1,
    null, { timeout: 30000 });
  await frames(page, 5);
  const offer = await uiPoint(page, 'IdleTransition/Panel/IdleTransitionButton');
  await page.touchscreen.tap(offer.x, offer.y);
  // The goal moves into the bank after the loading screen.
  await page.waitForFunction(() => Module.ccall('pf_debug_get_float', 'number', ['string', 'number'], ['Money', -1]) >= 500,
    null, { timeout: 30000 });
  await frames(page, 10);
  const bank = await storedFloat(page, 'Money');
  equal(await isActive(page, 'CouchUI'), 0, 'the couch panel before the tap');
  const sign = await uiPoint(page, 'CouchParent/Canvas/Button');
  await page.touchscreen.tap(sign.x, sign.y);
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['CouchUI']) === 1,
    null, { timeout: 15000 });
  await frames(page, 3);
  await page.screenshot({ path: path.join(outDir, 'web-screenshot-room-panel.png') });
  const buy = await uiPoint(page, 'CouchUI/Caption');
  await page.touchscreen.tap(buy.x, buy.y);
  await page.waitForFunction(() => Module.ccall('pf_debug_get_int', 'number', ['string', 'number'], ['IsBoughtCouchUI', -1]) === 1,
    null, { timeout: 15000 });
  await frames(page, 3);
  equal(await isActive(page, 'CouchParent/Couch'), 1, 'the couch stands');
  equal(await isActive(page, 'CouchUI'), 0, 'the panel closed');
  equal(await isActive(page, 'CouchParent/Canvas'), 0, 'the sign is gone');
  equal(await storedFloat(page, 'Money'), bank - 150, 'the bank paid the couch');
  noProblems(page);
});

// --- the idle world

// Holds one finger on the joystick: down at from, over to `to` in a few steps, held for
// holdFrames frames, then lifted (CSS pixels of the phone page).
async function holdStick(page, from, to, holdFrames) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from[0], y: from[1], id: 0 }] });
  await frames(page, 2);
  for (let s = 1; s <= 4; s++) {
    const t = s / 4;
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove', touchPoints: [{ x: from[0] + (to[0] - from[0]) * t, y: from[1] + (to[1] - from[1]) * t, id: 0 }],
    });
    await frames(page, 1);
  }
  await frames(page, holdFrames);
  const held = await isActive(page, 'JoystickLook/Background');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frames(page, 2);
  await cdp.detach();
  return held;
}
const worldAt = async (page, objectPath) => {
  const at = (axis) => callWithString(page, 'pf_debug_object_position', ['string', 'number'], [objectPath, axis]);
  return { x: await at(0), y: await at(1), z: await at(2) };
};

test('the idle world: after the offer the joystick walks the character', async ({ context, base }) => {
  // A player whose run has just reached level 1's goal: the offer shows as the scene starts.
  const page = await openGame(context, `${base}/index.html`);
  await callWithString(page, 'pf_debug_set_int', ['string', 'number'], ['Level', 1]);
  await callWithString(page, 'pf_debug_set_int', ['string', 'number'], ['TutorialShowed', 2]);
  await callWithString(page, 'pf_debug_set_float', ['string', 'number'], ['CurrentMoney', 500]);
  await page.reload();
  await waitForGame(page);
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['FullscreenButton']) === 1,
    null, { timeout: 30000 });
  await frames(page, 5);
  await page.touchscreen.tap(270, 300);   // the start tap, above the offer
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['IdleTransition']) === 1,
    null, { timeout: 30000 });
  equal(await isActive(page, 'IdleInterface'), 0, 'no joystick in the runner');
  // The offer's FURNISH button: 440..610 reference pixels above the bottom, centred.
  await page.touchscreen.tap(270, 960 - 525 / 2);
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['IdleInterface']) === 1,
    null, { timeout: 30000 });
  await gameSeconds(page, 2.5);   // the loading screen's 2 s
  const start = await worldAt(page, 'Player');
  near(start.y, 3.2, 1e-3, 'the character stands at its height');

  // Up and to the right on the screen: the character walks to world +x and +z.
  const held = await holdStick(page, [270, 760], [330, 700], 50);
  equal(held, 1, 'the stick shows under the thumb while held');
  const after = await worldAt(page, 'Player');
  if (!(after.x > start.x + 1 && after.z > start.z + 1))
    throw new Error(`the character did not walk: from ${JSON.stringify(start)} to ${JSON.stringify(after)}`);
  near(after.y, 3.2, 1e-3, 'height after walking');
  await frames(page, 20);
  const rest = await worldAt(page, 'Player');
  near(rest.x, after.x, 0.05, 'released, it stops');
  equal(await isActive(page, 'JoystickLook/Background'), 0, 'the stick hides when let go');
  // Walking moved no money in the runner: the blade is off in the idle world.
  equal(await storedFloat(page, 'CurrentMoney'), 0, 'the run money went to the bank');
  equal(await storedFloat(page, 'Money'), 500, 'the bank holds the goal');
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

// A NUL in the address once cut the name short and opened the demo; a long name (30 000
// characters; the test server takes a few thousand) was shown whole.
test('a scene name with a NUL or of any length is refused, shown cut', async ({ context, base }) => {
  for (const [scene, shown] of [['engine-demo%00anything', "engine-demo\\x00anything"],
                                ['x'.repeat(3000), 'x'.repeat(60) + '...']]) {
    const page = await context.newPage();
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(`${base}/index.html?scene=${scene}`);
    await page.waitForFunction(() => /no scene named/.test(document.getElementById('status').textContent));
    const status = await page.evaluate(() => document.getElementById('status').textContent);
    if (!status.includes(`no scene named '${shown}'; scenes: boot`)) throw new Error(`status: ${status.slice(0, 300)}`);
    if (status.length > 400) throw new Error(`the status holds ${status.length} characters`);
    equal(await page.evaluate(() => Module._pf_debug_frame_count()), -1, 'no game running');
    await page.close();
  }
});

test('the platform demo opens by its address; its chain grows and a drag steers the lead', async ({ context, base }) => {
  const page = await openGame(context, `${base}/index.html?scene=platform-demo`);
  await gameSeconds(page, 2.5);   // the first trail lies straight ahead
  const shown = await labelText(page, 'Chain/Count');
  const length = Number(shown.replace('STACK ', ''));
  if (!(length >= 3)) throw new Error(`the chain after 2.5 s: "${shown}"`);
  const before = await drawnAt(page, 'Runner');
  await touchDrag(page, [{ from: [200, 700], to: [360, 700] }]);
  const after = await drawnAt(page, 'Runner');
  if (!(after.x > before.x + 30)) throw new Error(`the lead stayed at x ${before.x} (now ${after.x})`);
  noProblems(page);
});

test('the single-file page runs alone', async ({ context, base }) => {
  const page = await context.newPage();
  const requests = [];
  page.on('request', (r) => requests.push(r.url()));
  page.problems = [];
  page.on('console', (m) => { if (m.type() === 'error') page.problems.push(m.text()); });
  page.on('pageerror', (e) => page.problems.push(e.message));
  await page.goto(`${base}/single/${path.basename(singlePage)}?scene=engine-demo`);
  await waitForGame(page);
  // The page's own bytes come back as data: and blob: addresses; nothing else may be fetched.
  equal(requests.filter((u) => !/^(data|blob):/.test(u)).length, 1, `requests besides the page (${requests.join(', ')})`);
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

// The figures for the build's notes: page sizes by part, and the time from navigation to the
// first frame drawn, the median of five loads with the browser's cache off (as a first visit).
// The single file, everything in it, stays under 1.5 MB (its script and module go in compressed).
const PageBudgetBytes = 1500000;
test('page sizes and the time to the first frame', async ({ context, base }) => {
  figures.singlePageBytes = fs.statSync(singlePage).size;
  figures.wasmBytes = fs.statSync(path.join(webDir, 'index.wasm')).size;
  figures.jsBytes = fs.statSync(path.join(webDir, 'index.js')).size;
  figures.htmlBytes = fs.statSync(path.join(webDir, 'index.html')).size;
  if (fontFile && fs.existsSync(fontFile)) figures.fontBytes = fs.statSync(fontFile).size;
  if (figures.singlePageBytes >= PageBudgetBytes)
    throw new Error(`the single-file page is ${figures.singlePageBytes} bytes, over the ${PageBudgetBytes}-byte budget`);
  const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
  const firstFrames = async (url) => {
    const times = [];
    for (let load = 0; load < 5; load++) {
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      await page.goto(url);
      await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0, null, { timeout: 30000 });
      times.push(await page.evaluate(() => Module.firstFrameMs));
      await cdp.detach();
      await page.close();
    }
    return times;
  };
  figures.firstFrameMs = await firstFrames(`${base}/index.html`);
  figures.singleFirstFrameMs = await firstFrames(`${base}/single/${path.basename(singlePage)}`);
  figures.firstFrameMedianMs = median(figures.firstFrameMs);
  figures.singleFirstFrameMedianMs = median(figures.singleFirstFrameMs);
  // The longest task after the first frame over the first 120 frames (the browser reports tasks
  // over 50 ms), and the page's own first-frame mark.
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.pfLongTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.pfLongTasks.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
  });
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => window.Module && Module.firstFrameMs > 0 && Module._pf_debug_frame_count() > 120,
    null, { timeout: 60000 });
  const tasks = await page.evaluate(() => ({
    mark: performance.getEntriesByName('first-frame').length,
    after: window.pfLongTasks.filter(([start]) => start >= Module.firstFrameMs).map(([, d]) => d),
  }));
  equal(tasks.mark, 1, "the page's first-frame marks");
  figures.longTasksAfterFirstFrameMs = tasks.after.map((d) => Math.round(d));
  figures.longestTaskAfterFirstFrameMs = Math.round(Math.max(0, ...tasks.after));
}, { alone: true });

// --- the installable page: manifest and icons, the page's own server, the service worker
// (offline start, a save made offline, a second build), kept storage, the wake lock

// Width and height from a PNG's header.
function pngSize(file) {
  const b = fs.readFileSync(file);
  if (b.toString('latin1', 1, 4) !== 'PNG') throw new Error(`${file} is not a PNG`);
  return [b.readUInt32BE(16), b.readUInt32BE(20)];
}
const buildOf = (folder) => /const Build = "([0-9a-f]+)"/.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1];

test('the manifest names the game and its icons; Chromium finds the page installable', async ({ context, base }) => {
  const manifest = JSON.parse(fs.readFileSync(path.join(webDir, 'manifest.webmanifest'), 'utf8'));
  equal([manifest.name, manifest.short_name, manifest.start_url, manifest.orientation],
    ['Paperfall', 'Paperfall', './', 'portrait'], 'name, short name, start and orientation');
  if (!['fullscreen', 'standalone'].includes(manifest.display)) throw new Error(`display: ${manifest.display}`);
  // The loading screen's colour, so the splash and the page's first frame match.
  const loading = await (async () => {
    const page = await context.newPage();
    await page.goto(`${base}/index.html?scene=nowhere`);
    const colour = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    await page.close();   // one tab owns the save: the game opens below in a tab of its own
    return colour;
  })();
  equal(loading, 'rgb(143, 211, 255)', 'the loading screen colour');
  equal([manifest.theme_color, manifest.background_color], ['#8FD3FF', '#8FD3FF'], 'theme and background colours');
  for (const icon of manifest.icons) {
    const [w, h] = pngSize(path.join(webDir, icon.src));
    equal(`${w}x${h}`, icon.sizes, `${icon.src} is the size the manifest says`);
  }
  const sizes = (purpose) => manifest.icons.filter((i) => i.purpose.split(' ').includes(purpose)).map((i) => i.sizes);
  for (const size of ['192x192', '512x512'])
    if (!sizes('any').includes(size)) throw new Error(`no ${size} icon: ${JSON.stringify(manifest.icons)}`);
  if (!sizes('maskable').length) throw new Error('no maskable icon');
  const page = await openGame(context, `${base}/index.html`);
  // What a screen reader finds: the canvas, labelled, inside the page's main landmark, a live
  // status line and the page's description.
  equal(await page.evaluate(() => [
    !!document.querySelector('main > canvas#canvas[aria-label]'),
    document.getElementById('live').getAttribute('role'),
    document.querySelector('meta[name=description]').content.length > 20,
  ]), [true, 'status', true], 'labelled canvas in <main>, live status line, description');
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  equal(installabilityErrors, [], 'installability errors');
  noProblems(page);
});

test("the page's server sends compressed copies, the wasm type and ETags that answer 304", async () => {
  const server = await serve(webDir, 0);
  try {
    const at = `http://127.0.0.1:${server.port}`;
    const wasm = await fetch(`${at}/index.wasm`, { headers: { 'Accept-Encoding': 'br, gzip' } });
    equal([wasm.status, wasm.headers.get('content-type'), wasm.headers.get('content-encoding'), wasm.headers.get('cache-control')],
      [200, 'application/wasm', 'br', 'no-cache'], 'the module to a browser that takes brotli');
    equal(Buffer.from(await wasm.arrayBuffer()).equals(fs.readFileSync(path.join(webDir, 'index.wasm'))), true,
      'the module inflates to the built bytes');
    const gz = await fetch(`${at}/index.js`, { headers: { 'Accept-Encoding': 'gzip' } });
    equal(gz.headers.get('content-encoding'), 'gzip', 'the script to a browser that takes only gzip');
    await gz.arrayBuffer();
    const page = await fetch(`${at}/`, { headers: { 'Accept-Encoding': 'identity' } });
    const tag = page.headers.get('etag');
    equal([page.status, page.headers.get('content-encoding'), page.headers.get('cache-control'), /^"[^"]+"$/.test(tag)],
      [200, null, 'no-cache', true], 'the page uncompressed, with an ETag');
    await page.text();
    const again = await fetch(`${at}/index.html`, { headers: { 'Accept-Encoding': 'identity', 'If-None-Match': tag } });
    equal(again.status, 304, 'the page asked again with its ETag');
    for (const name of ['../run.mjs', 'index.wasm.br', 'nothing.js'])
      equal((await fetch(`${at}/${name}`)).status, 404, `${name} is not served`);
  } finally {
    await server.close();
  }
});

// Serves folder at port (0: a free one) for one test; the page's origin, and so its storage and
// service worker, belong to that test alone.
async function ownServer(folder, port = 0) {
  const server = await serve(folder, port);
  return { ...server, base: `http://127.0.0.1:${server.port}` };
}
const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
const cacheNames = (page) => page.evaluate(() => caches.keys());
// Waits (30 s at most) until the page's origin holds exactly these caches.
const untilCachesAre = (page, names) => page.evaluate((wanted) => new Promise((resolve, reject) => {
  const until = performance.now() + 30000;
  const check = () => caches.keys().then((k) => {
    if (JSON.stringify(k) === JSON.stringify(wanted)) resolve();
    else if (performance.now() > until) reject(new Error(`the caches are ${JSON.stringify(k)}, not ${JSON.stringify(wanted)}`));
    else setTimeout(check, 50);
  });
  check();
}), names);

test('offline, a reload starts the game from its cache and plays the first cut; the save is there online', async ({ context }) => {
  let server = await ownServer(webDir);
  const port = server.port;
  try {
    const page = await openGame(context, `${server.base}/index.html`);
    await controlled(page);
    equal(await cacheNames(page), [`paperfall-${buildOf(webDir)}`], "the build's cache");
    await server.close();   // the network is gone: nothing answers at the page's address
    await page.reload();
    await waitForGame(page);
    await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['FullscreenButton']) === 1,
      null, { timeout: 30000 });
    await frames(page, 5);
    await page.touchscreen.tap(270, 600);
    await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['TutorialMoney/Hand']) === 1,
      null, { timeout: 30000 });
    await cutTutorialNote(page);
    equal(await shownMoney(page), 2, 'run money after the first cut, offline');
    server = await ownServer(webDir, port);
    await page.reload();
    await waitForGame(page);
    await frames(page, 3);
    equal(await storedFloat(page, 'CurrentMoney'), 2, 'the run money saved offline, after a reload online');
    equal(await shownMoney(page), 2, 'and shown');
    noProblems(page);
  } finally {
    await server.close();
  }
});

test("a second build at the same address replaces the first one's cache at the next start", async ({ context }) => {
  // The second build: the same files with another page, packed again (another hash).
  const second = fs.mkdtempSync(path.join(os.tmpdir(), 'pf-second-build-'));
  let server;
  try {
    fs.cpSync(webDir, second, { recursive: true });
    const pageFile = path.join(second, 'index.html');
    fs.writeFileSync(pageFile, fs.readFileSync(pageFile, 'utf8').replace('</body>', '<!-- the second build -->\n</body>'));
    await new Promise((resolve, reject) => {
      const pack = spawn(process.execPath, [path.join(scriptsDir, 'web-pack.mjs'), second], { stdio: 'ignore' });
      pack.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`web-pack.mjs exited with ${code}`))));
    });
    const [first, next] = [buildOf(webDir), buildOf(second)];
    if (first === next) throw new Error('the second build has the first one\'s hash');
    server = await ownServer(webDir);
    const port = server.port;
    const page = await openGame(context, `${server.base}/index.html`);
    await controlled(page);
    equal(await cacheNames(page), [`paperfall-${first}`], "the first build's cache");
    await server.close();
    server = await ownServer(second, port);
    await page.reload();   // the next start: the first build's page, while the second one installs
    await waitForGame(page);
    await untilCachesAre(page, [`paperfall-${next}`]);
    await page.reload();
    await waitForGame(page);
    equal(await page.evaluate(() => document.documentElement.outerHTML.includes('<!-- the second build -->')), true,
      "the second build's page");
    equal(await cacheNames(page), [`paperfall-${next}`], 'only the second build is kept');
    noProblems(page);
  } finally {
    if (server) await server.close();
    fs.rmSync(second, { recursive: true, force: true });
  }
});

// A server caught half way between two builds (the second one's page and worker, the first
// one's module): the worker's check of each file fails its install and the first build stays.
test('a build whose files do not match its worker never replaces the cache', async ({ context }) => {
  const second = fs.mkdtempSync(path.join(os.tmpdir(), 'pf-mixed-build-'));
  let server;
  try {
    fs.cpSync(webDir, second, { recursive: true });
    const pageFile = path.join(second, 'index.html');
    fs.writeFileSync(pageFile, fs.readFileSync(pageFile, 'utf8').replace('</body>', '<!-- the second build -->\n</body>'));
    const wasm = path.join(second, 'index.wasm');
    fs.writeFileSync(wasm, Buffer.concat([fs.readFileSync(wasm), Buffer.from([0])]));   // the module of "another" build
    await new Promise((resolve, reject) => {
      const pack = spawn(process.execPath, [path.join(scriptsDir, 'web-pack.mjs'), second], { stdio: 'ignore' });
      pack.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`web-pack.mjs exited with ${code}`))));
    });
    fs.copyFileSync(path.join(webDir, 'index.wasm'), wasm);   // the server still has the first one's
    for (const ext of ['.br', '.gz']) fs.rmSync(wasm + ext);
    const first = buildOf(webDir);
    server = await ownServer(webDir);
    const port = server.port;
    const page = await openGame(context, `${server.base}/index.html`);
    await controlled(page);
    await server.close();
    server = await ownServer(second, port);
    const failed = page.evaluate(() => new Promise((resolve) => {
      navigator.serviceWorker.getRegistration().then((r) => {
        r.addEventListener('updatefound', () => {
          const w = r.installing;
          w.addEventListener('statechange', () => { if (w.state === 'redundant') resolve(true); if (w.state === 'activated') resolve(false); });
        });
        r.update().catch(() => {});
      });
    }));
    equal(await failed, true, 'the mixed build failed to install');
    equal(await cacheNames(page), [`paperfall-${first}`], "the first build's cache is kept");
    await page.reload();
    await waitForGame(page);
    equal(await page.evaluate(() => document.documentElement.outerHTML.includes('<!-- the second build -->')), false,
      "the first build's page still starts");
    noProblems(page);
  } finally {
    if (server) await server.close();
    fs.rmSync(second, { recursive: true, force: true });
  }
});

test('reduced motion asked for: the game hears it and the turn hint stands still', async ({ context, base }) => {
  const page = await context.newPage();
  await page.emulateMedia({ reducedMotion: 'reduce' });
  const heard = [];
  page.on('console', (m) => { if (/reduced motion/.test(m.text())) heard.push(m.text()); });
  await page.goto(`${base}/index.html`);
  await waitForGame(page);
  equal(heard.length, 1, 'the game logs the setting once');
  equal(await page.evaluate(() => getComputedStyle(document.querySelector('#turn .phone')).animationName), 'none',
    "the hint's animation");
  await page.emulateMedia({ reducedMotion: 'no-preference' });
  equal(await page.evaluate(() => getComputedStyle(document.querySelector('#turn .phone')).animationName), 'upright',
    "the hint's animation without the setting");
});

// A wake lock that keeps a log, in place of the browser's (a headless one has no screen).
const FakeWakeLock = () => {
  window.pfWakeLog = [];
  window.pfIdleAwakeMs = 5000;
  window.pfWakeLockApi = {
    request(kind) {
      window.pfWakeLog.push(`request ${kind}`);
      const listeners = [];
      return Promise.resolve({
        released: false,
        addEventListener: (type, fn) => { if (type === 'release') listeners.push(fn); },
        release() {
          this.released = true;
          window.pfWakeLog.push('release');
          listeners.forEach((fn) => fn());
          return Promise.resolve();
        },
      });
    },
  };
};
const wakeHeld = (page, held) => page.waitForFunction((h) => window.pfWakeLockHeld() === h, held, { timeout: 15000 });

test('the screen is kept awake while a level plays: let go on the success screen, hidden, idle; storage asked for once', async ({ context, base }) => {
  await context.addInitScript(FakeWakeLock);
  let page = await openGame(context, `${base}/index.html`);
  const asked = [];
  // Two points short of level 1's goal: the tutorial's cut reaches it.
  await callWithString(page, 'pf_debug_set_float', ['string', 'number'], ['CurrentMoney', 498]);
  await frames(page, 3);
  await page.reload();
  page.on('console', (m) => { if (/persistent storage|keep the save/.test(m.text())) asked.push(m.text()); });
  await waitForGame(page);
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['FullscreenButton']) === 1,
    null, { timeout: 30000 });
  await frames(page, 30);
  equal(await page.evaluate(() => window.pfWakeLockHeld()), false, 'no wake lock on the start screen');
  await page.touchscreen.tap(270, 600);
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['TutorialMoney/Hand']) === 1,
    null, { timeout: 30000 });
  await wakeHeld(page, true);
  await page.waitForFunction(() => /^Level 1\. Goal 500\. Run money 498\. Bank 0\.$/.test(document.getElementById('live').textContent),
    null, { timeout: 5000 });
  await setHidden(page, true);
  await wakeHeld(page, false);
  await setHidden(page, false);
  await wakeHeld(page, true);
  await cutTutorialNote(page);
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['IdleTransition']) === 1,
    null, { timeout: 30000 });
  await wakeHeld(page, false);   // the success screen
  const offer = await uiPoint(page, 'IdleTransition/Panel/IdleTransitionButton');
  await page.touchscreen.tap(offer.x, offer.y);
  await page.waitForFunction(() => Module.ccall('pf_debug_object_active', 'number', ['string'], ['IdleInterface']) === 1,
    null, { timeout: 30000 });
  await wakeHeld(page, true);    // the idle world, just touched
  await wakeHeld(page, false);   // and left alone (5 s here, 30 s in play)
  await page.touchscreen.tap(270, 700);
  await wakeHeld(page, true);
  const log = await page.evaluate(() => window.pfWakeLog);
  equal(log.filter((l) => l === 'request screen').length, log.filter((l) => l === 'release').length + 1, `the lock's log: ${log}`);
  equal(asked.length, 1, `the storage request logged once: ${asked.join(' | ')}`);
  noProblems(page);
});

test('the single page carries no service worker, manifest or icon of the folder', async () => {
  const html = fs.readFileSync(singlePage, 'utf8');
  for (const part of ['serviceWorker', 'manifest.webmanifest', 'icon-192.png', 'installable page'])
    if (html.includes(part)) throw new Error(`paperfall.html holds "${part}"`);
});

// --- run

let passed = 0;
let failed = 0;
let server;
// Tests run side by side, each in a browser of its own with a fresh profile, PF_WEB_JOBS at a
// time (default 6); a test that times the page runs alone after them.
const jobs = Math.max(1, Number.parseInt(process.env.PF_WEB_JOBS, 10) || 6);
async function runOne(t, base) {
  let browser;
  const started = performance.now();
  try {
    browser = await launch();
    await t.fn({ context: browser.context, base });
    passed++;
    console.log(`ok   ${t.name} (${((performance.now() - started) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${t.name}\n     ${String(e && e.stack ? e.stack : e).split('\n').join('\n     ')}`);
  } finally {
    if (browser) await browser.close().catch(() => {});
  }
}
try {
  server = await startServer({ '/': webDir, '/single/': path.dirname(singlePage) });
  const base = `http://127.0.0.1:${server.port}`;
  const chosen = tests.filter((t) => !process.env.PF_ONLY || t.name.includes(process.env.PF_ONLY));
  const queue = chosen.filter((t) => !t.alone);
  await Promise.all(Array.from({ length: Math.min(jobs, queue.length) }, async () => {
    while (queue.length) await runOne(queue.shift(), base);
  }));
  for (const t of chosen.filter((c) => c.alone)) await runOne(t, base);
} catch (e) {
  failed++;
  console.log(`FAIL the test could not run: ${e && e.stack ? e.stack : e}`);
} finally {
  if (server) server.close();
}
if (passed + failed === 0) {
  failed++;
  console.log(`FAIL no test's name holds '${process.env.PF_ONLY}'`);
}
fs.writeFileSync(path.join(outDir, 'web-figures.json'), JSON.stringify(figures, null, 2) + '\n');
const shown = [
  ['paperfall.html bytes', figures.singlePageBytes],
  ['index.wasm bytes', figures.wasmBytes],
  ['font bytes (inside index.wasm)', figures.fontBytes],
  ['index.js bytes', figures.jsBytes],
  ['index.html bytes', figures.htmlBytes],
  ['paperfall.html budget bytes', PageBudgetBytes],
  ['first frame ms (folder page, median of 5)', figures.firstFrameMedianMs?.toFixed(0)],
  ['first frame ms (single file, median of 5)', figures.singleFirstFrameMedianMs?.toFixed(0)],
  ['longest task after the first frame ms (folder page)', figures.longestTaskAfterFirstFrameMs],
];
for (const [name, value] of shown) if (value !== undefined) console.log(`${name}: ${value}`);
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
