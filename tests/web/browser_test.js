// The web build's browser test: Debian's chromium, headless, opens the built page from a local server.
//
//   node tests/web/browser_test.js PAGE_DIR
//
// Cases (each prints "ok <name>" or "FAIL <name>: why"; the last line is "N passed, N failed"):
//   intro           the page starts, the portal stand-in is asked to init, and the intro's picture is on
//                   the canvas (screenshot pixels probed at design coordinates);
//   audio           the page's audio is suspended until the first click and runs after it;
//   music           once the audio runs, the intro's music track (streamed from its Ogg file as it plays)
//                   sounds without a break: the peak of every buffer the page's audio callback fills over
//                   a few seconds, read off SDL's audio node; and no sound failed to load or play;
//   stores-reload   the stores the game wrote reach IndexedDB; after a reload of the page the game finds
//                   them: a value the test put into a store before the reload is still there, and the game
//                   did not start over with an empty store;
//   bridge          on a page whose portal init throws, the game logs the failure, takes the load road
//                   and shows its intro all the same;
//   context-error   with the query flag "context3d_error" the display layer reports a failed GPU context:
//                   the error picture covers the window (pixels probed), a click beside its button does
//                   nothing and a click on its button "btn" calls the portal stand-in's navigate.game.
//   level           through the menus by touch at design coordinates to the first house's level grid
//                   (15 levels on the web), level 1 played with its recorded script
//                   (assets/scripts/AssetHouse_1_Level_1.txt) in real time, the complete screen; after a
//                   reload of the page the grid's level 1 shows its stars (pixels probed), level 2 does not.
// TB_WEB_SHOTS=DIR keeps every screenshot the test probes in DIR.
'use strict';
const fs = require('fs');
const path = require('path');
const {start} = require('./serve.js');
const {
  DESIGN_W, DESIGN_H, VIEW_W, VIEW_H, START_TIMEOUT_MS, INTRO_LOG, GRID_ITEM_SIZE,
  sleep, waitFor, canvasPicture, touchAt, swipeAt, launchBrowser, loggedPage, pressUntil, toGrid, gridItem,
} = require('./driver.js');

const pageDir = process.argv[2];
if (!pageDir || !fs.existsSync(path.join(pageDir, 'index.html'))) {
  console.error('usage: node browser_test.js PAGE_DIR (with index.html built by scripts/web)');
  process.exit(2);
}

const results = [];
function record(name, ok, why) {
  results.push({name, ok});
  console.log(ok ? `ok ${name}` : `FAIL ${name}: ${why}`);
}

// The intro as it stands when the gate has opened: points in design units and what they show.
const INTRO_PROBES = [
  {at: [660, 60], what: 'the orange skip button', test: ([r, g, b]) => r > 200 && g > 90 && g < 200 && b < 100},
  {at: [345, 1295], what: 'the green next button', test: ([r, g, b]) => g > r + 30 && g > b + 50},
  {at: [330, 1050], what: 'the black bomb', test: ([r, g, b]) => Math.max(r, g, b) < 90},
  {at: [384, 150], what: 'the blue sky', test: ([r, g, b]) => b > 180 && b > r + 15},
];
function introProblems(picture) {
  return INTRO_PROBES.filter((p) => !p.test(picture.at(...p.at)))
    .map((p) => `no ${p.what} at ${p.at} (${picture.at(...p.at)})`);
}

// A level's recorded script: [{tick, kind: 'tap'|'swipe', args}], as the level runner reads it.
function readScript(file) {
  const touches = [];
  for (const raw of fs.readFileSync(file, 'utf8').split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [tick, kind, ...rest] = line.split(/\s+/);
    touches.push({tick: Number(tick), kind, args: rest.map(Number)});
  }
  return touches;
}

// The pixels of a design-space box that are star gold (the grid item's stars).
function goldPixels(picture, x0, y0, x1, y1) {
  let n = 0;
  for (let y = y0; y < y1; y += 2) {
    for (let x = x0; x < x1; x += 2) {
      const [r, g, b] = picture.at(x, y);
      if (r > 220 && g > 160 && g < 235 && b < 90) ++n;
    }
  }
  return n;
}

// The grid items of levels 1 and 2 of a house.
const GRID_ITEM = [gridItem(1), gridItem(2)];

// How long the music case listens to the page's audio.
const MUSIC_SAMPLE_MS = 4000;

async function main() {
  const server = await start(pageDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const {browser, close} = await launchBrowser();
  const {page, log, logHas} = await loggedPage(browser);
  try {

    // --- intro --------------------------------------------------------------------------------------
    let introOk = false;
    try {
      await page.goto(url, {waitUntil: 'load'});
      await waitFor('the portal stand-in init', async () => logHas('page: TolvaniApi.init('), START_TIMEOUT_MS);
      await waitFor('the intro screen', async () => logHas(INTRO_LOG), START_TIMEOUT_MS);
      // The gate opens over the intro; give it its frames.
      let problems = [];
      await waitFor('the intro picture', async () => {
        problems = introProblems(await canvasPicture(page));
        return problems.length === 0;
      }, 30000).catch(() => {});
      const pic = await canvasPicture(page);
      if (pic.width < VIEW_W * 0.5) problems.push(`canvas only ${pic.width} px wide`);
      if (logHas('pageerror')) problems.push(log.filter((l) => l.startsWith('pageerror')).join('; '));
      introOk = problems.length === 0;
      record('intro', introOk, problems.join('; '));
    } catch (e) {
      record('intro', false, e.message);
    }

    // --- audio --------------------------------------------------------------------------------------
    // The page's audio waits for the first click; the click starts it.
    try {
      if (!introOk) throw new Error('the page did not start');
      const state = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
      const before = await state();
      const canvas = await (await page.$('#canvas')).boundingBox();
      // The sky above the slides: nothing to press there.
      await page.mouse.click(canvas.x + canvas.width / 2, canvas.y + canvas.height * (150 / DESIGN_H));
      await waitFor('the audio to start', async () => (await state()) === 'running', 10000).catch(() => {});
      const after = await state();
      const problems = [];
      if (before !== 'suspended') problems.push(`before the click the audio was ${before}`);
      if (after !== 'running') problems.push(`after the click the audio was ${after}`);
      record('audio', problems.length === 0, problems.join('; '));
    } catch (e) {
      record('audio', false, e.message);
    }

    // --- music --------------------------------------------------------------------------------------
    // The intro plays the menu music; effects are short, so only the music fills every buffer for seconds.
    try {
      if (!introOk) throw new Error('the page did not start');
      await page.evaluate(() => {
        const node = Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode;
        if (!node) throw new Error('SDL has no audio node');
        const fill = node.onaudioprocess;
        window.tbAudioPeaks = [];
        node.onaudioprocess = function (e) {
          fill.call(this, e);
          let peak = 0;
          for (let c = 0; c < e.outputBuffer.numberOfChannels; ++c) {
            for (const v of e.outputBuffer.getChannelData(c)) peak = Math.max(peak, Math.abs(v));
          }
          window.tbAudioPeaks.push(peak);
        };
      });
      await sleep(MUSIC_SAMPLE_MS);
      const peaks = await page.evaluate(() => window.tbAudioPeaks);
      const problems = [];
      // The page's buffers hold 1024 frames at 44.1 kHz or 48 kHz: about 43 a second.
      const expected = (MUSIC_SAMPLE_MS / 1000) * 40;
      if (peaks.length < expected / 2) problems.push(`only ${peaks.length} audio buffers in ${MUSIC_SAMPLE_MS} ms`);
      const quiet = peaks.filter((p) => p < 0.01).length;
      if (quiet > peaks.length * 0.05) problems.push(`${quiet} of ${peaks.length} audio buffers silent`);
      const failed = log.filter((l) => /Cannot (load|play) sound|Cannot play '|Sound is not loaded/.test(l));
      if (failed.length) problems.push(failed.join('; '));
      record('music', problems.length === 0, problems.join('; '));
    } catch (e) {
      record('music', false, e.message);
    }

    // --- stores-reload ------------------------------------------------------------------------------
    try {
      if (!introOk) throw new Error('the page did not start');
      // What the game wrote, as it reached IndexedDB.
      const before = await page.evaluate(() => {
        const out = {};
        for (const f of Module.FS.readdir('/trufflebash')) {
          if (f.endsWith('.json')) out[f] = Module.FS.readFile('/trufflebash/' + f, {encoding: 'utf8'});
        }
        return out;
      });
      const names = Object.keys(before);
      if (names.length === 0) throw new Error('the game wrote no store');
      // A marker put into the first store through the game's own flush path.
      const target = names.sort()[0];
      await page.evaluate((file) => new Promise((resolve, reject) => {
        const full = '/trufflebash/' + file;
        const data = JSON.parse(Module.FS.readFile(full, {encoding: 'utf8'}));
        data.browserTestMarker = 'kept across reloads';
        Module.FS.writeFile(full, JSON.stringify(data));
        Module.onStoresFlushed = (ok) => (ok ? resolve() : reject(new Error('flush failed')));
        Module.tbFlushStores();
      }), target);
      log.length = 0;
      await page.reload({waitUntil: 'load'});
      await waitFor('the intro after the reload', async () => logHas(INTRO_LOG), START_TIMEOUT_MS);
      const after = await page.evaluate(() => {
        const out = {};
        for (const f of Module.FS.readdir('/trufflebash')) {
          if (f.endsWith('.json')) out[f] = Module.FS.readFile('/trufflebash/' + f, {encoding: 'utf8'});
        }
        return out;
      });
      const problems = [];
      for (const f of names) {
        if (!(f in after)) problems.push(`${f} is gone`);
      }
      const kept = after[target] && JSON.parse(after[target]).browserTestMarker;
      if (kept !== 'kept across reloads') problems.push(`the marker in ${target} is gone (${after[target]})`);
      if (log.some((l) => l.includes('.corrupt-'))) problems.push('a store was kept aside as corrupt');
      record('stores-reload', problems.length === 0, problems.join('; '));
    } catch (e) {
      record('stores-reload', false, e.message);
    }

    // --- level --------------------------------------------------------------------------------------
    try {
      if (!introOk) throw new Error('the page did not start');
      const gridStars = async () => {
        const pic = await canvasPicture(page);
        return GRID_ITEM.map((m) => goldPixels(pic, m.x, m.y, m.x + GRID_ITEM_SIZE.w, m.y + GRID_ITEM_SIZE.h));
      };
      log.length = 0;
      await toGrid(page, logHas, 1);
      const before = await gridStars();
      // 15 levels offered: the 15th item is there (steel grey), the 16th's place shows the cream board.
      const grid = await canvasPicture(page);
      const steel = ([r, g, b]) => Math.abs(r - g) < 25 && Math.abs(g - b) < 30 && r > 90 && r < 200;
      const cream = ([r, g, b]) => r > 220 && g > 200 && b > 160;
      const offered = [];
      if (!steel(grid.at(562 + 20, 658 + 64))) offered.push(`no 15th level (${grid.at(582, 722)})`);
      if (!cream(grid.at(82 + 20, 784 + 64))) offered.push(`a 16th level (${grid.at(102, 848)})`);
      log.length = 0;
      // The level's first tick comes when the gate has opened over it.
      await pressUntil(page, logHas, GRID_ITEM[0].x + GRID_ITEM_SIZE.w / 2, GRID_ITEM[0].y + GRID_ITEM_SIZE.h / 2, 'level');
      const script = readScript(path.join(__dirname, '..', '..', 'assets', 'scripts', 'AssetHouse_1_Level_1.txt'));
      const start = Date.now();
      for (const t of script) {
        const due = start + (t.tick * 1000) / 60;
        if (due > Date.now()) await sleep(due - Date.now());
        if (t.kind === 'tap') await touchAt(page, t.args[0], t.args[1]);
        else await swipeAt(page, t.args[0], t.args[1], t.args[2], t.args[3], t.args[4] || 6);
      }
      const problems = [];
      await waitFor('the complete screen', async () => logHas('iniForm,complete'), 30000)
        .catch(() => problems.push(logHas('iniForm,lost') ? 'the level was lost' : 'the level was not won'));
      await sleep(2000);
      log.length = 0;
      await page.reload({waitUntil: 'load'});
      await waitFor('the intro after the reload', async () => logHas(INTRO_LOG), START_TIMEOUT_MS);
      await toGrid(page, logHas, 1);
      const after = await gridStars();
      if (!(after[0] > before[0] + 20)) problems.push(`level 1 shows no stars after the reload (gold ${before[0]} -> ${after[0]})`);
      if (Math.abs(after[1] - before[1]) > 10) problems.push(`level 2 changed (gold ${before[1]} -> ${after[1]})`);
      problems.push(...offered);
      record('level', problems.length === 0, problems.join('; '));
    } catch (e) {
      record('level', false, e.message);
    }

    // --- bridge -------------------------------------------------------------------------------------
    // A page whose portal init throws: the game logs it, takes the load road and starts all the same.
    try {
      const other = await browser.newPage();
      const otherLog = [];
      other.on('console', (m) => otherLog.push(m.text()));
      await other.evaluateOnNewDocument(() => {
        window.com = {tolvani: {TolvaniApi: {instance: {
          facebook: false,
          init() {
            throw new Error('the portal is down');
          },
        }}}};
      });
      await other.goto(url, {waitUntil: 'load'});
      const otherHas = (text) => otherLog.some((l) => l.includes(text));
      await waitFor('the intro without a portal', async () => otherHas(INTRO_LOG), START_TIMEOUT_MS);
      const problems = [];
      if (!otherHas('page bridge: com.tolvani.TolvaniApi.instance.init: the portal is down')) {
        problems.push('the throwing page function was not logged');
      }
      let shown = [];
      await waitFor('the intro picture', async () => {
        shown = introProblems(await canvasPicture(other));
        return shown.length === 0;
      }, 30000).catch(() => {});
      problems.push(...shown);
      record('bridge', problems.length === 0, problems.join('; '));
      await other.close();
    } catch (e) {
      record('bridge', false, e.message);
    }

    // --- context-error ------------------------------------------------------------------------------
    try {
      const other = await browser.newPage();
      const otherLog = [];
      other.on('console', (m) => otherLog.push(m.text()));
      other.on('pageerror', (e) => otherLog.push(`pageerror: ${e.message}`));
      const otherHas = (text) => otherLog.some((l) => l.includes(text));
      await other.goto(url + '?context3d_error', {waitUntil: 'load'});
      await waitFor('the error picture', async () => (await other.$('#asset-error [id="btn"]')) !== null,
                    START_TIMEOUT_MS);
      await other.waitForFunction(() => {
        const img = document.querySelector('#asset-error img');
        return img && img.complete && img.naturalWidth > 0;
      }, {timeout: 10000});
      const problems = [];
      const layer = await (await other.$('#asset-error')).boundingBox();
      if (Math.abs(layer.width - VIEW_W) > 1 || Math.abs(layer.height - VIEW_H) > 1) {
        problems.push(`the picture covers ${layer.width} x ${layer.height}, not the window`);
      }
      const pic = await canvasPicture(other, '#asset-error');
      const probes = [
        {at: [384, 1030], what: 'the green button', test: ([r, g, b]) => g > r + 30 && g > b + 50},
        {at: [300, 560], what: 'the dark screen', test: ([r, g, b]) => Math.max(r, g, b) < 110},
        {at: [130, 900], what: 'the cream board', test: ([r, g, b]) => r > 200 && g > 170 && b > 110 && b < 220},
      ];
      for (const p of probes) {
        if (!p.test(pic.at(...p.at))) problems.push(`no ${p.what} at ${p.at} (${pic.at(...p.at)})`);
      }
      const at = (x, y) => [layer.x + (x / DESIGN_W) * layer.width, layer.y + (y / DESIGN_H) * layer.height];
      // Beside the button, on the board's words: nothing.
      await other.mouse.click(...at(384, 830));
      await sleep(1000);
      if (otherHas('page: TolvaniApi.navigate.game(')) problems.push('a click beside the button navigated');
      await other.mouse.click(...at(384, 1024));
      await waitFor('navigate.game', async () => otherHas('page: TolvaniApi.navigate.game('), 10000)
        .catch(() => problems.push('the button did not call navigate.game'));
      if (otherHas('pageerror')) problems.push(otherLog.filter((l) => l.startsWith('pageerror')).join('; '));
      record('context-error', problems.length === 0, problems.join('; '));
      if (problems.length) log.push(...otherLog.slice(-30));
      await other.close();
    } catch (e) {
      record('context-error', false, e.message);
    }
  } finally {
    await close();
    server.close();
  }
  const failed = results.filter((r) => !r.ok).length;
  if (failed) {
    console.log('--- page log (last 60 lines) ---');
    for (const l of log.slice(-60)) console.log(l);
  }
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(`browser test: ${e.stack || e}`);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
