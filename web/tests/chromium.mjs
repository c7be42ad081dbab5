// What the page's tests in a real browser share: the built site served by the page's own
// server (web/serve.py: precompressed, as scripts/web serves it) on a port of the system's
// choosing, Debian's chromium headless driven by playwright-core (no browser of its own), a
// page that fails its test on any console error, and taps and clicks as real input events
// through the DevTools protocol.
import { spawn } from 'node:child_process';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const site = process.env.KESTRAVA_SITE ?? join(root, 'build-web/site');

// Serves the site (or the one in `directory`) on `port` (0: one the system picks); `base` is
// its address. stop() ends the server and waits for it to go.
export async function serveSite({ port = 0, directory = site } = {}) {
  const server = spawn('python3', ['-u', join(root, 'web/serve.py'), '--port', String(port), directory], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const base = await new Promise((resolvePort, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = /port (\d+)/.exec(text);
      if (m) resolvePort(`http://127.0.0.1:${m[1]}/`);
    });
    server.on('exit', (code) => reject(new Error(`the site's server stopped (${code})`)));
  });
  const stop = () =>
    new Promise((done) => {
      if (server.exitCode !== null) return done();
      server.once('exit', done);
      server.kill();
    });
  return { base, port: Number(new URL(base).port), stop };
}

const launchOptions = () => ({
  executablePath: process.env.KESTRAVA_CHROMIUM ?? '/usr/bin/chromium',
  args: [
      '--no-sandbox',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-gpu',
    '--disable-quic',
    '--autoplay-policy=no-user-gesture-required',
  ],
});

export const launchChromium = () => chromium.launch(launchOptions());

// A page in a browser profile of its own in `profileDir` (not an incognito context, where
// nothing can be installed), for the installability check; closing its context ends it.
export async function openInProfile(profileDir, url, options = {}) {
  const context = await chromium.launchPersistentContext(profileDir, { ...launchOptions(), ...options });
  const page = context.pages()[0] ?? (await context.newPage());
  page.problems = [];
  page.on('console', (m) => m.type() === 'error' && page.problems.push(m.text()));
  page.on('pageerror', (e) => page.problems.push(String(e)));
  await page.goto(url);
  await page.waitForSelector('body[data-ready="yes"]');
  return page;
}

// The screens the pages are tried on: a phone (touch, three device pixels to the pixel) and a
// desktop window of a 1080p screen less the browser's bars.
export const PROFILES = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  desktop: { viewport: { width: 1920, height: 960 }, deviceScaleFactor: 1 },
};

// A fresh page in a context of its own that gathers console errors and uncaught exceptions in
// page.problems; `ready` waits until the page has loaded its engine.
export async function openPage(browser, url, options = {}, { ready = true } = {}) {
  const context = await browser.newContext({ acceptDownloads: true, ...options });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => m.type() === 'error' && problems.push(m.text()));
  page.on('pageerror', (e) => problems.push(String(e)));
  page.problems = problems;
  const started = Date.now();
  await page.goto(url);
  if (ready) await page.waitForSelector('body[data-ready="yes"]');
  page.loadMs = Date.now() - started;
  return page;
}

// A tap (touch start and end) or a click (mouse press and release) at the middle of an
// element, as the DevTools protocol's input events: what a finger or a mouse would do there.
export async function press(page, selector, { touch = false } = {}) {
  const box = await page.locator(selector).boundingBox();
  if (!box) throw new Error(`${selector} is not on the screen`);
  await pressAt(page, box.x + box.width / 2, box.y + box.height / 2, { touch });
}

export async function pressAt(page, x, y, { touch = false } = {}) {
  const cdp = await cdpOf(page);
  if (touch) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  } else {
    await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
    await cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
  }
}

// A drag from one point to another in steps: a finger moving, or the mouse with its button down.
export async function drag(page, from, to, { touch = false, steps = 8 } = {}) {
  const cdp = await cdpOf(page);
  const at = (i) => ({ x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
  if (touch) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(0)] });
    for (let i = 1; i <= steps; ++i) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at(i)] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  } else {
    await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...at(0) });
    await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...at(0), button: 'left', clickCount: 1 });
    for (let i = 1; i <= steps; ++i)
      await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...at(i), button: 'left', buttons: 1 });
    await cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at(steps), button: 'left', clickCount: 1 });
  }
}

export async function cdpOf(page) {
  page.cdp ??= await page.context().newCDPSession(page);
  return page.cdp;
}
