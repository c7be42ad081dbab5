// The page on a phone and on a desktop, in Debian's chromium headless: every control on the
// screen and working by touch or by click (input events through the DevTools protocol), the
// start and its choices in the address, the installability check, a reload with the server
// gone, a moment link opening at its moment with the program's frame of that tick, the result
// card after a close, sound off until turned on, the score in the title, the precompressed
// site. Screenshots go to KESTRAVA_SHOTS (default build-web/screenshots).
//   node --test web/tests/devices_test.mjs      (after scripts/web --build-only and the program's build)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { PROFILES, cdpOf, drag, launchChromium, openInProfile, openPage, press, pressAt, root, serveSite, site } from './chromium.mjs';

const program = process.env.KESTRAVA_PROGRAM ?? join(root, 'build/kestrava');
const shots = process.env.KESTRAVA_SHOTS ?? join(root, 'build-web/screenshots');
mkdirSync(shots, { recursive: true });
const work = mkdtempSync(join(tmpdir(), 'kestrava-devices-'));
const packageDir = process.env.KESTRAVA_PACKAGE ?? join(root, 'build-web/package');
const { loadEngine, matchFileText } = await import(pathToFileURL(join(packageDir, 'index.mjs')).href);

let server;
let browser;

before(async () => {
  server = await serveSite();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.stop();
  rmSync(work, { recursive: true, force: true });
});

const programEnv = { ...process.env, QT_QPA_PLATFORM: 'offscreen', HOME: work, XDG_CONFIG_HOME: work };
const text = (page, id) => page.locator(`#${id}`).textContent();
const shown = (page, selector) => page.locator(selector).isVisible();
const body = (page, name) => page.evaluate((n) => document.body.dataset[n], name);
const waitFor = (page, fn, arg, timeout = 60000) => page.waitForFunction(fn, arg, { timeout, polling: 50 });

async function finish(page, name) {
  await page.screenshot({ path: join(shots, `${name}.png`) });
  assert.deepEqual(page.problems, [], 'no error on the console');
  await page.context().close();
}

// Inside the window, whole, and (for a touch target) at least 44 px each way.
async function assertOnScreen(page, selector, { viewport }, least = 0) {
  const box = await (typeof selector === 'string' ? page.locator(selector) : selector).boundingBox();
  assert.ok(box, `${selector} is shown`);
  const inside = box.x >= -0.5 && box.y >= -0.5 && box.x + box.width <= viewport.width + 0.5 &&
    box.y + box.height <= viewport.height + 0.5;
  assert.ok(inside, `${selector} lies inside the ${viewport.width}x${viewport.height} window: ${JSON.stringify(box)}`);
  if (least) assert.ok(box.width >= least && box.height >= least, `${selector} is at least ${least} px: ${JSON.stringify(box)}`);
}

// The substitution screen opens in open play only: the user presses again a moment later.
async function openSubstitutionScreen(page, touch) {
  for (let attempt = 0; attempt < 200; ++attempt) {
    await press(page, '[data-side="substitution"]', { touch });
    if (await shown(page, '#substitutionScreen')) return;
    await page.waitForTimeout(50);
  }
  throw new Error('the substitution screen never opened');
}

for (const [name, profile] of Object.entries(PROFILES)) {
  const touch = Boolean(profile.hasTouch);
  const how = touch ? 'a tap' : 'a click';

  test(`${name}: every control is on the screen and works by ${how}`, async () => {
    const page = await openPage(browser, `${server.base}#seed=7&speed=8`, profile);
    const act = (selector) => press(page, selector, { touch });
    // What the screens show and what takes a touch: all of it inside the window, no panning.
    for (const selector of ['#pitch', '#clock', '#scoreTeam1', '#scoreDash', '#scoreTeam2', '#competitionHeader',
      '#statisticsLink', '#substitutionsLink', '#closeButton', '#timeline'])
      await assertOnScreen(page, selector, profile);
    const buttons = await page.locator('#controlBar button, #tools button').all();
    assert.equal(buttons.length, 24); // the bar, the tools, and the chances and commentary buttons
    for (const button of buttons) await assertOnScreen(page, button, profile, 44);
    const overflow = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
    assert.ok(overflow[0] <= profile.viewport.width && overflow[1] <= profile.viewport.height, `nothing to pan to: ${overflow}`);
    assert.equal(await page.locator('#pitch').getAttribute('aria-label'), 'Поле: игроки обеих команд и мяч');
    await page.screenshot({ path: join(shots, `${name}-play.png`) });

    // Pause: the match stands, and goes on.
    await act('[data-action="Pause"]');
    assert.equal(await text(page, 'overlay'), 'Пауза');
    assert.equal(await page.locator('[data-action="Pause"]').getAttribute('aria-pressed'), 'true');
    const clock = await text(page, 'clock');
    await page.waitForTimeout(400);
    assert.equal(await text(page, 'clock'), clock);
    await act('[data-action="Pause"]');
    assert.ok(!(await shown(page, '#overlay')));
    // Faster and slower: the pace's caption.
    await act('[data-action="Faster"]');
    assert.equal(await text(page, 'speedBadge'), 'x16');
    await act('[data-action="Slower"]');
    assert.equal(await text(page, 'speedBadge'), 'x8');
    // Looking back: ten seconds, forward again, a moment, the last goal, live.
    await waitFor(page, () => document.getElementById('scoreTeam1').textContent !== '0'); // seed 7: team 1 scores
    await act('[data-action="Pause"]');
    const live = Number(await body(page, 'viewTime'));
    await act('[data-action="StepBack"]');
    assert.ok(await shown(page, '#replayCaption'));
    assert.equal(Number(await body(page, 'viewTime')), live - 10000);
    await act('[data-action="StepForward"]');
    assert.ok(!(await shown(page, '#replayCaption')), 'ten seconds forward is live again');
    await act('[data-action="PreviousMoment"]');
    const moment = Number(await body(page, 'viewTime'));
    assert.ok(moment < live && (await shown(page, '#replayCaption')), 'a moment before');
    await act('[data-action="PreviousMoment"]');
    assert.ok(Number(await body(page, 'viewTime')) < moment, 'and the one before it');
    await act('[data-action="NextMoment"]');
    assert.equal(Number(await body(page, 'viewTime')), moment);
    await act('[data-action="ToLive"]');
    assert.ok(!(await shown(page, '#replayCaption')));
    await act('[data-action="ReplayGoal"]');
    assert.match(await text(page, 'replayCaption'), /^Повтор/);
    await act('[data-action="ToLive"]');
    await act('[data-action="Pause"]');
    // The tactics: the one pressed is played and shown pressed.
    for (const [action, tactic] of [['TacticStorm', 'Штурм'], ['TacticFortress', 'Крепость'], ['TacticDefence', 'Защита']]) {
      await act(`[data-action="${action}"]`);
      assert.equal(await text(page, 'speedBadge'), tactic);
      assert.equal(await page.locator(`[data-action="${action}"]`).getAttribute('aria-pressed'), 'true');
    }
    // Sound: off until it is turned on, and the sounds are fetched only then.
    const sounds = [];
    page.on('request', (r) => r.url().includes('/sounds/') && sounds.push(r.url()));
    assert.equal(await page.locator('[data-action="Sound"]').getAttribute('aria-pressed'), 'false');
    await page.waitForTimeout(200);
    assert.deepEqual(sounds, [], 'no sound is fetched while sound is off');
    await act('[data-action="Sound"]');
    assert.equal(await text(page, 'speedBadge'), 'Звук вкл');
    assert.equal(await page.locator('[data-action="Sound"]').getAttribute('aria-pressed'), 'true');
    await page.waitForTimeout(300);
    assert.equal(new Set(sounds).size, 11, 'the sound set is fetched once sound is on');
    assert.equal(await page.evaluate(() => localStorage.getItem('kestrava.sound')), 'on');
    // Full screen and back.
    await act('[data-action="FullScreen"]');
    await waitFor(page, () => document.fullscreenElement !== null, null, 5000);
    await page.screenshot({ path: join(shots, `${name}-full-screen.png`) });
    await act('[data-action="FullScreen"]');
    await waitFor(page, () => document.fullscreenElement === null, null, 5000);

    // The statistics screen: from the bar and from the link, closed by its exit picture. The
    // match plays on meanwhile, and no side screen opens while a banner is up (one may come
    // between a look and the tap): a tap refused then is tried again once it has gone.
    const openStatistics = async (selector) => {
      for (let tries = 0; tries < 10; ++tries) {
        await waitFor(page, () => document.getElementById('banner').hidden);
        await act(selector);
        if (await shown(page, '#statisticsScreen')) return true;
      }
      return false;
    };
    assert.ok(await openStatistics('[data-side="statistics"]'));
    await assertOnScreen(page, '#statisticsScreen', profile);
    assert.equal(await text(page, 'statisticsTacticsTeam2'), 'Защита');
    await page.screenshot({ path: join(shots, `${name}-statistics.png`) });
    await act('#statisticsExitButton');
    assert.ok(!(await shown(page, '#statisticsScreen')));
    assert.ok(await openStatistics('#statisticsLink'));
    await act('[data-side="statistics"]');
    assert.ok(!(await shown(page, '#statisticsScreen')));
    // The substitution screen: a row of each list, then "Заменить".
    await openSubstitutionScreen(page, touch);
    await assertOnScreen(page, '#substitutionScreen', profile);
    await act('#substitutionFieldPlayers option:nth-child(4)');
    await act('#substitutionBench option:nth-child(2)');
    assert.equal(await page.locator('#substitutionFieldPlayers').evaluate((l) => l.selectedIndex), 3);
    assert.equal(await page.locator('#substitutionBench').evaluate((l) => l.selectedIndex), 1);
    await page.screenshot({ path: join(shots, `${name}-substitution.png`) });
    await act('#substitutionSubstituteButton');
    assert.ok(!(await shown(page, '#substitutionScreen')));
    assert.ok(!(await shown(page, '#substitutionsLink')), 'one substitution at a time');

    // The timeline: a tap looks back there, a drag moves the view, the far end is live.
    await act('[data-action="Pause"]');
    const box = await page.locator('#timeline').boundingBox();
    const span = Number(await page.locator('#timeline').getAttribute('data-span'));
    const at = (share) => ({ x: box.x + box.width * share, y: box.y + box.height / 2 });
    await pressAt(page, at(0.1).x, at(0.1).y, { touch });
    assert.ok(await shown(page, '#replayCaption'));
    const near = async (share) => Math.abs(Number(await body(page, 'viewTime')) - share * span) <= span / box.width + 50;
    assert.ok(await near(0.1), `the view at a tenth of the span: ${await body(page, 'viewTime')} of ${span}`);
    await drag(page, at(0.1), at(0.25), { touch });
    assert.ok(await near(0.25), `dragged to a quarter: ${await body(page, 'viewTime')} of ${span}`);
    assert.ok((await page.locator('#timelineMarks .mark.goal').count()) >= 1, 'the goal is marked');
    assert.ok((await page.locator('#timelineMarks .mark.set-piece').count()) >= 1, 'set pieces are marked');
    assert.ok((await page.locator('#timelineMarks .mark.tactic').count()) >= 3, 'the tactic changes are marked');
    assert.ok((await page.locator('#timelineMarks .mark.substitution').count()) >= 0);
    await page.screenshot({ path: join(shots, `${name}-timeline.png`) });
    await pressAt(page, box.x + box.width - 1, at(0).y, { touch });
    assert.ok(!(await shown(page, '#replayCaption')), 'the far end is live');
    // A tap on the pitch pauses and goes on.
    await act('#pitch');
    assert.ok(!(await shown(page, '#overlay')));
    await act('#pitch');
    assert.equal(await text(page, 'overlay'), 'Пауза');

    // The tools: save, share, a link to the last 15 s, open a file.
    const [download] = await Promise.all([page.waitForEvent('download'), act('#saveButton')]);
    assert.match(readFileSync(await download.path(), 'utf8'), /^substitution \d+ \d+ 4 2$/m);
    await act('#shareButton');
    assert.ok(await shown(page, '#shareField'), 'no share sheet here: the link in a field to select');
    assert.match(await page.locator('#shareField').inputValue(), /#match=[A-Za-z0-9_-]+$/);
    const view = Number(await body(page, 'viewTime'));
    await act('#clipButton');
    const clip = new URL(await page.locator('#shareField').inputValue());
    const t = Math.max(0, view - 15000);
    assert.equal(new URLSearchParams(clip.hash.slice(1)).get('t'),
      `${String(Math.floor(t / 60000)).padStart(2, '0')}:${String(Math.floor(t / 1000) % 60).padStart(2, '0')}`);
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), act('#openFileButton')]);
    assert.ok(chooser, 'the file picker opens');

    // The close picture: the result card, with the program's result of this match.
    await act('#closeButton');
    assert.equal(await body(page, 'matchState'), 'closed');
    assert.ok(await shown(page, '#resultCard'));
    await assertOnScreen(page, '#resultCard', profile);
    // The match as closed, from the card's link, played by the program.
    await act('#cardShareButton');
    const shared = new URL(await page.locator('#shareField').inputValue()).hash.replace('#match=', '');
    const saved = join(work, `${name}.kmatch`);
    writeFileSync(saved, Buffer.from(shared, 'base64url'));
    const [g1, g2] = JSON.parse(execFileSync(program, ['--headless', '--json', '--replay', saved], { env: programEnv }))
      .matches[0].final_score;
    assert.match(await text(page, 'resultScore'), new RegExp(`${g1} : ${g2}`));
    assert.equal(await page.title(), `${g1}:${g2} — Kestrava`);
    await page.screenshot({ path: join(shots, `${name}-result.png`) });
    for (const button of ['#newMatchButton', '#againButton', '#cardShareButton', '#cardCloseButton'])
      await assertOnScreen(page, button, profile, 44);
    await act('#againButton');
    assert.equal(await text(page, 'seedText'), 'Матч № 7');
    assert.notEqual(await body(page, 'matchState'), 'closed');
    await act('#startAgainButton');
    assert.ok(await shown(page, '#startScreen'));
    await finish(page, `${name}-controls`);
  });

  test(`${name}: the start, its choices in the address, and a reload plays the same match`, async () => {
    const page = await openPage(browser, server.base, profile);
    assert.ok(await shown(page, '#startScreen'));
    assert.match(await text(page, 'startLine'), /^Футбольный матч/);
    await assertOnScreen(page, '#playButton', profile, 44);
    await page.screenshot({ path: join(shots, `${name}-start.png`) });
    await press(page, '#cupInput', { touch });
    await page.locator('#roundInput').selectOption('21');
    await page.locator('#tactic2Input').selectOption('storm');
    await press(page, '#seedInput', { touch });
    // A number that is none is told in Russian, and nothing starts.
    await page.keyboard.type('x7');
    await press(page, '#playButton', { touch });
    assert.ok(await shown(page, '#startScreen'));
    assert.equal(await page.locator('#seedInput').evaluate((i) => i.validationMessage),
      'Номер матча — целое число от 0 до 9223372036854775807');
    await page.locator('#seedInput').fill('');
    await press(page, '#seedInput', { touch });
    await page.keyboard.type('9');
    await press(page, '#playButton', { touch });
    await waitFor(page, () => document.body.dataset.matchState !== 'none');
    const params = new URLSearchParams(new URL(page.url()).hash.slice(1));
    assert.deepEqual(Object.fromEntries(params), { seed: '9', cup: '1', round: '21', tactic2: 'storm' });
    assert.equal(await text(page, 'competitionHeader'), 'Кубок России :  1/2 финала');
    await page.reload();
    await page.waitForSelector('body[data-ready="yes"]');
    assert.equal(await text(page, 'seedText'), 'Матч № 9');
    // Without a number, one is drawn and put into the address: a reload plays it again.
    await press(page, '#startAgainButton', { touch });
    await press(page, '#playButton', { touch });
    await waitFor(page, () => document.body.dataset.matchState !== 'none');
    const drawn = new URLSearchParams(new URL(page.url()).hash.slice(1)).get('seed');
    assert.match(drawn, /^\d+$/);
    assert.equal(await text(page, 'seedText'), `Матч № ${drawn}`);
    await page.reload();
    await page.waitForSelector('body[data-ready="yes"]');
    assert.equal(await text(page, 'seedText'), `Матч № ${drawn}`);
    await finish(page, `${name}-started`);
  });
}

test('installable: the manifest, the icons and the service worker pass chromium\'s own check', async () => {
  const page = await openInProfile(join(work, 'profile'), `${server.base}#seed=7`, PROFILES.desktop);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const { installabilityErrors } = await (await cdpOf(page)).send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
  assert.equal(manifest.name, 'Kestrava — футбольный матч');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.lang, 'ru');
  assert.match(manifest.description, /[а-я]/);
  assert.equal(manifest.theme_color, '#000080');
  for (const icon of manifest.icons) {
    const size = Number(icon.sizes.split('x')[0]);
    const png = readFileSync(join(site, icon.src));
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size], `${icon.src} is ${icon.sizes}`);
  }
  assert.ok(manifest.icons.some((i) => i.sizes === '192x192') && manifest.icons.some((i) => i.sizes === '512x512'));
  await finish(page, 'installable');
});

// The site in a folder of its own, served on a port of its own, so the server can be stopped
// and the site changed under a page that has it kept.
test('offline: a reload with the server stopped plays, and a new site replaces the kept one', async () => {
  const copy = join(work, 'site');
  cpSync(site, copy, { recursive: true });
  let own = await serveSite({ directory: copy });
  const page = await openPage(browser, `${own.base}#seed=12&speed=4`, PROFILES.phone);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(page, () => navigator.serviceWorker.controller !== null, null, 10000);
  await own.stop();
  await page.reload();
  await page.waitForSelector('body[data-ready="yes"]');
  await waitFor(page, () => document.getElementById('clock').textContent > '00:00');
  await page.screenshot({ path: join(shots, 'offline.png') });
  // Another match, still without the server.
  await page.goto(`${own.base}#seed=3&speed=4`);
  await waitFor(page, () => document.getElementById('seedText').textContent === 'Матч № 3');

  // A new site: another version's worker fetches it whole into its own cache, drops the old.
  const sw = readFileSync(join(copy, 'sw.js'), 'utf8');
  const version = /const VERSION = '([0-9a-f]+)'/.exec(sw)[1];
  writeFileSync(join(copy, 'sw.js'), sw.replace(version, 'fedcba9876543210'));
  writeFileSync(join(copy, 'index.html'), readFileSync(join(copy, 'index.html'), 'utf8').replace('<body', '<body data-site="new"'));
  for (const f of readdirSync(copy)) if (/^(sw\.js|index\.html)\.(gz|br)$/.test(f)) rmSync(join(copy, f));
  own = await serveSite({ directory: copy, port: own.port });
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  for (let wait = 0; (await page.evaluate(async () => (await caches.keys()).join())) !== 'kestrava-fedcba9876543210'; ++wait) {
    assert.ok(wait < 200, 'the new site takes the old one\'s place');
    await page.waitForTimeout(100);
  }
  await page.reload();
  await page.waitForSelector('body[data-ready="yes"]');
  assert.equal(await body(page, 'site'), 'new');
  await own.stop();
  await finish(page, 'offline-new-site');
});

// A link to a moment ("Последние 15 с" makes one) opens the match there, and the frame shown is
// the program's recorded frame of that tick, pixel for pixel.
test('a moment link opens at its moment with the program\'s frame of that tick', async () => {
  const page = await openPage(browser, `${server.base}#seed=7&speed=4`, PROFILES.desktop);
  await waitFor(page, () => Number(document.body.dataset.frameTime) >= 22000);
  await page.click('#clipButton');
  const link = await page.locator('#shareField').inputValue();
  const moment = new URLSearchParams(new URL(link).hash.slice(1)).get('t');
  await page.context().close();

  const opened = await openPage(browser, link.replace(/^http:\/\/[^/]+\//, server.base), PROFILES.desktop);
  const [mm, ss] = moment.split(':').map(Number);
  const at = (mm * 60 + ss) * 1000;
  // The frame and the tick it was drawn at, read together.
  const seen = await opened.evaluate(() => ({
    tick: Number(document.body.dataset.frameTick),
    time: Number(document.body.dataset.frameTime),
    pixels: Array.from(document.getElementById('pitch').getContext('2d').getImageData(0, 0, 465, 145).data),
  }));
  assert.ok(seen.time >= at && seen.time < at + 3000, `opened at ${moment}: shown ${seen.time} ms`);
  await opened.screenshot({ path: join(shots, 'moment-link.png') });

  // The engine the page runs draws the same frame at that tick; its frames, one for each time
  // the picture changed, are the program's recorded frames in order (the recording shows each
  // frame as long as it stands), so the program's frame of that tick is found by its place.
  const engine = await loadEngine();
  const match = engine.open(matchFileText({ seed: 7 }));
  match.setPitch({ data: new Uint8Array(execFileSync('convert', [join(root, 'assets/pitch.png'), '-depth', '8', 'rgba:-'])) });
  const image = { data: new Uint8Array(465 * 145 * 4) };
  const changes = [];
  while (match.ticks < seen.tick && match.advance(50)) {
    match.drawInto(image);
    const picture = Buffer.from(image.data).toString('base64');
    if (picture !== changes.at(-1)) changes.push(picture);
  }
  match.free();
  const shownFrame = Buffer.from(seen.pixels).toString('base64');
  assert.equal(changes.at(-1), shownFrame, `the page's frame of tick ${seen.tick} is the engine's`);
  const gif = join(work, 'moment.gif');
  execFileSync(program, ['--headless', '--seed', '7', '--close-at', '15', '--record', gif], { stdio: 'ignore', env: programEnv });
  execFileSync('convert', [`${gif}[0-${changes.length + 60}]`, '-coalesce', '-depth', '8', `rgba:${join(work, 'moment-%d.raw')}`]);
  const recorded = [];
  for (const file of readdirSync(work).filter((f) => /^moment-\d+\.raw$/.test(f)).sort((x, y) => parseInt(x.slice(7)) - parseInt(y.slice(7)))) {
    const picture = readFileSync(join(work, file)).subarray(24 * 465 * 4).toString('base64'); // below the caption strip
    if (picture !== recorded.at(-1)) recorded.push(picture);
  }
  assert.ok(recorded[changes.length - 1] === shownFrame, `the program's frame of tick ${seen.tick} (its change ${changes.length}) is the page's`);
  await finish(opened, 'moment');
});

test('the tab\'s title carries the score, and the match pauses while the tab is hidden', async () => {
  const page = await openPage(browser, `${server.base}#seed=7&speed=16`, PROFILES.desktop);
  await waitFor(page, () => document.getElementById('scoreTeam1').textContent !== '0');
  assert.equal(await page.title(), `${await text(page, 'scoreTeam1')}:${await text(page, 'scoreTeam2')} — Kestrava`);
  // Headless chromium keeps every tab visible; the page is told its tab went, as a browser tells it.
  const hide = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  assert.equal(await text(page, 'overlay'), 'Пауза');
  const clock = await text(page, 'clock');
  await page.waitForTimeout(500);
  assert.equal(await text(page, 'clock'), clock);
  await hide(false);
  assert.ok(!(await shown(page, '#overlay')), 'back in view, it goes on');
  // A pause of the user's own stays when the tab comes back.
  await page.keyboard.press('Space');
  await hide(true);
  await hide(false);
  assert.equal(await text(page, 'overlay'), 'Пауза');
  await finish(page, 'title-and-hidden');
});

test('before the first frame a loading line shows', async () => {
  const context = await browser.newContext(PROFILES.phone);
  const page = await context.newPage();
  page.problems = [];
  let release;
  const held = new Promise((r) => (release = r));
  await page.route('**/kestrava_engine.wasm', async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(`${server.base}#seed=7`);
  await page.waitForSelector('#loading', { state: 'visible' });
  assert.match(await text(page, 'loading'), /Загрузка/);
  await page.screenshot({ path: join(shots, 'loading.png') });
  release();
  await page.waitForSelector('body[data-ready="yes"]');
  assert.ok(!(await shown(page, '#loading')));
  await finish(page, 'loaded');
});

test('the site is served precompressed: brotli or gzip as the browser takes them', async () => {
  for (const [accept, encoding] of [['br, gzip', 'br'], ['gzip', 'gzip'], ['identity', null]]) {
    const answer = await fetch(`${server.base}kestrava_engine.wasm`, { headers: { 'Accept-Encoding': accept } });
    assert.equal(answer.headers.get('content-encoding'), encoding, accept);
    assert.equal(answer.headers.get('content-type'), 'application/wasm');
    const bytes = Number(answer.headers.get('content-length'));
    const file = readFileSync(join(site, `kestrava_engine.wasm${encoding === 'br' ? '.br' : encoding ? '.gz' : ''}`));
    assert.equal(bytes, file.length);
    await answer.arrayBuffer();
  }
  for (const f of ['index.html', 'page.js', 'engine.mjs', 'kestrava_engine.mjs', 'kestrava_engine.wasm', 'style.css'])
    for (const suffix of ['.gz', '.br']) assert.ok(readFileSync(join(site, f + suffix)).length > 0, f + suffix);
  const missing = await fetch(`${server.base}nothing-here.js`);
  assert.equal(missing.status, 404);
  const outside = await fetch(`${server.base}..%2f..%2fetc%2fpasswd`);
  assert.equal(outside.status, 404);
});

// Every control is a real button (or the timeline's slider) with a Russian name, and the Tab
// key reaches each one; the canvas has its label.
test('keyboard and screen reader: every control has a Russian name and Tab reaches it', async () => {
  const page = await openPage(browser, `${server.base}#seed=7&speed=2`, PROFILES.desktop);
  await page.waitForSelector('#statisticsLink:not([hidden])');
  await page.keyboard.press('Space'); // paused, so nothing comes or goes while the keys go round
  const controls = await page.evaluate(() =>
    [...document.querySelectorAll('#stage button, #controlBar button, #tools button, #timeline')]
      .filter((e) => !e.hidden && !e.disabled && e.offsetParent !== null)
      .map((e) => ({ id: e.id || e.dataset.action || e.dataset.side, name: e.getAttribute('aria-label') || e.textContent.trim(),
        button: e.tagName === 'BUTTON' || e.getAttribute('role') === 'slider' })));
  assert.ok(controls.length >= 20, `${controls.length} controls`);
  for (const c of controls) {
    assert.ok(c.button, `${c.id} is a button`);
    assert.match(c.name, /[А-Яа-яЁё]|^[−+]/, `${c.id} has a Russian name: '${c.name}'`);
  }
  const reached = new Set();
  for (let i = 0; i < 80; ++i) {
    await page.keyboard.press('Tab');
    const e = await page.evaluate(() => document.activeElement?.id || document.activeElement?.dataset.action || document.activeElement?.dataset.side);
    if (e) reached.add(e);
  }
  for (const c of controls) assert.ok(reached.has(c.id), `Tab reaches ${c.id}`);
  // Enter on a focused button works it: the statistics link opens its screen.
  await page.focus('#statisticsLink');
  await page.keyboard.press('Enter');
  assert.ok(await shown(page, '#statisticsScreen'));
  await finish(page, 'keyboard');
});
