// The web build against the desktop one:
//
//   node bench/bench_web.js PAGE_DIR [BENCH_FRAME]
//
// 1. the page's download, module (index.js, index.wasm) and data (index.data), each gzip-compressed;
// 2. the frame time of the largest level the web build offers (levels 1 to 15 of each house, the one with
//    the most elements in data/layouts/levels.json): the page played untouched in headless chromium (the
//    time the browser spends in each animation-frame callback, that is the game's whole frame), against
//    BENCH_FRAME (the desktop's bench_frame, of the release build for a fair figure) playing the same level
//    in a window without vertical sync, under xvfb-run when there is no display. Prints both and the ratio.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const {start} = require('../tests/web/serve.js');
const web = require('../tests/web/driver.js');

const OFFERED = 15;
const SAMPLE_MS = 10000;

function mb(bytes) {
  return (bytes / (1024 * 1024)).toFixed(2) + ' MiB';
}

function gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
}

// The house and level (from 1) of the offered level with the most elements.
function largestOffered() {
  const table = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'assets', 'data', 'layouts', 'levels.json'), 'utf8'));
  let best = null;
  for (const [key, root] of Object.entries(table)) {
    const m = /^AssetHouse_(\d+)_Level_(\d+)$/.exec(key);
    if (!m || Number(m[2]) > OFFERED) continue;
    const n = root.ch.length;
    if (!best || n > best.elements) best = {key, house: Number(m[1]), level: Number(m[2]), elements: n};
  }
  return best;
}

async function webFrame(pageDir, level) {
  const server = await start(pageDir, 0);
  const {browser, close} = await web.launchBrowser();
  try {
    const {page, logHas} = await web.loggedPage(browser);
    // Every animation-frame callback timed, from the page's first script on.
    await page.evaluateOnNewDocument(() => {
      const frames = (window.tbFrameTimes = []);
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => raf((t) => {
        const begun = performance.now();
        try {
          callback(t);
        } finally {
          if (window.tbTiming) frames.push(performance.now() - begun);
        }
      });
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html`, {waitUntil: 'load'});
    await web.waitFor('the intro', async () => logHas(web.INTRO_LOG), web.START_TIMEOUT_MS);
    await web.toGrid(page, logHas, level.house);
    const item = web.gridItem(level.level);
    await web.pressUntil(page, logHas, item.x + web.GRID_ITEM_SIZE.w / 2, item.y + web.GRID_ITEM_SIZE.h / 2, 'level');
    await page.evaluate(() => (window.tbTiming = true));
    await web.sleep(SAMPLE_MS);
    const times = await page.evaluate(() => window.tbFrameTimes);
    if (times.length === 0) throw new Error('no frame was timed');
    return times.reduce((a, b) => a + b, 0) / times.length;
  } finally {
    await close();
    server.close();
  }
}

function desktopFrame(benchFrame, key) {
  const env = {...process.env, SDL_AUDIODRIVER: 'dummy', ASAN_OPTIONS: 'detect_leaks=0'};
  const command = process.env.DISPLAY ? [benchFrame, key] : ['xvfb-run', '-a', 'env', 'SDL_VIDEODRIVER=x11', benchFrame, key];
  if (process.env.DISPLAY) delete env.SDL_VIDEODRIVER;
  const out = execFileSync(command[0], command.slice(1), {env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit']});
  const m = /desktop frame: ([0-9.]+) ms/.exec(out);
  if (!m) throw new Error(`bench_frame said: ${out}`);
  return Number(m[1]);
}

async function main() {
  const [pageDir, benchFrame] = process.argv.slice(2);
  if (!pageDir || !fs.existsSync(path.join(pageDir, 'index.html'))) {
    console.error('usage: node bench/bench_web.js PAGE_DIR [BENCH_FRAME] (PAGE_DIR built by scripts/web)');
    process.exit(2);
  }
  const module = ['index.js', 'index.wasm'].map((f) => path.join(pageDir, f));
  const data = path.join(pageDir, 'index.data');
  const moduleBytes = module.reduce((n, f) => n + gzipped(f), 0);
  const dataBytes = gzipped(data);
  console.log(`download (gzip): module ${mb(moduleBytes)} + data ${mb(dataBytes)} = ${mb(moduleBytes + dataBytes)}`);

  const level = largestOffered();
  if (!level) throw new Error('the level table offers no level to the web');
  const webMs = await webFrame(pageDir, level);
  console.log(`web frame: ${webMs.toFixed(3)} ms (${level.key}, ${level.elements} elements)`);
  if (!benchFrame) {
    console.log('no desktop figure: give the desktop bench_frame as the second argument');
    return;
  }
  const desktopMs = desktopFrame(benchFrame, level.key);
  console.log(`desktop frame: ${desktopMs.toFixed(3)} ms`);
  console.log(`web / desktop: ${(webMs / desktopMs).toFixed(2)}`);
}

main().catch((e) => {
  console.error(`bench_web: ${e.stack || e}`);
  process.exit(1);
});
