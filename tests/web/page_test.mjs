// What the page does around the game, in headless Chromium on 127.0.0.1: it starts with no network
// once the service worker has the files, lets only one tab of an origin run the game, holds the
// game's clock while hidden, hands links to window.open, and reports a save the browser's storage
// refused while the last stored progress stays readable.
//
// Run through scripts/web-test (see web_test.mjs for the environment it sets).
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { serve } from '../../web/serve.mjs';
import {
  launch, newProfile, openGame, removeProfile, servedSite, storageSettled, storedFiles, waitFor, waitForLine,
  waitForScene,
  waitFrames,
} from './browser.mjs';

const site = servedSite();
const view = { width: 640, height: 360, deviceScaleFactor: 1 };

// A browser on a new profile for one test, closed and removed after it.
async function withBrowser(body) {
  const profile = newProfile();
  const browser = await launch(profile);
  try {
    return await body(browser, profile);
  } finally {
    await browser.close().catch(() => {});
    removeProfile(profile);
  }
}

function shownMessage(page) {
  return page.evaluate(() => {
    const panel = document.getElementById('message');
    return panel && !panel.hidden ? document.getElementById('message-text').textContent : '';
  });
}

const call = (page, name, type = 'number', types = [], args = []) =>
  page.evaluate((n, t, ts, as) => Module.ccall(n, t, ts, as), name, type, types, args);

test('once loaded, the game starts again with the server gone, from the service worker', async () => {
  // A server of its own, to stop.
  const own = await serve(site.dir);
  await withBrowser(async (browser) => {
    const first = await openGame(browser, own.url, view);
    await waitForScene(first.page, 'MainMenu');
    await first.page.evaluate(() => navigator.serviceWorker.ready);
    await first.page.close();

    own.server.close();
    own.server.closeAllConnections();
    await assert.rejects(fetch(own.url), 'the server is still answering');

    const second = await openGame(browser, own.url, view);
    await waitForScene(second.page, 'MainMenu');
    await waitFrames(second.page, 10);
    assert.ok(!second.lines.some((l) => /\[error\]|\[pageerror\]/.test(l)), second.lines.join('\n'));
  });
});

test('a second tab of the same origin says the game is open elsewhere and leaves the saved data alone', async () => {
  await withBrowser(async (browser) => {
    const first = await openGame(browser, site.url, view);
    await waitForScene(first.page, 'MainMenu');
    await waitFor('the defaults stored', () => storageSettled(first.page), 30000, 20);
    const before = await storedFiles(first.page);

    const second = await browser.newPage();
    await second.goto(site.url, { waitUntil: 'load' });
    assert.match(await waitFor('the message', () => shownMessage(second), 30000), /already open in another tab/);
    // The program may have downloaded there, but it never ran, so it cannot have written anything.
    await new Promise((resolve) => { setTimeout(resolve, 1000); });
    assert.equal(await second.evaluate(() => typeof window.Module), 'undefined');
    await first.page.bringToFront();
    await waitFrames(first.page, 10);
    assert.deepEqual(await storedFiles(first.page), before);

    // Closing the first tab lets the next one play.
    await first.page.close();
    await second.close();
    const third = await openGame(browser, site.url, view);
    await waitForScene(third.page, 'MainMenu');
  });
});

test('a hidden page holds the game\'s clock until it is shown again', async () => {
  await withBrowser(async (browser) => {
    const { page } = await openGame(browser, site.url, view);
    await waitForScene(page, 'MainMenu');
    await waitFor('the clock running', async () => (await call(page, 'drivetime_web_clock_held')) === 0, 30000);

    // Another tab in front, as when the player switches away or the phone locks.
    const other = await browser.newPage();
    await other.bringToFront();
    await waitFor('the page hidden', () => page.evaluate(() => document.visibilityState === 'hidden'), 10000);
    assert.equal(await call(page, 'drivetime_web_clock_held'), 1, 'the clock runs on a hidden page');

    await page.bringToFront();
    await waitFor('the clock running again', async () => (await call(page, 'drivetime_web_clock_held')) === 0, 10000);
    await waitFrames(page, 10);
  });
});

test('a link the game opens goes to window.open, in a tab that cannot reach back', async () => {
  await withBrowser(async (browser) => {
    const page = await browser.newPage();
    await page.setViewport(view);
    await page.evaluateOnNewDocument(() => {
      window.drivetimeOpened = [];
      window.open = (...args) => {
        window.drivetimeOpened.push(args);
        return null;  // what a browser returns for a noopener tab
      };
    });
    await page.goto(site.url, { waitUntil: 'load' });
    await waitForScene(page, 'MainMenu');
    const link = 'https://store.example.com/apps/details?id=drivetime';
    assert.equal(await call(page, 'drivetime_web_open_link', 'number', ['string'], [link]), 1);
    assert.deepEqual(await page.evaluate(() => window.drivetimeOpened), [[link, '_blank', 'noopener,noreferrer']]);
  });
});

test('a save the browser\'s storage refuses is reported, and the last stored progress stays', async () => {
  await withBrowser(async (browser, profile) => {
    const { page, lines } = await openGame(browser, `${site.url}?autoplay&autoplay-level=1`, view);
    // The defaults are stored first; from then on every write transaction is aborted, as a full
    // disk does.
    await waitForLine(lines, /Saved data stored in the browser's storage/, 60000);
    await page.evaluate(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        this.transaction.abort();
        return request;
      };
    });
    await waitForLine(lines, /\[info\] autoplay: level 1 won/, 240000);
    const refused = await waitForLine(lines, /\[error\] The browser did not store the saved data/, 30000);
    assert.match(refused, /abort/i, 'reported when the transaction aborted, not at the time-out');
    assert.ok(await page.evaluate(() => Module.drivetimeStorageFailed()), 'the page still counts its storage as working');

    browser.process().kill('SIGKILL');
    await new Promise((r) => browser.process().once('exit', r));
    const again = await launch(profile);
    try {
      const next = await openGame(again, site.url, view);
      await waitForScene(next.page, 'MainMenu');
      assert.ok(next.lines.some((l) => /Progress loaded from \/data\/progress\.json/.test(l)), next.lines.join('\n'));
      assert.ok(!next.lines.some((l) => /moved aside/.test(l)), next.lines.join('\n'));
      const progress = JSON.parse((await storedFiles(next.page))['/data/progress.json']);
      assert.equal(progress.Level, 1, 'the refused win is not in the storage');
      assert.equal(progress.Coins, 0);
    } finally {
      await again.close().catch(() => {});
    }
  });
});
