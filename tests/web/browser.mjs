// Headless Chromium for the web build's tests: started on a fresh profile with WebGL 2 on
// SwiftShader, pages served from 127.0.0.1 only, and the game's log lines collected per page.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';

import { serve } from '../../web/serve.mjs';

// puppeteer-core lives in the web cache (scripts/web-test installs it there), not in the tree.
const modules = process.env.DRIVETIME_WEB_NODE_MODULES;
if (!modules) throw new Error('DRIVETIME_WEB_NODE_MODULES is not set (run the browser tests through scripts/web-test)');
const puppeteer = createRequire(join(modules, 'x.js'))('puppeteer-core');

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium on PATH (set CHROMIUM to its path)');
}

// The web build's page (DRIVETIME_WEB_SITE) served on 127.0.0.1 for the tests of one file, from
// before the first to after the last: { dir, url }, the url set once the server is up.
export function servedSite() {
  const site = { dir: process.env.DRIVETIME_WEB_SITE, url: '' };
  let server;
  before(async () => {
    assert.ok(site.dir, 'DRIVETIME_WEB_SITE is not set');
    ({ server, url: site.url } = await serve(site.dir));
  });
  after(() => server?.close());
  return site;
}

export function newProfile() {
  return mkdtempSync(join(tmpdir(), 'drivetime-chromium-'));
}

export function removeProfile(dir) {
  rmSync(dir, { recursive: true, force: true });
}

// Starts Chromium on `profile` (a folder kept across restarts when the test needs it).
export async function launch(profile, extra = []) {
  const args = [...extra,
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
    `--user-data-dir=${profile}`,
  ];
  // Chromium refuses to start as root with its sandbox; a developer's own user keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), args, headless: false, protocolTimeout: 180000 });
}

// Opens the game at `url` in a new page with the given viewport; returns { page, lines }.
export async function openGame(browser, url, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push(`[pageerror] ${e.message}`));
  await page.goto(url, { waitUntil: 'load' });
  return { page, lines };
}

export async function waitFor(what, check, timeoutMs = 120000, everyMs = 100) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, everyMs));
  }
}

export function waitForLine(lines, pattern, timeoutMs, from = 0) {
  return waitFor(`a log line matching ${pattern}`, () => lines.slice(from).find((l) => pattern.test(l)), timeoutMs);
}

// The game's own answers, through the page's test seams.
export function scene(page) {
  return page.evaluate(() => (window.Module && Module.calledRun ? Module.ccall('drivetime_web_scene', 'string', [], []) : ''));
}
export function frames(page) {
  return page.evaluate(() => (window.Module && Module.calledRun ? Module.ccall('drivetime_web_frames', 'number', [], []) : 0));
}
export function storageSettled(page) {
  return page.evaluate(() => !!(window.Module && Module.drivetimeStorageSettled && Module.drivetimeStorageSettled()));
}

export async function waitForScene(page, name, timeoutMs = 120000) {
  await waitFor(`scene ${name}`, async () => (await scene(page)) === name, timeoutMs);
}

export async function waitFrames(page, count, timeoutMs = 60000) {
  const start = await frames(page);
  await waitFor(`${count} frames`, async () => (await frames(page)) >= start + count, timeoutMs);
}

// The files of the game's data directory as IndexedDB holds them: { name: Uint8Array as text }.
export function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        resolve({});
        return;
      }
      const out = {};
      const req = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      req.onerror = () => reject(req.error);
      req.onsuccess = () => {
        const cursor = req.result;
        if (!cursor) {
          db.close();
          resolve(out);
          return;
        }
        if (cursor.value.contents) out[cursor.key] = new TextDecoder().decode(cursor.value.contents);
        cursor.continue();
      };
    };
  }));
}

// Replaces one stored file's bytes in IndexedDB (the page must not be running the game).
export function damageStoredFile(page, key, text) {
  return page.evaluate((k, t) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('FILE_DATA', 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      const get = store.get(k);
      get.onsuccess = () => {
        const entry = get.result;
        entry.contents = new TextEncoder().encode(t);
        entry.timestamp = new Date(Date.now() + 1000);
        store.put(entry, k);
      };
      tx.oncomplete = () => { db.close(); resolve(true); };
      tx.onerror = () => reject(tx.error);
    };
  }), key, text);
}
