// The page in a real browser: Debian's chromium, headless, driven by playwright-core (no
// browser of its own), the site served on 127.0.0.1 by the page's own server. Screenshots go
// to KESTRAVA_SHOTS (default build-web/screenshots) for looking at.
//   node --test web/tests/browser_test.mjs      (after scripts/web --build-only and the program's build)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { corpusFiles, programVerdict } from './corpus.mjs';
import { launchChromium, openPage as openInBrowser, root, serveSite } from './chromium.mjs';

const program = process.env.KESTRAVA_PROGRAM ?? join(root, 'build/kestrava');
const shots = process.env.KESTRAVA_SHOTS ?? join(root, 'build-web/screenshots');
mkdirSync(shots, { recursive: true });
const work = mkdtempSync(join(tmpdir(), 'kestrava-browser-'));
const packageDir = process.env.KESTRAVA_PACKAGE ?? join(root, 'build-web/package');
const { matchFileText } = await import(pathToFileURL(join(packageDir, 'index.mjs')).href);

let server;
let base;
let browser;

before(async () => {
  server = await serveSite();
  base = server.base;
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.stop();
  rmSync(work, { recursive: true, force: true });
});

function programResult(args) {
  const out = execFileSync(program, ['--headless', '--json', ...args], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', HOME: work, XDG_CONFIG_HOME: work },
  });
  return JSON.parse(out).matches[0].final_score;
}

// A fresh page that fails the test on any console error or uncaught exception.
const openPage = (fragment) => openInBrowser(browser, base + fragment, { viewport: { width: 1600, height: 760 } });

async function finish(page, name) {
  await page.screenshot({ path: join(shots, `${name}.png`) });
  assert.deepEqual(page.problems, [], 'no error on the console');
  await page.context().close();
}

const text = (page, id) => page.locator(`#${id}`).textContent();
const state = (page) => page.evaluate(() => document.body.dataset.matchState);

async function waitForState(page, states, timeout = 90000) {
  await page.waitForFunction((s) => s.includes(document.body.dataset.matchState), states, { timeout, polling: 100 });
}

async function dropFile(page, name, content) {
  await page.evaluate(
    ([fileName, body]) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([body], fileName, { type: 'text/plain' }));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    },
    [name, content],
  );
}

test('seed 7 at speed 16 plays to the program\'s final score', async () => {
  const page = await openPage('#seed=7&speed=16&zoom=1');
  const firstFrame = await page.evaluate(() => document.body.dataset.firstFrameMs);
  console.log(`# first frame drawn ${firstFrame} ms after navigation began (${page.loadMs} ms to ready in the test)`);
  await waitForState(page, ['play']);
  await page.screenshot({ path: join(shots, 'seed7-play.png') });
  await waitForState(page, ['ended']);
  const [g1, g2] = programResult(['--seed', '7']);
  assert.equal(await text(page, 'scoreTeam1'), String(g1));
  assert.equal(await text(page, 'scoreTeam2'), String(g2));
  assert.equal(await text(page, 'clock'), '90:00');
  await finish(page, 'seed7-ended');
});

test('Space stands the clock, Left shows "Повтор", key 1 changes the tactic on the statistics panel', async () => {
  const page = await openPage('#seed=12&speed=16&zoom=1');
  await page.waitForFunction(() => document.getElementById('clock').textContent >= '05:00', null, { timeout: 60000 });
  await page.keyboard.press('Space');
  const clock = await text(page, 'clock');
  assert.equal(await text(page, 'overlay'), 'Пауза');
  await page.waitForTimeout(1500); // at x16 that would be over twenty minutes
  assert.equal(await text(page, 'clock'), clock);
  await page.screenshot({ path: join(shots, 'paused.png') });
  // Looking back while the match stands, so the past does not catch up with live at once.
  await page.keyboard.press('ArrowLeft');
  assert.match(await text(page, 'replayCaption'), /^Повтор/);
  assert.ok(await page.locator('#replayCaption').isVisible());
  assert.notEqual(await text(page, 'clock'), clock, 'the clock shows the past');
  await page.screenshot({ path: join(shots, 'replay.png') });
  await page.keyboard.press('End');
  assert.ok(!(await page.locator('#replayCaption').isVisible()));
  assert.equal(await text(page, 'clock'), clock);
  await page.keyboard.press('Space');
  await page.waitForFunction((c) => document.getElementById('clock').textContent !== c, clock, { timeout: 20000 });

  await page.keyboard.press('1');
  await page.click('#statisticsLink');
  // Club ids 0 and 0 with the user's club 0: the user's team is team 2.
  const row = await Promise.all(['TacticsTitle', 'TacticsTeam1', 'TacticsTeam2'].map((c) => text(page, `statistics${c}`)));
  assert.deepEqual(row, ['Тактика', 'Защита', 'Штурм']);
  await page.screenshot({ path: join(shots, 'statistics.png') });
  await page.keyboard.press('Escape');
  assert.ok(!(await page.locator('#statisticsScreen').isVisible()));
  // A running match is not ended by one stray Esc: the first asks for a second.
  await page.keyboard.press('Escape');
  assert.equal(await text(page, 'overlay'), 'Esc ещё раз — закрыть');
  assert.notEqual(await state(page), 'closed');
  await page.keyboard.press('Escape');
  assert.equal(await state(page), 'closed');
  await finish(page, 'keys');
});

test('a dropped match file plays to the program\'s result; a damaged one shows the message', async () => {
  const file = join(work, 'drop.kmatch');
  const [g1, g2] = programResult(['--seed', '9', '--save-match', file]);
  const page = await openPage('#seed=1&speed=16&zoom=1');
  await dropFile(page, 'bad.kmatch', 'kestrava-match 1\nseed banana\n');
  // The page reads a dropped file asynchronously.
  await page.waitForFunction(() => document.getElementById('message').textContent !== '');
  const message = await text(page, 'message');
  assert.match(message, /^bad\.kmatch: строка 2: «seed» — целое число от 0 до 9223372036854775807, а не «banana»$/);
  assert.ok(!message.includes('\n'));
  // The program's own line stays beside the page's words.
  assert.match(await page.locator('#message').getAttribute('data-detail'), /^line 2: 'seed' must be/);
  await page.screenshot({ path: join(shots, 'damaged.png') });

  await dropFile(page, 'drop.kmatch', readFileSync(file, 'utf8'));
  await page.waitForFunction(() => document.getElementById('seedText').textContent === 'Матч № 9');
  assert.equal(await text(page, 'message'), '');
  await waitForState(page, ['closed']);
  assert.equal(await text(page, 'scoreTeam1'), String(g1));
  assert.equal(await text(page, 'scoreTeam2'), String(g2));
  await finish(page, 'dropped');
});

test('a damaged #match link shows the message and nothing breaks', async () => {
  const page = await openPage('#match=a2VzdHJhdmEtbWF0Y2ggOQo');  // "kestrava-match 9"
  assert.match(await text(page, 'message'), /^#match: строка 1: файл формата версии 9, а здесь играют версии с 1 по 2$/);
  await finish(page, 'damaged-link');
});

// The substitution screen opens in open play only: paused, a click on "Замены" opens it, or
// during a set piece or a walk is only a click; then the match goes on a moment and the user
// tries again.
async function openSubstitutionScreen(page) {
  for (let attempt = 0; attempt < 100; ++attempt) {
    await page.waitForSelector('#substitutionsLink:not([hidden])', { timeout: 60000 });
    await page.keyboard.press('Space');
    await page.click('#substitutionsLink');
    const opened = await page.locator('#substitutionScreen').isVisible();
    await page.keyboard.press('Space'); // the open screen holds the match itself
    if (opened) return;
    await page.waitForTimeout(100);
  }
  throw new Error('the substitution screen never opened');
}

test('a substitution on the panel reaches the match; save and share carry it', async () => {
  const page = await openPage('#seed=21&speed=16&zoom=1');
  await openSubstitutionScreen(page);
  await page.selectOption('#substitutionFieldPlayers', { index: 1 });
  await page.selectOption('#substitutionBench', { index: 2 });
  await page.screenshot({ path: join(shots, 'substitutions.png') });
  await page.click('#substitutionSubstituteButton');
  assert.ok(!(await page.locator('#substitutionScreen').isVisible()));
  await page.waitForFunction(() => document.getElementById('clock').textContent >= '20:00', null, { timeout: 60000 });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#saveButton')]);
  const saved = readFileSync(await download.path(), 'utf8');
  assert.match(saved, /^substitution \d+ \d+ 2 3$/m);
  await page.click('#shareButton');
  const link = await page.locator('#shareButton').getAttribute('data-link');
  const encoded = new URL(link).hash.replace('#match=', '');
  const shared = Buffer.from(encoded, 'base64url').toString('utf8');
  assert.match(shared, /^substitution \d+ \d+ 2 3$/m);
  await finish(page, 'substituted');

  // The shared link replays the match exactly: to the program's result for the same file.
  const file = join(work, 'shared.kmatch');
  writeFileSync(file, shared);
  const [g1, g2] = programResult(['--replay', file]);
  const replayed = await openPage(`#match=${encoded}&speed=16&zoom=1`);
  assert.equal(await replayed.locator('#message').textContent(), '');
  await waitForState(replayed, ['ended']);
  assert.equal(await text(replayed, 'scoreTeam1'), String(g1));
  assert.equal(await text(replayed, 'scoreTeam2'), String(g2));
  await finish(replayed, 'shared');
});

// A link is typed into the address bar of the page already open: the same page, a new fragment.
async function followLink(page, fragment) {
  await page.goto(base + fragment);
  await page.waitForFunction((f) => location.hash === f, fragment);
}

async function waitForClockPast(page, clock, timeout = 60000) {
  await page.waitForFunction((c) => document.getElementById('clock').textContent > c, clock, { timeout });
}

test('every link the page cannot read gets one line, and the next link and a picked file play', async () => {
  const links = [
    ['#match=A', /^#match: ссылка повреждена: её текст base64url обрывается посреди байта$/],
    ['#match=AAAAA', /^#match: ссылка повреждена: её текст base64url/],
    ['#match=A===', /^#match: ссылка повреждена: её текст base64url/],
    ['#match=a2V*c3RyYXZh', /^#match: в ссылке нет файла матча \(это не base64url\)$/],
    ['#match=', /^#match: файл пуст: это не файл матча$/],
    ['#match=a2VzdHJhdmEtbWF0Y2ggMQpzZWVkIDcK', /^#match: файл обрезан/], // "kestrava-match 1\nseed 7\n"
    ['#seed=x7', /^#seed: номер матча «x7» — не целое число от 0 до 9223372036854775807$/],
    ['#seed=7&t=1:5', /^#seed: момент «1:5» — не время вида ММ:СС$/],
    ['#seed=7&tactic1=sideways', /^#seed: тактика — одна из «storm», «attack», «defence», «fortress» или номер 0\.\.3$/],
  ];
  const file = join(work, 'picked.kmatch');
  programResult(['--seed', '9', '--save-match', file]);
  for (const [link, message] of links) {
    // Opened with the bad link, and then given it again after a good one.
    const page = await openPage(link);
    assert.match(await text(page, 'message'), message, link);
    await followLink(page, '#seed=7&speed=16&zoom=1');
    await waitForClockPast(page, '00:00');
    assert.equal(await text(page, 'message'), '');
    await followLink(page, link);
    assert.match(await text(page, 'message'), message, `${link} after a match`);
    await waitForClockPast(page, '01:00'); // the match shown plays on
    await page.setInputFiles('#filePicker', file);
    await page.waitForFunction(() => document.getElementById('seedText').textContent === 'Матч № 9');
    assert.equal(await text(page, 'message'), '');
    await finish(page, 'bad-link');
  }
});

test('a picked match file gets the program\'s verdict on its bytes: every file of the corpus', async () => {
  const page = await openPage('#seed=1&speed=16&zoom=1');
  const differing = [];
  for (const path of corpusFiles(root, work, matchFileText)) {
    const name = basename(path);
    const verdict = programVerdict(program, path, work);
    // Marked, so that the page's answer to this file is told from the one before.
    await page.evaluate(() => {
      document.getElementById('message').textContent = 'waiting for the file';
      document.getElementById('seedText').textContent = '';
    });
    await page.setInputFiles('#filePicker', path);
    await page.waitForFunction(() => document.getElementById('message').textContent !== 'waiting for the file');
    const message = await text(page, 'message');
    const seed = await text(page, 'seedText');
    // The page says it in its own words, with the program's line beside them: no English is
    // left outside the quoted words of the file (and the format's own words).
    const words = message.slice(name.length + 2).replace(/«[^»]*»/g, '')
      .replace(/\b(base64url|UTF-8|UTF-16|CR|LF|Mac|Kestrava)\b/g, '');
    if (message && (!message.startsWith(`${name}: `) || /[A-Za-z]{2,}/.test(words)))
      differing.push(`${name}\n  page's words: ${message}`);
    const detail = await page.locator('#message').getAttribute('data-detail');
    const pageSays = message ? `${name}: ${detail}` : seed ? 'plays' : 'nothing';
    const programSays = verdict.message ?? 'plays';
    if (pageSays !== programSays) differing.push(`${name}\n  page:    ${pageSays}\n  program: ${programSays}`);
  }
  assert.deepEqual(differing, [], `verdicts differ:\n${differing.join('\n')}`);
  await finish(page, 'corpus');
});

test('a closed match offers only looking back, saving, sharing and a new match', async () => {
  const page = await openPage('#seed=21&speed=16&zoom=1');
  await page.waitForSelector('#substitutionsLink:not([hidden])', { timeout: 60000 });
  await waitForClockPast(page, '05:00');
  // Closed while paused: the pause and the second-Esc prompt go with the close.
  await page.keyboard.press('Space');
  assert.equal(await text(page, 'overlay'), 'Пауза');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  assert.equal(await state(page), 'closed');
  // The result card comes up over the closed match; it lets the match be looked at again.
  assert.ok(await page.locator('#resultCard').isVisible());
  await page.click('#cardCloseButton');
  const closedAt = await text(page, 'clock');
  assert.ok(!(await page.locator('#overlay').isVisible()), 'nothing over the pitch');
  assert.ok(!(await page.locator('#substitutionsLink').isVisible()), 'no substitutions');
  await page.keyboard.press('Space');
  await page.keyboard.press('1');
  assert.ok(!(await page.locator('#overlay').isVisible()), 'Space pauses nothing');
  assert.ok(!(await page.locator('#speedBadge').isVisible()), 'no tactic');

  // Looking back goes back from the close, plays up to it and stops there.
  await page.keyboard.press('ArrowLeft');
  assert.match(await text(page, 'replayCaption'), /^Повтор/);
  assert.ok((await text(page, 'clock')) < closedAt, 'the past is shown');
  await page.waitForSelector('#replayCaption', { state: 'hidden', timeout: 20000 });
  assert.equal(await text(page, 'clock'), closedAt);
  await page.waitForTimeout(1000); // at x16 another sixteen minutes, had the time run on
  assert.equal(await text(page, 'clock'), closedAt);
  await page.click('#statisticsLink');
  assert.ok(await page.locator('#statisticsScreen').isVisible());
  await page.click('#statisticsExitButton');

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#saveButton')]);
  const saved = readFileSync(await download.path(), 'utf8');
  assert.match(saved, /^close \d+ \d+\nend\n$/m);
  assert.doesNotMatch(saved, /^(substitution|tactic) /m);
  await page.click('#shareButton');
  assert.match(await page.locator('#shareButton').getAttribute('data-link'), /#match=[A-Za-z0-9_-]+$/);
  await page.screenshot({ path: join(shots, 'closed.png') });
  await followLink(page, '#seed=7&speed=16&zoom=1');
  await waitForState(page, ['play']);
  await finish(page, 'closed-then-new');
});

test('the substitution screen opens in open play only: during the walk-on "Замены" is only a click', async () => {
  const page = await openPage('#seed=21&speed=0.25&zoom=1');
  // The players are on their way (at time 0 the walk-on is not yet under way).
  await page.waitForFunction(() => Number(document.getElementById('walkCounter').textContent) > 0);
  await page.keyboard.press('Space');
  assert.equal(await state(page), 'walk-on');
  assert.ok(await page.locator('#substitutionsLink').isVisible(), 'the link is offered from the showing on');
  await page.click('#substitutionsLink');
  assert.ok(!(await page.locator('#substitutionScreen').isVisible()), 'no substitution screen during the walk-on');
  assert.equal(await text(page, 'overlay'), 'Пауза', 'the match still stands paused, as it was');
  await page.keyboard.press('Space');
  await page.keyboard.press('+');
  await page.keyboard.press('+');
  await page.keyboard.press('+');
  await page.keyboard.press('+');
  await waitForState(page, ['play']);
  await openSubstitutionScreen(page);
  assert.equal(await page.locator('#substitutionFieldPlayers option').count(), 11);
  assert.deepEqual(await page.locator('#substitutionBench option').allTextContents(),
    ['Игрок 12', 'Игрок 13', 'Игрок 14', 'Игрок 15']);
  await finish(page, 'substitution-in-open-play');
});

// The keys are the window's, from the one key table: F is no key of it (F11 is full screen),
// "_" is not minus, and Control gives the zoom, not the pace or a tactic. Each key's effect
// as the page shows it: a caption in the corner, the caption over the pitch, the zoom, full
// screen, or nothing at all.
test("keys: each gives what the view's table gives, with and without Control", async () => {
  // A window with room for the zoom of 2 the Control key asks for.
  const page = await openInBrowser(browser, `${base}#seed=12&speed=1&zoom=1`, { viewport: { width: 1920, height: 1200 } });
  await waitForState(page, ['play']);
  const zoomNow = () => page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--zoom').trim());
  const fullScreen = () => page.evaluate(() => document.fullscreenElement !== null);
  const cases = [
    ['Space', { overlay: 'Пауза' }],
    ['Space', { overlay: '' }],
    ['+', { caption: 'x2' }],
    ['=', { caption: 'x4' }],
    ['-', { caption: 'x2' }],
    ['_', { caption: '' }],
    ['Control+=', { zoom: '2', caption: '' }],
    ['Control+-', { zoom: '1', caption: '' }],
    ['Control+1', { caption: '' }],
    ['1', { caption: 'Штурм' }],
    ['4', { caption: 'Крепость' }],
    ['Alt+2', { caption: '' }],
    ['m', { caption: 'Звук вкл' }], // sound is off until it is turned on
    ['ь', { caption: 'Звук выкл' }], // M on a Russian layout
    ['Shift+M', { caption: '' }],
    ['f', { caption: '', fullScreen: false }],
    ['а', { caption: '', fullScreen: false }], // F on a Russian layout
    ['F11', { fullScreen: true }],
    ['Escape', { fullScreen: false, overlay: '' }], // Esc leaves full screen first
    ['Escape', { overlay: 'Esc ещё раз — закрыть' }],
  ];
  const cdp = await page.context().newCDPSession(page);
  for (const [key, expected] of cases) {
    await page.evaluate(() => (document.getElementById('speedBadge').textContent = ''));
    if (/^[а-яё]$/.test(key)) {
      // A Russian layout's letter, as the browser reports it: the key typed, on the Latin key's place.
      const code = { ь: 'KeyM', а: 'KeyF' }[key];
      for (const type of ['keyDown', 'keyUp'])
        await cdp.send('Input.dispatchKeyEvent', { type, key, code, text: type === 'keyDown' ? key : undefined });
    } else {
      await page.keyboard.press(key);
    }
    await page.waitForTimeout(150); // full screen is entered and left asynchronously
    const seen = {
      caption: await text(page, 'speedBadge'),
      overlay: (await page.locator('#overlay').isVisible()) ? await text(page, 'overlay') : '',
      zoom: await zoomNow(),
      fullScreen: await fullScreen(),
    };
    for (const [what, value] of Object.entries(expected)) assert.equal(seen[what], value, `${key}: ${what}`);
  }
  assert.notEqual(await state(page), 'closed');
  await finish(page, 'keys-table');
});
