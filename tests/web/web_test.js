// The browser build in headless Chromium (SwiftShader's WebGL 2) at a 20:9 phone's size, with
// touch: the first frame is drawn, fingers work the buttons and the car's pedal, two fingers
// zoom and tilt the camera, pause and resume by tap and by the Back gesture, the phone's motion
// steers in the tilt scheme (and is asked for where the browser wants that), and the prefs
// outlive a reload.
//
//   node web_test.js --url http://127.0.0.1:PORT/ [--screenshots DIR] [--chromium PATH]
//
// The game's state is read through the page's hsQuery (the automation's expressions, as the
// desktop's scripts read it); presses are real touches sent through the DevTools protocol, at
// the point the game says a press of the element lands (presspoint:@PATH).

'use strict';

const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

function option(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const url = option('url', 'http://127.0.0.1:8080/');
const shots = option('screenshots', '');
const chromium = option('chromium', '/usr/bin/chromium');
// A 20:9 phone held sideways (2400×1080 pixels at a pixel ratio of 3).
const kPhone = { width: 800, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                 isLandscape: true };
const kFirstFrameTimeoutMs = 60000;

const results = [];
let failures = 0;

function check(condition, what) {
  if (!condition) throw new Error(what);
}

async function test(name, body) {
  const start = Date.now();
  try {
    await body();
    results.push(`ok    ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failures++;
    results.push(`FAIL  ${name}: ${error.message}`);
  }
  console.log(results[results.length - 1]);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class Game {
  constructor(page) {
    this.page = page;
    this.log = [];
    page.on('console', (m) => this.log.push(m.text()));
    page.on('pageerror', (e) => this.log.push('pageerror: ' + e.message));
    this.client = null;
  }

  async open(query = '') {
    const start = Date.now();
    await this.page.goto(url + query, { waitUntil: 'load' });
    await this.page.waitForFunction('typeof Module !== "undefined" && Module.hsFrames > 0',
                                    { timeout: kFirstFrameTimeoutMs });
    this.client = await this.page.target().createCDPSession();
    return Date.now() - start;
  }

  query(expression) {
    return this.page.evaluate((e) => Module.hsQuery(e), expression);
  }

  // Waits until `expression` reads `wanted` (or the time runs out), and says what it read last.
  async waitFor(expression, wanted, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    let value;
    do {
      value = await this.query(expression);
      if (value === wanted) return value;
      await sleep(100);
    } while (Date.now() < end);
    throw new Error(`${expression} read "${value}", not "${wanted}", for ${timeoutMs} ms`);
  }

  // The CSS point where a press of the element lands.
  async pointOf(objectPath) {
    const text = await this.query('presspoint:@' + objectPath);
    const parts = text.split(' ').map(Number);
    check(parts.length === 2 && parts.every(Number.isFinite),
          `presspoint:@${objectPath} read "${text}"`);
    // The game's pixels are the canvas's; the page's touches are in CSS pixels.
    const scale = await this.page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return canvas.width / canvas.getBoundingClientRect().width;
    });
    return { x: parts[0] / scale, y: parts[1] / scale };
  }

  async touch(type, points) {
    await this.client.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i }))
    });
  }

  // A finger's tap on the element: down, held for a few frames, up.
  async tap(objectPath) {
    const point = await this.pointOf(objectPath);
    await this.touch('touchStart', [point]);
    await sleep(120);
    await this.touch('touchEnd', []);
    await sleep(120);
  }

  // Two fingers down at `from`, moved to `to` in `steps` even steps a frame or so apart, then
  // lifted.
  async twoFingers(from, to, steps = 12) {
    await this.touch('touchStart', from);
    await sleep(100);
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.touch('touchMove', from.map((p, f) => ({ x: p.x + (to[f].x - p.x) * t,
                                                          y: p.y + (to[f].y - p.y) * t })));
      await sleep(50);
    }
    await this.touch('touchEnd', []);
    await sleep(150);
  }

  async screenshot(name) {
    if (!shots) return;
    fs.mkdirSync(shots, { recursive: true });
    await this.page.screenshot({ path: path.join(shots, name + '.png') });
  }
}

// The menu's settings by touch: the tilt scheme, kept in the store and in the browser's.
async function chooseTiltScheme(game) {
  await game.open();
  await game.waitFor('scene', 'MainMenu');
  if (await game.query('active:@PrivacyCanvas/PrivacyPanel') === 'true') {
    await game.tap('PrivacyCanvas/PrivacyPanel/AcceptButton');
  }
  await game.waitFor('active:@MenuCanvas/MainPanel', 'true');
  await sleep(1500);  // the panels' entrance
  await game.tap('MenuCanvas/MainPanel/SettingsButton');
  await game.waitFor('active:@MenuCanvas/SettingsPanel', 'true');
  await sleep(1000);
  const syncs = await game.page.evaluate(() => Module.hsSyncs || 0);
  await game.tap('MenuCanvas/SettingsPanel/Schemes/TiltScheme');
  await game.waitFor('pref:int:controlNo', '1');
  await game.page.waitForFunction((n) => Module.hsSyncs > n, { timeout: 15000 }, syncs);
}

// The phone's motion from now on, 30 times a second, tipped window.hsTiltDegrees (right edge
// down > 0) in landscape, as a phone's browser reports it: the acceleration with gravity along
// the device's axes, reading +g along the axis that points up. The screen's right is the
// device's +x upright, its bottom (-y) at 90°, and so on round.
async function startMotion(page) {
  await page.evaluate(() => {
    window.hsTiltDegrees = 0;
    const kG = 9.81;
    setInterval(() => {
      const angle = screen.orientation ? screen.orientation.angle : 0;
      const right = { 0: [1, 0], 90: [0, -1], 180: [-1, 0], 270: [0, 1] }[angle] || [0, -1];
      const a = window.hsTiltDegrees * Math.PI / 180;
      window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
        accelerationIncludingGravity: { x: -kG * Math.sin(a) * right[0],
                                        y: -kG * Math.sin(a) * right[1],
                                        z: kG * Math.cos(a) },
        interval: 33 }));
    }, 33);
  });
}

// GAS held with a finger, first to get going, then through each leg: the phone tipped
// `degrees` (when motion is fed) and `key` held; says how far the car turned in each (degrees,
// the heading's change, + as the engine counts yaw).
async function driveAndTurn(game, page, legs) {
  const heading = async () => Number((await game.query('euler:PlayerHealth')).split(' ')[1]);
  const gas = await game.pointOf('Canvas/UiInGame/MobileControls/Pedals/Gas');
  await game.touch('touchStart', [gas]);
  await sleep(1500);
  const turns = [];
  try {
    for (const leg of legs) {
      if (leg.degrees !== undefined) await page.evaluate((d) => { window.hsTiltDegrees = d; },
                                                         leg.degrees);
      if (leg.key) await page.keyboard.down(leg.key);
      const before = await heading();
      await sleep(1500);
      const after = await heading();
      if (leg.key) await page.keyboard.up(leg.key);
      const turn = ((after - before + 540) % 360) - 180;
      check(Number.isFinite(turn), `euler:PlayerHealth read no heading`);
      turns.push({ what: leg.what, turn });
    }
  } finally {
    await game.touch('touchEnd', []);
  }
  return turns;
}

function position(text) {
  const v = text.split(' ').map(Number);
  check(v.length === 3 && v.every(Number.isFinite), `not a position: "${text}"`);
  return v;
}

async function main() {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
           '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
           '--disable-renderer-backgrounding']
  });
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(kPhone);
  const game = new Game(page);
  const timings = {};

  try {
    await test('the page draws its first frame, filling the phone in landscape', async () => {
      timings.firstFrameMs = await game.open();
      timings.firstFramePageMs = await page.evaluate(() => Module.hsFirstFrameMs);
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const box = c.getBoundingClientRect();
        return { width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height,
                 ratio: Module.hsPixelRatio(),
                 gl: !!c.getContext('webgl2') };
      });
      check(canvas.cssWidth === kPhone.width && canvas.cssHeight === kPhone.height,
            `the canvas is ${canvas.cssWidth}×${canvas.cssHeight} CSS pixels`);
      // At the pixel ratio the page chose (the device's, or less when frames ran long).
      check(Math.abs(canvas.width - kPhone.width * canvas.ratio) <= 1 &&
            Math.abs(canvas.height - kPhone.height * canvas.ratio) <= 1,
            `the canvas is ${canvas.width}×${canvas.height} at a ratio of ${canvas.ratio}`);
      const portrait = await page.$eval('#rotate', (e) => getComputedStyle(e).display);
      check(portrait === 'none', 'the rotate request shows in landscape');
      timings.ratio = canvas.ratio;
      await game.waitFor('scene', 'MainMenu');
    });

    await test("the splash knows whether the browser is online, as the ads ask", async () => {
      const cases = [
        { online: true, says: '' },
        { online: false, says: 'No Internet Connection' },
      ];
      for (const c of cases) {
        const tab = await context.newPage();
        await tab.setViewport(kPhone);
        if (!c.online) {
          await tab.evaluateOnNewDocument(() => {
            Object.defineProperty(Navigator.prototype, 'onLine', { get: () => false });
          });
        }
        const splash = new Game(tab);
        try {
          await splash.open();
          await splash.waitFor('active:@Canvas/TextInternetDetail', 'true');
          const says = await splash.query('text:@Canvas/TextInternetDetail');
          check(says === c.says, `online ${c.online}: the splash says "${says}"`);
          check(await splash.query('logcount:network interfaces') === '0',
                'the page looked for network interfaces');
        } finally {
          await tab.close();
        }
      }
    });

    await test('a finger accepts the privacy notice and the menu answers taps', async () => {
      await game.waitFor('active:@PrivacyCanvas/PrivacyPanel', 'true');
      await game.screenshot('consent');
      timings.syncsBeforeConsent = await page.evaluate(() => Module.hsSyncs || 0);
      await game.tap('PrivacyCanvas/PrivacyPanel/AcceptButton');
      await game.waitFor('pref:string:Privacy', 'true');
      await game.waitFor('active:@MenuCanvas/MainPanel', 'true');
      await sleep(1500);  // the panels' entrance
      await game.screenshot('menu');
      await game.tap('MenuCanvas/MainPanel/ShopButton');
      await game.waitFor('scene', 'CharacterSelectionTestStore 1');
      await sleep(1500);
      await game.screenshot('shop');
    });

    await test('the prefs outlive a reload', async () => {
      // The store saves about two seconds after a change; the page then copies it to IndexedDB.
      await page.waitForFunction((n) => Module.hsSyncs > n, { timeout: 15000 },
                                 timings.syncsBeforeConsent);
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction('typeof Module !== "undefined" && Module.hsFrames > 0',
                                 { timeout: kFirstFrameTimeoutMs });
      game.client = await page.target().createCDPSession();
      check(await game.query('pref:string:Privacy') === 'true',
            'the consent given before the reload is gone');
      await game.waitFor('scene', 'MainMenu');
      check(await game.query('active:@PrivacyCanvas/PrivacyPanel') === 'false',
            'the privacy notice asks again after the reload');
    });

    await test('a damaged store starts fresh', async () => {
      // A store that is not a database, put in the browser's storage while the game stands still
      // (its own saves would copy the good one back), then read back by a reload.
      // Its write-ahead log goes too: SQLite would read the pages it holds instead.
      await page.evaluate(() => new Promise((resolve) => {
        Module.pauseMainLoop();
        const folder = '/home/web_user/.local/share/hordesmash/';
        for (const f of FS.readdir(folder)) {
          if (f.startsWith('prefs.db-')) FS.unlink(folder + f);
        }
        FS.writeFile(folder + 'prefs.db', 'not a database at all');
        FS.syncfs(false, resolve);
      }));
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction('typeof Module !== "undefined" && Module.hsFrames > 0',
                                 { timeout: kFirstFrameTimeoutMs });
      await game.waitFor('scene', 'MainMenu');
      check(await game.query('haskey:Privacy') === 'false', 'the damaged store was read');
      await game.waitFor('active:@PrivacyCanvas/PrivacyPanel', 'true');
      const moved = await page.evaluate(() =>
        FS.readdir('/home/web_user/.local/share/hordesmash').filter((f) => f.includes('damaged')));
      check(moved.length === 1, `the damaged file was not moved aside (${moved})`);
      // What the store made of it is in the browser's storage too: the next run finds it sound.
      await page.waitForFunction('Module.hsSyncs > 0', { timeout: 15000 });
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction('typeof Module !== "undefined" && Module.hsFrames > 0',
                                 { timeout: kFirstFrameTimeoutMs });
      check(await game.query('logcount:is damaged') === '0', 'the next run found it damaged again');
    });

    await test('GAS held with a finger drives the car', async () => {
      await game.open('?scene=' + encodeURIComponent('Level Dry'));
      game.client = await page.target().createCDPSession();
      await game.waitFor('scene', 'Level Dry');
      await game.waitFor('active:@Canvas/UiInGame/MobileControls/Pedals/Gas', 'true');
      await sleep(1000);
      const before = position(await game.query('position:PlayerHealth'));
      const gas = await game.pointOf('Canvas/UiInGame/MobileControls/Pedals/Gas');
      // Held until the car has gone some way, or for 15 s: a busy machine runs fewer frames.
      await game.touch('touchStart', [gas]);
      let moved = 0;
      for (const end = Date.now() + 15000; moved <= 2 && Date.now() < end;) {
        await sleep(250);
        const now = position(await game.query('position:PlayerHealth'));
        moved = Math.hypot(now[0] - before[0], now[2] - before[2]);
      }
      await game.screenshot('level');
      await game.touch('touchEnd', []);
      timings.metresDriven = moved.toFixed(1);
      check(moved > 2, `the car moved ${moved.toFixed(2)} m with the pedal held`);
    });

    await test('two fingers zoom the camera by pinching and tilt it by dragging', async () => {
      // In the sky above the car, clear of the controls (CSS pixels, y down).
      const at = (dx, dy) => ({ x: kPhone.width / 2 + dx, y: 95 + dy });
      const apart = [[at(-30, 0), at(30, 0)], [at(-120, 0), at(120, 0)]];
      const low = [at(-60, 25), at(60, 25)];
      const high = [at(-60, -25), at(60, -25)];
      const distance = 'field:ARPGFollowCameraController.startingDistance';
      const tilt = 'field:ARPGFollowCameraController.camXAngle';
      const cases = [
        { what: 'pinching apart', from: apart[0], to: apart[1], reads: distance, sign: -1 },
        { what: 'pinching together', from: apart[1], to: apart[0], reads: distance, sign: +1 },
        { what: 'dragging up', from: low, to: high, reads: tilt, sign: +1 },
        { what: 'dragging down', from: high, to: low, reads: tilt, sign: -1 },
      ];
      for (const c of cases) {
        const other = c.reads === distance ? tilt : distance;
        const before = Number(await game.query(c.reads));
        const otherBefore = Number(await game.query(other));
        await game.twoFingers(c.from, c.to);
        const after = Number(await game.query(c.reads));
        check(Number.isFinite(before) && Number.isFinite(after) &&
              Math.sign(after - before) === c.sign,
              `${c.what} took ${c.reads} from ${before} to ${after}`);
        const otherAfter = Number(await game.query(other));
        check(otherAfter === otherBefore,
              `${c.what} also took ${other} from ${otherBefore} to ${otherAfter}`);
        timings.gestures = (timings.gestures || []).concat(
          `${c.what} ${before.toFixed(1)} → ${after.toFixed(1)}`);
      }
    });

    await test('pause and resume by tap, and the Back gesture pauses', async () => {
      await game.tap('Canvas/UiInGame/PauseButton');
      await game.waitFor('timescale', '0');
      await game.waitFor('active:@Canvas/PauseDialog', 'true');
      await sleep(800);
      await game.screenshot('pause');
      await game.tap('Canvas/PauseDialog/ResumeButton');
      await game.waitFor('timescale', '1');
      await game.waitFor('active:@Canvas/PauseDialog', 'false');
      // The phone's Back leaves the page's history entry: the game takes it as Back.
      await page.evaluate(() => history.back());
      await game.waitFor('timescale', '0');
      await game.waitFor('active:@Canvas/PauseDialog', 'true');
      check(page.url().includes('scene='), 'Back left the page');
    });

    await test('tilting the phone steers the car in the tilt scheme', async () => {
      check(await game.query('logcount:tilt follows it') === '0',
            'tilt was taken up before any motion');
      await chooseTiltScheme(game);
      await game.open('?scene=' + encodeURIComponent('Level Dry'));
      await game.waitFor('active:@Canvas/UiInGame/MobileControls/Tilt', 'true');
      await startMotion(page);
      await game.waitFor('logcount:tilt follows it', '1', 5000);
      await page.evaluate(() => { window.hsTiltDegrees = 15; });
      await sleep(500);  // the meter's marker follows
      await game.screenshot('level-tilt');
      await page.evaluate(() => { window.hsTiltDegrees = 0; });
      const turns = await driveAndTurn(game, page, [
        { what: 'level', degrees: 0 },
        { what: 'right edge down', degrees: 25 },
        { what: 'level, the right arrow key', degrees: 0, key: 'ArrowRight' },
      ]);
      // Tipped left from a fresh start: after two turns to the right the car may be nosing into
      // a prop or a wall, where a turn the other way reads as anything.
      await game.open('?scene=' + encodeURIComponent('Level Dry'));
      await game.waitFor('active:@Canvas/UiInGame/MobileControls/Tilt', 'true');
      await startMotion(page);
      await game.waitFor('logcount:tilt follows it', '1', 5000);
      turns.push(...await driveAndTurn(game, page, [{ what: 'left edge down', degrees: -25 }]));
      timings.tiltTurns = turns.map((t) => `${t.what} ${t.turn.toFixed(0)}°`).join('; ');
      const [level, right, key, left] = turns.map((t) => t.turn);
      check(Math.abs(level) < 5, `the car turned ${level.toFixed(1)}° with the phone level`);
      check(Math.abs(right) > 10 && Math.sign(right) === Math.sign(key),
            `tipped right the car turned ${right.toFixed(1)}°, ` +
            `by the right arrow ${key.toFixed(1)}°`);
      check(Math.abs(left) > 10 && Math.sign(left) === -Math.sign(right),
            `tipped left the car turned ${left.toFixed(1)}°, right ${right.toFixed(1)}°`);
    });

    await test('where the browser asks for motion, a touch asks until the player answers',
               async () => {
      // iOS's way, in a page of its own: the first ask is not taken as the player's gesture,
      // the second is answered "denied".
      const asking = await context.newPage();
      await asking.setViewport(kPhone);
      await asking.evaluateOnNewDocument(() => {
        window.hsAsked = 0;
        DeviceMotionEvent.requestPermission = () => {
          window.hsAsked++;
          return window.hsAsked === 1 ? Promise.reject(new Error('not a gesture'))
                                      : Promise.resolve('denied');
        };
      });
      const refused = new Game(asking);
      try {
        await refused.open('?scene=' + encodeURIComponent('Level Dry'));
        await refused.waitFor('active:@Canvas/UiInGame/MobileControls/Tilt', 'true');
        const asked = () => asking.evaluate(() => window.hsAsked);
        check(await asked() === 0, 'motion was asked for before any touch');
        const counts = [];
        for (let i = 0; i < 3; ++i) {
          await refused.tap('Canvas/UiInGame/MobileControls/Pedals/Brake');
          await sleep(200);
          counts.push(await asked());
        }
        check(counts.join() === '1,2,2', `asked after each of three taps: ${counts}`);
        // Refused: no motion, and the thumb on GAS at the screen's edge does not steer.
        const [straight] = await driveAndTurn(refused, asking, [{ what: 'no motion' }]);
        check(Math.abs(straight.turn) < 5,
              `the car turned ${straight.turn.toFixed(1)}° with no motion given`);
        check(await refused.query('logcount:tilt follows it') === '0', 'motion was taken up');
        const errors = refused.log.filter((l) => /pageerror|\[error\]/.test(l));
        check(errors.length === 0, `the page failed: ${errors.join('; ')}`);
      } finally {
        await asking.close();
      }
    });

    await test('held upright, the phone is asked to turn', async () => {
      await page.setViewport({ ...kPhone, width: kPhone.height, height: kPhone.width,
                               isLandscape: false });
      await sleep(300);
      const shown = await page.$eval('#rotate', (e) => getComputedStyle(e).display);
      check(shown === 'flex', `the rotate request is "${shown}"`);
      await game.screenshot('portrait');
      await page.setViewport(kPhone);
    });
  } finally {
    const errors = game.log.filter((l) => /pageerror|Aborted|\[error\]/.test(l));
    if (errors.length) console.log('page errors:\n  ' + errors.join('\n  '));
    if (failures) console.log('page log (last 40 lines):\n  ' + game.log.slice(-40).join('\n  '));
    await browser.close();
  }
  console.log(`first drawn frame: ${timings.firstFrameMs} ms from the request ` +
              `(${Math.round(timings.firstFramePageMs)} ms after the page began); ` +
              `pixel ratio ${timings.ratio}; the car drove ${timings.metresDriven} m`);
  if (timings.gestures) console.log(`camera: ${timings.gestures.join('; ')}`);
  if (timings.tiltTurns) console.log(`tilt: ${timings.tiltTurns}`);
  console.log(`${results.length - failures} of ${results.length} passed`);
  process.exit(failures ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
