// The chances and commentary panels on a phone and a desktop, in Debian's chromium headless:
// off until their buttons are pressed (a tap or a click), then beside or below the screens and
// never over them; the chances come from the page's worker while the match plays on, equal
// to the package's for the same match and moment; a what-if of a tactic change stands beside
// them; the chart fills in minute by minute; the commentary shows the match's lines.
// Screenshots go to KESTRAVA_SHOTS (default build-web/screenshots).
//   node --test web/tests/panels_test.mjs      (after scripts/web --build-only)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { PROFILES, launchChromium, openPage, press, root, serveSite } from './chromium.mjs';

const shots = process.env.KESTRAVA_SHOTS ?? join(root, 'build-web/screenshots');
mkdirSync(shots, { recursive: true });
const packageDir = process.env.KESTRAVA_PACKAGE ?? join(root, 'build-web/package');
const { loadEngine, matchFileText } = await import(pathToFileURL(join(packageDir, 'index.mjs')).href);
const engine = await loadEngine();

let server;
let browser;
before(async () => {
  server = await serveSite();
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

const body = (page, name) => page.evaluate((n) => document.body.dataset[n], name);
const waitFor = (page, fn, arg, timeout = 60000) => page.waitForFunction(fn, arg, { timeout, polling: 50 });
const percent = (share) => `${Math.round(100 * share)}%`;

function overlap(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

for (const [name, profile] of Object.entries(PROFILES)) {
  const touch = Boolean(profile.hasTouch);

  test(`${name}: the chances and commentary panels, off until asked for, beside the screens`, async () => {
    const page = await openPage(browser, `${server.base}#seed=7&speed=2`, profile);
    assert.equal(await page.locator('#chancesPanel').isVisible(), false, 'the chances are off at first');
    assert.equal(await page.locator('#commentaryPanel').isVisible(), false, 'the commentary is off at first');
    // Once the match has run a while, so the figures are not the kick-off's.
    await waitFor(page, () => Number(document.body.dataset.viewTime) > 8000);
    await page.locator('#chancesButton').scrollIntoViewIfNeeded();
    await press(page, '#chancesButton', { touch });
    await page.locator('#commentaryButton').scrollIntoViewIfNeeded();
    await press(page, '#commentaryButton', { touch });
    assert.equal(await page.locator('#chancesButton').getAttribute('aria-pressed'), 'true');
    await waitFor(page, () => document.body.dataset.chancesShown);
    const tick = Number(await body(page, 'frameTick'));

    // The figures the worker worked out are the package's for the same match at the same moment.
    // Read at once: new figures may come in between two reads.
    const shown = await page.evaluate(() => ({
      at: Number(document.getElementById('chancesFigures').dataset.time),
      heading: document.getElementById('chancesHeading').textContent,
      rows: [...document.querySelectorAll('#chancesFigures tr')].map((tr) => tr.textContent),
    }));
    const copy = engine.open(matchFileText({ seed: 7 }));
    copy.advance(shown.at);
    const expected = copy.chances(200);
    assert.equal(shown.heading, expected.heading);
    for (const [k, share] of [expected.team1Wins, expected.draw, expected.team2Wins].entries())
      assert.ok(shown.rows[k].endsWith(percent(share)), `row ${k}: ${shown.rows[k]} ends with ${percent(share)}`);
    copy.free();

    // A what-if: the user's team storming from now, beside the figures without it.
    await page.locator('#whatIfTactic').selectOption('0');
    await waitFor(page, () => document.querySelectorAll('#chancesFigures th').length === 3);
    assert.deepEqual(await page.locator('#chancesFigures th').allTextContents(), ['', 'Как сейчас', 'С новой тактикой']);
    const moved = await page.evaluate(() => ({
      at: Number(document.getElementById('chancesFigures').dataset.time),
      cells: [...document.querySelectorAll('#chancesFigures tr')].slice(1, 4).map((tr) => [...tr.cells].map((c) => c.textContent)),
    }));
    const other = engine.open(matchFileText({ seed: 7 }));
    other.advance(moved.at);
    const w = other.whatIf({ tactic: 'storm' }, 200);
    other.free();
    assert.deepEqual(moved.cells.map((row) => row.slice(1)),
      [[w.without.team1Wins, w.with.team1Wins], [w.without.draw, w.with.draw], [w.without.team2Wins, w.with.team2Wins]]
        .map((pair) => pair.map(percent)));

    // The chart fills in while the match plays on: the page did not wait for the futures.
    await waitFor(page, () => Number(document.getElementById('chancesChart').dataset.points) >= 5);
    await waitFor(page, (t) => Number(document.body.dataset.frameTick) > t + 40, tick);
    await waitFor(page, () => Number(document.getElementById('commentaryLines').dataset.lines) >= 1);
    assert.match(await page.locator('#commentaryLines li').last().textContent(), /^ {2}0' {2}Стартовый свисток/);

    // Never over the screens (their captions, the pitch, the links), and inside the window's width.
    const screens = await page.locator('#zoomBox').boundingBox();
    for (const panel of ['#chancesPanel', '#commentaryPanel']) {
      const box = await page.locator(panel).boundingBox();
      assert.ok(!overlap(box, screens), `${panel} ${JSON.stringify(box)} clear of the screens ${JSON.stringify(screens)}`);
      assert.ok(box.x >= 0 && box.x + box.width <= profile.viewport.width + 0.5, `${panel} within the width`);
    }
    await page.locator('#chancesPanel').scrollIntoViewIfNeeded();
    await page.screenshot({ path: join(shots, `panels-${name}.png`), fullPage: true });
    // Off again at a second press.
    await press(page, '#chancesButton', { touch });
    assert.equal(await page.locator('#chancesPanel').isVisible(), false);
    assert.deepEqual(page.problems, [], 'no error on the console');
    await page.context().close();
  });
}

// The window's keys C and K (and С, Л on a Russian layout) open and close the panels on the
// page as their buttons do; the match itself takes nothing from them.
test('the keys C and K open and close the chances and commentary panels', async () => {
  const page = await openPage(browser, `${server.base}#seed=7&speed=2`, PROFILES.desktop);
  const shown = () => page.evaluate(() => ['chances', 'commentary'].map((p) => [
    !document.getElementById(`${p}Panel`).hidden, document.getElementById(`${p}Button`).getAttribute('aria-pressed')]));
  assert.deepEqual(await shown(), [[false, 'false'], [false, 'false']]);
  await page.keyboard.press('c');
  assert.deepEqual(await shown(), [[true, 'true'], [false, 'false']]);
  await waitFor(page, () => document.body.dataset.chancesShown);
  await page.keyboard.press('k');
  assert.deepEqual(await shown(), [[true, 'true'], [true, 'true']]);
  await waitFor(page, () => Number(document.getElementById('commentaryLines').dataset.lines) >= 1);
  await page.keyboard.press('Shift+C'); // as the window's table: C with Shift is no key of the lines
  assert.deepEqual(await shown(), [[true, 'true'], [true, 'true']]);
  await page.keyboard.press('c');
  await page.keyboard.press('k');
  assert.deepEqual(await shown(), [[false, 'false'], [false, 'false']]);
  // The Russian layout's letters on the same keys.
  for (const key of ['С', 'Л'])
    await page.evaluate((k) => document.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true })), key);
  assert.deepEqual(await shown(), [[true, 'true'], [true, 'true']]);
  assert.deepEqual(page.problems, [], 'no error on the console');
  await page.context().close();
});

test('a cup tie\'s chances say who goes through, and how often the closing after 120 minutes decides', async () => {
  const page = await openPage(browser, `${server.base}#seed=3&cup=1&round=16`, PROFILES.desktop);
  await press(page, '#chancesButton');
  await waitFor(page, () => document.body.dataset.chancesShown);
  const titles = await page.locator('#chancesFigures tr td:first-child').allTextContents();
  assert.deepEqual(titles.slice(0, 3), ['Проходит 1-я команда', 'Проходит 2-я команда', "Решится после 120'"]);
  const shares = (await page.locator('#chancesFigures tr .share').allTextContents()).map((t) => Number(t.replace('%', '')));
  assert.ok(Math.abs(shares.reduce((a, b) => a + b, 0) - 100) <= 2, `the three add up to about 100%: ${shares}`);
  await page.screenshot({ path: join(shots, 'panels-cup.png') });
  assert.deepEqual(page.problems, [], 'no error on the console');
  await page.context().close();
});
