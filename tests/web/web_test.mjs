// The web build in headless Chromium, served on 127.0.0.1: the page comes up on WebGL 2 and draws
// the main menu, takes taps at a phone's size, plays level 1 by itself, keeps a win through a
// killed browser, recovers from a damaged stored file; and the node build of the same program
// writes the desktop's progress file byte for byte.
//
// Run through scripts/web-test, which builds what these need and sets:
//   DRIVETIME_WEB_SITE          the page's folder (build/web/site)
//   DRIVETIME_WEB_NODE_BUILD    the node build (build/web/web/drivetime_node.js)
//   DRIVETIME_NATIVE            the desktop program (build/default/drivetime)
//   DRIVETIME_WEB_NODE_MODULES  where puppeteer-core is installed
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

import {
  damageStoredFile, frames, launch, newProfile, openGame, removeProfile, scene, servedSite, storageSettled, storedFiles,
  waitFor, waitForLine, waitForScene, waitFrames,
} from './browser.mjs';

const run = promisify(execFile);
const site = servedSite();

const desktop = { width: 1280, height: 720, deviceScaleFactor: 1 };
const phone = { width: 915, height: 412, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };

// Pixel statistics of a PNG screenshot, decoded by the browser itself in a blank page.
async function pixelStats(browser, png, boxes) {
  const page = await browser.newPage();
  try {
    await page.goto(`${site.url}manifest.webmanifest`);
    return await page.evaluate(async (b64, regions) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0);
      const data = ctx.getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      const tests = {};
      for (const [name, rule] of Object.entries(regions)) tests[name] = new Function('r', 'g', 'b', `return ${rule[3]};`);
      const near = {};
      for (const [name] of Object.entries(regions)) near[name] = { count: 0, sx: 0, sy: 0 };
      for (let y = 0; y < c.height; y += 1) {
        for (let x = 0; x < c.width; x += 1) {
          const i = (y * c.width + x) * 4;
          const r = data[i];
          const g = data[i + 1];
          const bl = data[i + 2];
          if ((x + y) % 7 === 0) colours.add((r >> 3) << 10 | (g >> 3) << 5 | (bl >> 3));
          for (const [name, rule] of Object.entries(regions)) {
            if (tests[name](r, g, bl)) {
              near[name].count += 1;
              near[name].sx += x;
              near[name].sy += y;
            }
          }
        }
      }
      for (const v of Object.values(near)) {
        v.x = v.count ? v.sx / v.count : -1;
        v.y = v.count ? v.sy / v.count : -1;
      }
      return { width: c.width, height: c.height, colours: colours.size, near };
    }, png.toString('base64'), boxes);
  } finally {
    await page.close();
  }
}

// The main menu's colours, as kinds rather than exact values (the menu's look may be retuned):
// the PLAY button's green, the title's and the side buttons' orange, the SETTINGS blue.
const menuColours = {
  play: [0, 1, 2, 'g > r + 50 && g > b + 30'],
  title: [0, 1, 2, 'r > g + 60 && r > b + 90'],
  settings: [0, 1, 2, 'b > r + 100 && b > g + 50'],
};

test('the page comes up on WebGL 2 and draws the main menu', async () => {
  const profile = newProfile();
  const browser = await launch(profile);
  try {
    const { page, lines } = await openGame(browser, site.url, desktop);
    await waitForLine(lines, /\[info\] OpenGL: .*WebGL 2/, 120000);
    await waitForScene(page, 'MainMenu');
    await waitFrames(page, 20);
    const png = await page.screenshot({ type: 'png' });
    const stats = await pixelStats(browser, png, menuColours);
    assert.equal(stats.width, 1280);
    assert.ok(stats.colours > 40, `a picture, not a few flat colours (${stats.colours} colours)`);
    // The PLAY button: a large green area low in the middle of the screen.
    assert.ok(stats.near.play.count > 15000, `PLAY's green (${stats.near.play.count} pixels)`);
    assert.ok(Math.abs(stats.near.play.x - 640) < 80 && stats.near.play.y > 480, `PLAY low and centred at ${stats.near.play.x},${stats.near.play.y}`);
    assert.ok(stats.near.title.count > 15000, `the title's orange (${stats.near.title.count} pixels)`);
    assert.ok(stats.near.settings.count > 5000 && stats.near.settings.x < 400, 'SETTINGS blue at the left');
    assert.ok(!lines.some((l) => /\[error\]|\[pageerror\]/.test(l)), lines.filter((l) => /error/.test(l)).join('\n'));
  } finally {
    await browser.close();
    removeProfile(profile);
  }
});

// Phones held sideways and upright, at device-pixel ratio 2.
const phones = [
  { name: 'landscape 915x412', viewport: phone, canvas: [1830, 824] },
  { name: 'portrait 412x915', viewport: { ...phone, width: 412, height: 915, isLandscape: false }, canvas: [824, 1830] },
];

test('a tap on PLAY acts and a tap beside it does not, on a phone at device-pixel ratio 2', async (t) => {
  for (const p of phones) {
    await t.test(p.name, async () => {
      const profile = newProfile();
      const browser = await launch(profile);
      try {
        const { page, lines } = await openGame(browser, site.url, p.viewport);
        await waitForScene(page, 'MainMenu');
        await waitFrames(page, 20);
        const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
        assert.deepEqual(size, p.canvas, 'the canvas draws at the device-pixel size');
        const stats = await pixelStats(browser, await page.screenshot({ type: 'png' }), menuColours);
        assert.ok(stats.near.play.count > 3000, `PLAY is drawn (${stats.near.play.count} pixels)`);
        // Screenshot pixels are device pixels; taps are CSS pixels. PLAY's width on screen, from
        // the 1280-wide reference layout (about 376 of 1280), scaled as the canvas is.
        const play = { x: stats.near.play.x / 2, y: stats.near.play.y / 2 };
        const scale = Math.min(p.viewport.width / 1280, p.viewport.height / 720);

        // Beside PLAY, on the plain background above it and to its left: nothing happens.
        await page.touchscreen.tap(play.x - 260 * scale, play.y - 110 * scale);
        await waitFrames(page, 60);
        assert.equal(await scene(page), 'MainMenu', 'a tap beside PLAY changed the scene');

        await page.touchscreen.tap(play.x, play.y);
        await waitFor('the level selection after PLAY', async () => (await scene(page)) === 'LevelSelection', 60000);
        assert.ok(!lines.some((l) => /\[pageerror\]/.test(l)));
      } finally {
        await browser.close();
        removeProfile(profile);
      }
    });
  }
});

// The page sizes the canvas before the game starts and SDL's first sizing probe is answered without
// touching it (web/library_drivetime.js): a phone turned while the game runs must still resize it.
test('turning the phone resizes the canvas to the new device-pixel size', async () => {
  const profile = newProfile();
  const browser = await launch(profile);
  try {
    const { page } = await openGame(browser, site.url, phones[0].viewport);
    await waitForScene(page, 'MainMenu');
    const size = () => page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    assert.deepEqual(await size(), phones[0].canvas);
    await page.setViewport(phones[1].viewport);
    await waitFor('the canvas at the portrait size', async () => JSON.stringify(await size()) === JSON.stringify(phones[1].canvas), 30000);
  } finally {
    await browser.close();
    removeProfile(profile);
  }
});

test('the autoplay wins level 1; the win survives a killed browser; a damaged file is moved aside', async () => {
  const profile = newProfile();
  let browser = await launch(profile);
  try {
    const { page, lines } = await openGame(browser, `${site.url}?autoplay&autoplay-level=1`, { width: 640, height: 360, deviceScaleFactor: 1 });
    await waitForLine(lines, /\[info\] autoplay: level 1 won/, 240000);
    // Killed the moment the last save is in the browser's storage: nothing of the win may be lost.
    await waitFor('the saves committed', () => storageSettled(page), 30000, 20);
    assert.ok(!lines.some((l) => /did not store the saved data/.test(l)), 'a commit failed');
    browser.process().kill('SIGKILL');
    await new Promise((r) => browser.process().once('exit', r));

    browser = await launch(profile);
    const again = await openGame(browser, site.url, desktop);
    await waitForScene(again.page, 'MainMenu');
    assert.ok(again.lines.some((l) => /Progress loaded from \/data\/progress\.json/.test(l)),
              `the progress file was read back:\n${again.lines.join('\n')}`);
    assert.ok(!again.lines.some((l) => /moved aside|\[warning\].*progress/i.test(l)), again.lines.join('\n'));
    const stored = await storedFiles(again.page);
    const progress = JSON.parse(stored['/data/progress.json']);
    assert.ok(progress.Level >= 2, `level 2 open after the win (Level ${progress.Level})`);
    assert.ok(progress.Coins > 0, `the win's coins kept (${progress.Coins})`);

    // Damaged while no page runs the game, then the game is opened again: as on the desktop, the
    // damaged file is moved aside and the last good copy (the backup) is put back.
    await again.page.goto(`${site.url}manifest.webmanifest`);
    const damage = '{"Level": 7, "Coins": 99';
    await damageStoredFile(again.page, '/data/progress.json', damage);
    const third = await openGame(browser, site.url, desktop);
    await waitForScene(third.page, 'MainMenu');
    await waitForLine(third.lines, /Progress file \/data\/progress\.json could not be loaded .*moved aside to .*restored the last good copy/, 30000);
    await waitFor('the restored copy committed', () => storageSettled(third.page), 30000, 20);
    const restored = await storedFiles(third.page);
    assert.equal(JSON.parse(restored['/data/progress.json']).Level, progress.Level);
    assert.ok(Object.entries(restored).some(([k, v]) => k !== '/data/progress.json' && k.includes('progress') && v === damage),
              `the damaged file kept aside: ${Object.keys(restored).join(', ')}`);

    // Both the file and its backup damaged: moved aside, and the game starts from the defaults.
    await third.page.goto(`${site.url}manifest.webmanifest`);
    await damageStoredFile(third.page, '/data/progress.json', damage);
    await damageStoredFile(third.page, '/data/progress.json.bak', damage);
    const fourth = await openGame(browser, site.url, desktop);
    await waitForScene(fourth.page, 'MainMenu');
    await waitForLine(fourth.lines, /Progress file \/data\/progress\.json could not be loaded .*moved aside to .*reset to the defaults/, 30000);
    await waitFor('the defaults committed', () => storageSettled(fourth.page), 30000, 20);
    const reset = JSON.parse((await storedFiles(fourth.page))['/data/progress.json']);
    assert.equal(reset.Level, 1);
    assert.equal(reset.Coins, 0);
  } finally {
    await browser.close().catch(() => {});
    removeProfile(profile);
  }
});

test('without WebGL 2 the page says so instead of staying blank, and the game never starts', async () => {
  const profile = newProfile();
  const browser = await launch(profile, ['--disable-webgl2']);
  try {
    const page = await browser.newPage();
    await page.goto(site.url, { waitUntil: 'load' });
    const message = await waitFor('the message', () => page.evaluate(() => {
      const panel = document.getElementById('message');
      return panel && !panel.hidden ? document.getElementById('message-text').textContent : '';
    }), 30000);
    assert.match(message, /needs WebGL 2/);
    // The downloads may have started beside the check; the game may not: drivetime.js never ran,
    // and the saved data's database was never opened (opening it creates it).
    await new Promise((resolve) => { setTimeout(resolve, 1000); });
    assert.equal(await page.evaluate(() => typeof window.Module), 'undefined');
    assert.deepEqual(await page.evaluate(() => indexedDB.databases()), []);
  } finally {
    await browser.close();
    removeProfile(profile);
  }
});

test('the node build plays every level and writes the desktop build\'s progress file byte for byte', async () => {
  const nodeBuild = process.env.DRIVETIME_WEB_NODE_BUILD;
  const native = process.env.DRIVETIME_NATIVE;
  assert.ok(nodeBuild && native, 'DRIVETIME_WEB_NODE_BUILD and DRIVETIME_NATIVE must be set');
  const dirs = [mkdtempSync(join(tmpdir(), 'drivetime-native-')), mkdtempSync(join(tmpdir(), 'drivetime-node-'))];
  try {
    const args = ['--headless', '--autoplay', '--seed', '1'];
    const [a, b] = await Promise.all([
      // A run that never ends (a scene that does not load stops the autoplay for good) fails here.
      run(native, [...args, '--data-dir', dirs[0]], { maxBuffer: 64 << 20, timeout: 300000 }),
      run(process.execPath, [nodeBuild, ...args, '--data-dir', dirs[1]], { maxBuffer: 64 << 20, timeout: 300000 }),
    ]);
    const won = (out) => /autoplay: (\d+) levels won/.exec(out)?.[1];
    assert.equal(won(b.stderr + b.stdout), won(a.stderr + a.stdout));
    const mine = readFileSync(join(dirs[1], 'progress.json'));
    const theirs = readFileSync(join(dirs[0], 'progress.json'));
    assert.ok(JSON.parse(theirs).Level > 1, 'the desktop run won levels');
    assert.ok(mine.equals(theirs), `progress.json differs:\nnode:    ${mine}\ndesktop: ${theirs}`);
  } finally {
    for (const d of dirs) rmSync(d, { recursive: true, force: true });
  }
});
