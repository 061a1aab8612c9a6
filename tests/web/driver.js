// What the web build's browser test and its benchmark share: the headless browser (Debian's chromium
// through puppeteer-core), the canvas as a picture probed in design units, and touches at design points.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');

let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (e) {
  console.error('web driver: puppeteer-core is missing (scripts/setup installs it in tests/web)');
  process.exit(1);
}

const DESIGN_W = 768;
const DESIGN_H = 1364;
// The viewport keeps the design's aspect, so design coordinates map linearly onto the canvas.
const VIEW_W = 432;
const VIEW_H = 768;
const START_TIMEOUT_MS = 120000;

const chromium = process.env.TB_CHROMIUM || '/usr/bin/chromium';

function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// Waits until `test()` is true, polling; throws with `what` after `ms`.
async function waitFor(what, test, ms) {
  const until = Date.now() + ms;
  for (;;) {
    if (await test()) return;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(250);
  }
}

// The canvas (or another element) as the person sees it, decoded by the browser:
// {width, height, at(x, y) -> [r, g, b]} with x, y in design units.
async function canvasPicture(page, selector = '#canvas') {
  const canvas = await page.$(selector);
  const box = await canvas.boundingBox();
  const png = await page.screenshot({clip: box, encoding: 'base64'});
  if (process.env.TB_WEB_SHOTS) fs.writeFileSync(path.join(process.env.TB_WEB_SHOTS, `shot-${Date.now()}.png`), Buffer.from(png, 'base64'));
  const pixels = await page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    return {width: img.width, height: img.height, data: Array.from(ctx.getImageData(0, 0, img.width, img.height).data)};
  }, png);
  return {
    width: pixels.width,
    height: pixels.height,
    at(x, y) {
      const px = Math.min(pixels.width - 1, Math.max(0, Math.round((x / DESIGN_W) * pixels.width)));
      const py = Math.min(pixels.height - 1, Math.max(0, Math.round((y / DESIGN_H) * pixels.height)));
      const i = (py * pixels.width + px) * 4;
      return [pixels.data[i], pixels.data[i + 1], pixels.data[i + 2]];
    },
  };
}

// A touch at a point of the design space.
async function touchAt(page, x, y) {
  const box = await (await page.$('#canvas')).boundingBox();
  await page.mouse.click(box.x + (x / DESIGN_W) * box.width, box.y + (y / DESIGN_H) * box.height);
}

// A swipe between two points of the design space, in `steps` moves a frame apart.
async function swipeAt(page, x1, y1, x2, y2, steps) {
  const box = await (await page.$('#canvas')).boundingBox();
  const at = (x, y) => [box.x + (x / DESIGN_W) * box.width, box.y + (y / DESIGN_H) * box.height];
  await page.mouse.move(...at(x1, y1));
  await page.mouse.down();
  for (let i = 1; i <= steps; ++i) {
    await page.mouse.move(...at(x1 + ((x2 - x1) * i) / steps, y1 + ((y2 - y1) * i) / steps));
    await sleep(1000 / 60);
  }
  await page.mouse.up();
}

// Headless chromium with a fresh profile, the viewport of the design's aspect. `close()` ends both.
async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'trufflebash-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
    `--window-size=${VIEW_W},${VIEW_H}`,
    // As browsers are for a person: audio waits for the first click.
    '--autoplay-policy=document-user-activation-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromium,
    ignoreDefaultArgs: true,
    args,
    pipe: true,
    defaultViewport: {width: VIEW_W, height: VIEW_H},
  });
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}

// A page whose console lines are kept: {page, log, logHas(text)}.
async function loggedPage(browser) {
  const page = await browser.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push(`pageerror: ${e.message}`));
  return {page, log, logHas: (text) => log.some((l) => l.includes(text))};
}

// Touches a point until the screen it leads to opens (the form manager logs "iniForm,<name>"; a touch
// while a gate runs is not taken), then lets that screen's gate open.
async function pressUntil(page, logHas, x, y, name) {
  await waitFor(`the ${name} screen`, async () => {
    if (logHas(`iniForm,${name}`)) return true;
    await touchAt(page, x, y);
    await sleep(1500);
    return logHas(`iniForm,${name}`);
  }, 30000);
  await sleep(1500);
}

// The farm cards of the mode selection, one a house, in design units.
const HOUSE_CARDS = [[384, 488], [384, 748], [384, 1008]];

// From the intro to the level grid of a house (1 to 3).
async function toGrid(page, logHas, house) {
  await sleep(1500);
  await pressUntil(page, logHas, 384, 1298, 'main_menu');  // next_btn
  await pressUntil(page, logHas, 384, 548, 'select_type');  // play_btn
  await pressUntil(page, logHas, ...HOUSE_CARDS[house - 1], `select_level_${house}`);
}

// The grid items: level n (from 1) at marker n-1, five a row, in design units.
const GRID_ITEM_SIZE = {w: 124, h: 128};
function gridItem(level) {
  const i = level - 1;
  return {x: 82 + 120 * (i % 5), y: 406 + 126 * Math.floor(i / 5)};
}

// The form manager's line when the intro screen opens.
const INTRO_LOG = 'iniForm,intro';

module.exports = {
  DESIGN_W, DESIGN_H, VIEW_W, VIEW_H, START_TIMEOUT_MS, INTRO_LOG, GRID_ITEM_SIZE,
  sleep, waitFor, canvasPicture, touchAt, swipeAt, launchBrowser, loggedPage, pressUntil, toGrid, gridItem,
};
