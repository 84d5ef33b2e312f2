// The web build beside the desktop build, in one run, interleaved: start to first frame, frame
// times of the main menu and level 1 at 1280x720 (headless Chromium on SwiftShader against the
// desktop program under Xvfb on llvmpipe), and the download's size gzipped. Prints a markdown
// table for docs/performance.md. Run through scripts/web-bench.
import { execFile } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';

import { serve } from '../../web/serve.mjs';
import { frames, launch, newProfile, openGame, removeProfile, waitFor, waitForScene, waitFrames } from '../../tests/web/browser.mjs';

const run = promisify(execFile);
const site = process.env.DRIVETIME_WEB_SITE;
const native = process.env.DRIVETIME_NATIVE;
const nativeBench = process.env.DRIVETIME_NATIVE_BENCH;
const rounds = Number(process.env.ROUNDS || 3);
// START_ONLY=1: only the start-up figures.
const startOnly = process.env.START_ONLY === '1';
const view = { width: 1280, height: 720, deviceScaleFactor: 1 };
const xvfb = ['-a', '-s', '-screen 0 1280x720x24'];

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];
const fmt = (x) => (x < 0 ? 'n/a' : x.toFixed(1));

async function nativeFirstFrame() {
  const dataDir = newProfile();
  const { stderr } = await run('xvfb-run', [...xvfb, native, '--frames', '5', '--data-dir', dataDir])
    .finally(() => removeProfile(dataDir));
  const m = /First frame drawn (\d+) ms after start \((\d+) ms in the window\)/.exec(stderr);
  if (!m) throw new Error(`no first-frame line from the desktop build:\n${stderr}`);
  return { total: Number(m[1]), window: Number(m[2]) };
}

// The steps of the page's start, from its timeline (web/loader.js): when each ended, ms from the
// page's start. The saved data is read from IndexedDB beside the download; its step is what the
// program still waited for it.
const steps = [
  ['the page and its loader', /^loader started$/],
  ['the WebGL 2 check (on the game\'s canvas)', /^WebGL 2 checked$/],
  ['the Web Lock (asked for before the check)', /^lock taken$/],
  ['program and data downloaded, wasm compiled', /^program and data ready$/],
  ['saved data in place', /^saved data in place$/],
  ['main() to the GL context', /\[info\] OpenGL: /],
  ['to the first frame', /First frame drawn/],
];
// The first frame by the game's own figure, as on the desktop: "First frame drawn N ms after
// start", counted from the page's start there (the desktop's from the process start).
async function startTimeline(page) {
  await waitFor('the first frame', () => page.evaluate(() => window.drivetimeFirstFrameAt), 120000);
  const timeline = await page.evaluate(() => window.drivetimeTimeline);
  const at = steps.map(([, pattern]) => timeline.find(([, what]) => pattern.test(what))?.[0] ?? -1);
  return { total: await page.evaluate(() => window.drivetimeFirstFrameAt), at };
}

// Three starts of the page: "fresh" is the first page of a browser just started (its GPU process
// starts with the page's WebGL check); "cold" a first visit in a browser already running, in a new
// browser context (nothing cached, no service worker); "warm" the same page opened again in that
// context (served by the service worker).
async function webFirstFrame(url) {
  const profile = newProfile();
  const browser = await launch(profile);
  try {
    const first = await openGame(browser, url, view);
    const fresh = await startTimeline(first.page);
    await first.page.close();
    const context = await browser.createBrowserContext();
    const second = await openGame(context, url, view);
    const cold = await startTimeline(second.page);
    await waitForScene(second.page, 'MainMenu');
    await second.page.evaluate(() => navigator.serviceWorker.ready);
    await second.page.close();
    const third = await openGame(context, url, view);
    const warm = await startTimeline(third.page);
    await context.close();
    return { fresh, cold, warm };
  } finally {
    await browser.close();
    removeProfile(profile);
  }
}

async function nativeFrames() {
  const { stdout } = await run('xvfb-run', [...xvfb, nativeBench, '--benchmark_filter=^BM_WindowFrames/(MainMenu|Gameplay)/',
    '--benchmark_format=json'], { maxBuffer: 16 << 20 });
  const out = {};
  for (const b of JSON.parse(stdout).benchmarks) out[b.name.split('/')[1]] = { p50: b.median_ms, p95: b.p95_ms };
  return out;
}

// The step times the page records (the same span as the desktop bench: input to the frame's end)
// and the interval between frames (what the player sees), over 300 frames after 30.
async function webFrames(url, sceneName) {
  const profile = newProfile();
  const browser = await launch(profile);
  try {
    const { page } = await openGame(browser, url, view);
    await waitForScene(page, sceneName);
    await waitFrames(page, 30);
    await page.evaluate(() => Module.ccall('drivetime_web_step_ms', 'number', ['number'], [-1]));
    const f0 = await frames(page);
    const t0 = Date.now();
    await waitFrames(page, 300, 300000);
    const interval = (Date.now() - t0) / ((await frames(page)) - f0);
    const q = (x) => page.evaluate((v) => Module.ccall('drivetime_web_step_ms', 'number', ['number'], [v]), x);
    return { p50: await q(0.5), p95: await q(0.95), interval };
  } finally {
    await browser.close();
    removeProfile(profile);
  }
}

const { server, url } = await serve(site);
try {
  const load = [loadavg()[0]];
  const ff = { native: [], fresh: [], cold: [], warm: [] };
  const fr = { nativeMenu: [], nativeLevel: [], webMenu: [], webLevel: [], webMenuInterval: [], webLevelInterval: [] };
  for (let i = 0; i < rounds; i += 1) {
    ff.native.push(await nativeFirstFrame());
    const w = await webFirstFrame(url);
    for (const k of ['fresh', 'cold', 'warm']) ff[k].push(w[k]);
    if (!startOnly) {
      const n = await nativeFrames();
      fr.nativeMenu.push(n.MainMenu);
      fr.nativeLevel.push(n.Gameplay);
      const menu = await webFrames(url, 'MainMenu');
      fr.webMenu.push(menu);
      const level = await webFrames(`${url}?scene=Gameplay`, 'Gameplay');
      fr.webLevel.push(level);
    }
    load.push(loadavg()[0]);
  }
  const sizes = {};
  for (const f of ['drivetime.wasm', 'drivetime.js', 'drivetime.data', 'index.html', 'sw.js']) {
    const bytes = readFileSync(join(site, f));
    sizes[f] = { raw: bytes.length, gz: gzipSync(bytes, { level: 9 }).length };
  }
  const total = Object.values(sizes).reduce((a, s) => a + s.gz, 0);
  const p = (list, key) => median(list.map((x) => x[key]));
  console.log(`Machine load (1-minute average) during the run: ${load.map((l) => l.toFixed(0)).join(' → ')}; ${rounds} rounds, medians.\n`);
  console.log('| measure | desktop (llvmpipe, Xvfb) | web (Chromium, SwiftShader) | web / desktop |');
  console.log('|---|---|---|---|');
  const nf = median(ff.native.map((x) => x.total));
  const ratio = (k) => (median(ff[k].map((x) => x.total)) / nf).toFixed(2);
  const ffMs = (k) => fmt(median(ff[k].map((x) => x.total)));
  console.log(`| start to first frame, ms | ${nf} | ${ffMs('cold')} cold, ${ffMs('warm')} warm, ${ffMs('fresh')} in a just-started browser | ${ratio('cold')} cold, ${ratio('warm')} warm, ${ratio('fresh')} just started |`);
  for (const [name, n, w] of startOnly ? [] : [['main menu', fr.nativeMenu, fr.webMenu], ['level 1', fr.nativeLevel, fr.webLevel]]) {
    console.log(`| ${name} frame step, median / p95 ms | ${fmt(p(n, 'p50'))} / ${fmt(p(n, 'p95'))} | ${fmt(p(w, 'p50'))} / ${fmt(p(w, 'p95'))} (between frames ${fmt(p(w, 'interval'))}) | ${(p(w, 'p50') / p(n, 'p50')).toFixed(2)} |`);
  }
  console.log('\nWhere the start goes (medians, ms spent in each step):\n');
  console.log('| step | web cold | web warm | web, just-started browser |\n|---|---|---|---|');
  const spent = (k, i) => median(ff[k].map((x) => (x.at[i] < 0 || (i > 0 && x.at[i - 1] < 0) ? -1 : x.at[i] - (i > 0 ? x.at[i - 1] : 0))));
  steps.forEach(([name], i) => {
    console.log(`| ${name} | ${fmt(spent('cold', i))} | ${fmt(spent('warm', i))} | ${fmt(spent('fresh', i))} |`);
  });
  const nw = median(ff.native.map((x) => x.window));
  console.log(`\nThe desktop's ${nf} ms: ${nf - nw} before the window run (process start, reading the scene), ${nw} in it (window, GL context, first frame).`);
  console.log('\n| file | bytes | gzipped |\n|---|---|---|');
  for (const [f, s] of Object.entries(sizes)) console.log(`| ${f} | ${s.raw} | ${s.gz} |`);
  console.log(`| **download** | | **${total} (${(total / 1048576).toFixed(2)} MB)** |`);
} finally {
  server.close();
}
