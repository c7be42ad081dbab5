// The match page: the engine (engine.mjs, WebAssembly) plays the match and decides, as the
// program's window has it, what each screen shows and what each key and click does (the view
// layer behind the bridge). This file keeps the page's own part: DOM events (keys, clicks,
// taps, the timeline) handed over as the view's keys and actions, the wall-clock pace, sound,
// what the view asks of the page, and the page around the match: the start, the touch
// controls, the timeline, the result card, links and files. The screens and their fit to the
// window are in screens.js, what the address asks for and the page's words in address.js.
import { loadEngine, matchFileText, MatchFileError, PITCH_WIDTH, PITCH_HEIGHT, TICK_MS } from './engine.mjs';
import { buildScreens, control, fitScreens, scaled } from './screens.js';
import { createPanels } from './chances.js';
import { base64UrlEncode, clockOf, fragment, momentOf, readerWords, requestedMatch, tacticOf } from './address.js';

const $ = (id) => document.getElementById(id);
const PACE_MS = 10; // how often the page's timer looks at the wall clock
const CLIP_MS = 15000; // "Последние 15 с" links this much before the time shown
const TIMELINE_MIN_MS = 120000; // the timeline's span before a match has run that long
const CUP_ROUNDS = [6, 11, 16, 21, 26];

let engine = null;
let table = null; // the watching's key table and actions
let layouts = {};
let match = null;
let opened = null; // what the match was opened from: { file, name }
let userZoom = null; // a whole zoom the user asked for (Ctrl with + or -, #zoom)
let owedMs = 0; // match time the wall clock has run ahead of the match
let lastWall = 0;
let shownFrame = null;
let openSide = null;
let cardShown = false;
let autoPaused = false; // the page paused the match while its tab was hidden
let escTimer = 0;
let captionTimer = 0;
let captionUntil = 0;
let frame = null;
let pitchImage = null;
let marksShown = '';
let currentZoom = 1;
let panels = null; // the chances and commentary panels (chances.js)

// ---- Sound: the program's sound set through Web Audio; off until the player turns it on ----

const sound = {
  context: null,
  buffers: new Map(),
  enabled: localStorage.getItem('kestrava.sound') === 'on',
  available: Boolean(window.AudioContext || window.webkitAudioContext),
  // From a key or a tap (a browser lets sound start only then); the sounds are fetched only
  // once sound is on.
  start() {
    if (!this.enabled || this.context || !this.available) return;
    this.context = new (window.AudioContext || window.webkitAudioContext)();
    for (const cue of ['Click', 'Goal', '0', '1', '2', '3', '4', '5', '6', '7', '8'])
      fetch(`sounds/${cue}.wav`)
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.statusText))))
        .then((data) => this.context.decodeAudioData(data))
        .then((buffer) => this.buffers.set(cue, buffer))
        .catch(() => {}); // a cue that cannot load stays silent
  },
  play(cue) {
    const buffer = this.enabled && this.context && this.buffers.get(cue);
    if (!buffer) return;
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.connect(this.context.destination);
    source.start();
  },
  set(on) {
    this.enabled = on;
    localStorage.setItem('kestrava.sound', on ? 'on' : 'off');
    this.start();
  },
};

// One line under the pitch; `detail` is the program's own line, kept beside the page's.
function showMessage(text, detail = '') {
  $('message').textContent = text;
  $('message').dataset.detail = detail;
  $('message').title = detail;
}

function showFault(name, error) {
  if (error.page) showMessage(`${name}: ${error.message}`);
  else showMessage(`${name}: ${readerWords(error.message)}`, error.message);
}

// ---- The start ----------------------------------------------------------------------------

function showStart(params = fragment()) {
  freeMatch();
  $('matchView').hidden = true;
  $('startScreen').hidden = false;
  document.title = 'Kestrava — футбольный матч';
  document.body.dataset.matchState = 'none';
  $('seedInput').value = params.get('seed') ?? '';
  $('cupInput').checked = params.has('cup') && params.get('cup') !== '0';
  $('roundInput').disabled = !$('cupInput').checked;
  const round = Number(params.get('round'));
  if (CUP_ROUNDS.includes(round)) $('roundInput').value = String(round);
  for (const [team, input] of [['tactic1', 'tactic1Input'], ['tactic2', 'tactic2Input']])
    $(input).value = tacticOf(engine, params.get(team)) ?? tacticOf(engine, null);
  $('playButton').focus();
}

function fillStartChoices() {
  $('roundInput').replaceChildren(...CUP_ROUNDS.map((r) => new Option(engine.competitionHeader(true, r), String(r))));
  $('roundInput').value = '16';
  for (const input of ['tactic1Input', 'tactic2Input'])
    $(input).replaceChildren(...engine.tactics.map((t) => new Option(t.name, t.key)));
}

// "Играть": the choices into the address (a seed drawn when none is given), which plays them.
function play(event) {
  event.preventDefault();
  const typed = $('seedInput').value.trim();
  const seed = typed || /^seed (\d+)$/m.exec(matchFileText())[1];
  const params = new URLSearchParams({ seed });
  if ($('cupInput').checked) {
    params.set('cup', '1');
    params.set('round', $('roundInput').value);
  }
  for (const [team, input] of [['tactic1', 'tactic1Input'], ['tactic2', 'tactic2Input']])
    if ($(input).value !== tacticOf(engine, null)) params.set(team, $(input).value);
  location.hash = params.toString();
}

// ---- Starting a match ------------------------------------------------------------------

function freeMatch() {
  if (match) match.free();
  match = null;
  clearTimeout(escTimer);
}

// Opens a match file (its text or bytes); a bad one leaves the page as it was and says why in
// one line. At `moment` (ms) the match has been played that far, unseen.
function start(file, name, { speed = 1, moment = null } = {}) {
  let next;
  try {
    next = engine.open(file);
  } catch (e) {
    if (!(e instanceof MatchFileError)) throw e;
    showFault(name, e);
    return false;
  }
  freeMatch();
  match = next;
  opened = { file, name };
  showMessage('');
  const seed = /^seed (\d+)$/m.exec(match.matchFile());
  $('seedText').textContent = seed ? `Матч № ${seed[1]}` : '';
  if (pitchImage) match.setPitch(pitchImage);
  if (!match.setPace(speed)) match.setPace(1);
  match.setSound(sound.available, sound.enabled);
  match.setFullScreen(Boolean(document.fullscreenElement));
  for (let left = moment ?? 0; left > 0 && match.state !== 'closed'; left -= 3600000)
    if (!match.advance(Math.min(left, 3600000))) break;
  if (moment) match.takeEffects(); // what was played unseen is not heard
  $('startScreen').hidden = true;
  $('matchView').hidden = false;
  $('resultCard').hidden = true;
  $('shareBox').hidden = true;
  cardShown = false;
  showOverlay('', 0);
  owedMs = 0;
  lastWall = performance.now();
  shownFrame = null;
  marksShown = '';
  panels.reset(match);
  fit();
  show();
  return true;
}

// Whatever the address holds, the page says in one line what it cannot play and stays ready
// for the next link, file or drop.
function startFromFragment() {
  if (!engine) return; // main() starts from the address once the engine is loaded
  const params = fragment();
  if (!params.has('match') && !params.has('seed')) {
    showStart(params);
    return;
  }
  const name = params.has('match') ? '#match' : '#seed';
  try {
    const z = Number(params.get('zoom'));
    userZoom = Number.isInteger(z) && z >= 1 && z <= 4 ? z : null;
    const file = requestedMatch(engine, params);
    start(file, name, { speed: Number(params.get('speed')) || 1, moment: momentOf(params) });
  } catch (e) {
    if (!(e instanceof MatchFileError)) throw e;
    showFault(name, e);
    if (!match) showStart(new URLSearchParams());
  }
}

// A picked or dropped file's bytes as they are, for the reader that judges the program's files
// (as far as it needs to see: a larger file is told as such).
async function startFromFile(file) {
  if (!engine) return;
  let bytes;
  try {
    bytes = new Uint8Array(await file.slice(0, engine.readLimit).arrayBuffer());
  } catch (e) {
    showMessage(`${file.name}: файл не прочитать (${e.message})`);
    return;
  }
  start(bytes, file.name, { speed: match ? match.pace : 1 });
}

// ---- The pace: the match moves on the page's timer --------------------------------------

function pace() {
  const now = performance.now();
  const wall = now - lastWall;
  lastWall = now;
  if (!match || match.timeHeld) return;
  owedMs = Math.min(owedMs + wall * match.pace, 60000);
  const steps = Math.floor(owedMs / TICK_MS);
  if (steps <= 0) return;
  owedMs -= steps * TICK_MS;
  match.paceSteps(steps);
  show();
}

// ---- Showing ------------------------------------------------------------------------------

function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

// What the view asks of the page, carried out.
function serve() {
  const m = match;
  for (const { name, args } of m.takeRequests()) {
    if (name === 'caption') showCaption(args[0]);
    else if (name === 'overlay') showOverlay(args[1], Number(args[0]));
    else if (name === 'esc-wait') {
      clearTimeout(escTimer);
      if (Number(args[0]) > 0) escTimer = setTimeout(() => match === m && (m.escWaitOver(), show()), Number(args[0]));
    } else if (name === 'full-screen') {
      if (args[0] === '1') document.documentElement.requestFullscreen?.().catch(() => {});
      else if (document.fullscreenElement) document.exitFullscreen();
    } else if (name === 'zoom') {
      userZoom = Math.max(1, Math.min(4, (userZoom ?? Math.floor(currentZoom)) + Number(args[0])));
      fit();
    } else if (name === 'sound') sound.set(args[0] === '1');
  }
}

function show() {
  if (!match) return;
  serve();
  hideStaleCaption();
  for (const cue of match.takeEffects()) sound.play(cue);
  const state = match.state;
  if (document.body.dataset.matchState !== state) document.body.dataset.matchState = state;
  const screen = match.screen('match');
  for (const [name, text] of Object.entries(screen.captions)) setText($(name), text);
  for (const [name, visible] of Object.entries(screen.visible)) $(name).hidden = !visible;
  $('banner').hidden = screen.banner === null;
  if (screen.banner !== null) setText(control('banner', 'word'), screen.banner);
  showSideScreens();
  // The frame is drawn again only when a tick has moved (or another time of the past is shown).
  const viewing = match.viewing;
  const shown = viewing ? `past ${match.viewTime}` : `live ${match.ticks}`;
  if (shown !== shownFrame && match.drawInto(frame)) {
    $('pitch').getContext('2d').putImageData(frame, 0, 0);
    shownFrame = shown;
    document.body.dataset.frameTime = String(match.viewTime);
    document.body.dataset.frameTick = viewing ? '' : String(match.ticks);
    if (!document.body.dataset.firstFrameMs) document.body.dataset.firstFrameMs = String(Math.round(performance.now()));
  }
  document.body.dataset.viewTime = String(match.viewTime);
  document.title = `${screen.score[0]}:${screen.score[1]} — Kestrava`;
  showControls(screen, state, viewing);
  showTimeline(state);
  panels.update();
  if (state === 'closed' && !cardShown) showResultCard();
}

function showSideScreens() {
  const side = match.sideScreen;
  $('statisticsScreen').hidden = side !== 'statistics';
  $('substitutionScreen').hidden = side !== 'substitution';
  if (side === 'statistics')
    for (const [name, text] of Object.entries(match.screen('statistics').captions)) setText(control('statistics', name), text);
  if (side === 'substitution' && openSide !== side) {
    // Each opening starts from the first rows; names swapped earlier stay where they are.
    const lists = match.substitutionLists();
    for (const [name, rows] of Object.entries(lists)) {
      const list = control('substitution', name);
      list.replaceChildren(...rows.map((row) => new Option(row)));
      list.selectedIndex = rows.length ? 0 : -1;
    }
  }
  if (side !== openSide) {
    // The keyboard goes to the screen in front, and back to where it was when it closes.
    if (side === 'substitution') control('substitution', 'fieldPlayers').focus();
    else if (side === 'statistics') control('statistics', 'exitButton').focus();
    else if (openSide) document.querySelector(`[data-side="${openSide}"]`)?.focus();
  }
  openSide = side;
}

// The touch controls as the match stands: pressed, and whether they can act now.
function showControls(screen, state, viewing) {
  const pressed = (button, on) => button.setAttribute('aria-pressed', String(on));
  for (const button of document.querySelectorAll('#controlBar [data-action]')) {
    const action = button.dataset.action;
    if (action === 'Pause') {
      pressed(button, screen.paused);
      button.disabled = !screen.pauseWorks && !screen.paused;
    } else if (action === 'Sound') pressed(button, screen.sound);
    else if (action === 'FullScreen') pressed(button, Boolean(document.fullscreenElement));
    else if (action.startsWith('Tactic')) {
      pressed(button, table.actions[action] - table.actions.TacticStorm === screen.tactic);
      button.disabled = !screen.tacticsWork;
    } else if (action === 'StepForward' || action === 'ToLive') button.disabled = !viewing;
    else button.disabled = !screen.lookingBackWorks && action !== 'Slower' && action !== 'Faster';
  }
  const side = match.sideScreen;
  for (const button of document.querySelectorAll('#controlBar [data-side]')) {
    const which = button.dataset.side;
    pressed(button, side === which);
    const link = which === 'statistics' ? 'statisticsLink' : 'substitutionsLink';
    button.disabled = side !== which && (side !== null || !screen.visible[link]);
  }
  $('clipButton').disabled = !screen.lookingBackWorks;
  void state;
}

// The match's time as a bar under the pitch: what has been played, where the view is, and a
// mark for each banner (goals, set pieces, substitutions, the start and the finish) and tactic
// change. Looking back there goes through the same looking back as the keys.
function timelineSpan(live, state) {
  return state === 'ended' || state === 'closed' ? Math.max(live, 1) : Math.max(live, TIMELINE_MIN_MS);
}

function showTimeline(state) {
  const { live, marks } = match.timeline();
  const span = timelineSpan(live, state);
  const key = `${span} ${marks.length}`;
  if (key !== marksShown) {
    marksShown = key;
    $('timelineMarks').replaceChildren(...marks.map((mark) => {
      const element = document.createElement('span');
      element.className = `mark ${mark.kind}${mark.team ? ` team${mark.team}` : ''}`;
      element.style.left = `${(100 * mark.time) / span}%`;
      element.title = `${mark.word} (${clockOf(mark.time)})`;
      element.dataset.time = String(mark.time);
      return element;
    }));
  }
  const view = match.viewTime;
  $('timelinePlayed').style.width = `${(100 * live) / span}%`;
  $('timelineCursor').style.left = `${(100 * view) / span}%`;
  const timeline = $('timeline');
  timeline.setAttribute('aria-valuemax', String(Math.round(span / 1000)));
  timeline.setAttribute('aria-valuenow', String(Math.round(view / 1000)));
  timeline.setAttribute('aria-valuetext', `${clockOf(view)}, на часах ${$('clock').textContent}${match.viewing ? ', повтор' : ''}`);
  timeline.dataset.span = String(span);
}

function lookBackFromTimeline(event) {
  const box = $('timeline').getBoundingClientRect();
  const share = Math.max(0, Math.min(1, (event.clientX - box.left) / box.width));
  const { live } = match.timeline();
  match.lookBackTo(share * timelineSpan(live, match.state));
  show();
}

// The caption over the pitch (empty: none), in a font of `fontHeight` of the match screen's
// design pixels.
function showOverlay(text, fontHeight) {
  const overlay = $('overlay');
  overlay.hidden = !text;
  overlay.textContent = text;
  if (fontHeight) overlay.style.fontSize = `${scaled(fontHeight, layouts.match.designDpi)}px`;
}

// A caption for a second on the screen in front: a side screen's own, else the match screen's.
function showCaption(text) {
  const side = match.sideScreen;
  const front = side ? control(side, 'LblCaption') : $('speedBadge');
  for (const caption of [$('speedBadge'), control('statistics', 'LblCaption'), control('substitution', 'LblCaption')])
    caption.hidden = caption !== front;
  front.textContent = text;
  clearTimeout(captionTimer);
  captionUntil = performance.now() + table.captionMs;
  captionTimer = setTimeout(() => (front.hidden = true), table.captionMs);
}

// The caption's second is over (also when its timer was held up, as a browser may hold one).
function hideStaleCaption() {
  if (performance.now() < captionUntil) return;
  for (const caption of [$('speedBadge'), control('statistics', 'LblCaption'), control('substitution', 'LblCaption')])
    caption.hidden = true;
}

// After the close: the score (a cup tie's decided one too), the figures, and what next.
function showResultCard() {
  cardShown = true;
  const result = match.result();
  const teams = ['team1Name', 'team2Name'].map((n) => layouts.match.controls.find((c) => c.name === n).text);
  const score = $('resultScore');
  score.replaceChildren(teams[0], Object.assign(document.createElement('span'), {
    className: 'goals', textContent: `${result.goals1} : ${result.goals2}`,
  }), teams[1]);
  const decided = result.decidedGoals1 !== result.goals1 || result.decidedGoals2 !== result.goals2;
  $('resultDecided').hidden = !decided;
  $('resultDecided').textContent = `Победитель определён: ${result.decidedGoals1} : ${result.decidedGoals2}`;
  const rows = match.statisticsRows().slice(1);
  $('resultFigures').replaceChildren(...rows.map((row) => {
    const tr = document.createElement('tr');
    for (const cell of row[2] === '' ? [row[0], row[1]] : row) tr.append(Object.assign(document.createElement('td'), { textContent: cell }));
    if (row[2] === '') tr.lastChild.colSpan = 2;
    return tr;
  }));
  $('resultCard').hidden = false;
  $('newMatchButton').focus();
}

// ---- The user's actions: DOM events as the view's keys and actions ------------------------

// A key as the view's table counts it: a named key by its code, a key that types one
// character by that character upper case.
function viewKey(event) {
  const named = { Escape: 'Escape', F11: 'F11', ArrowLeft: 'Left', ArrowRight: 'Right', Home: 'Home', End: 'End',
    PageUp: 'PageUp', PageDown: 'PageDown' }[event.key];
  if (named) return table.keys[named];
  const upper = event.key.toUpperCase();
  return [...upper].length === 1 ? upper.codePointAt(0) : 0;
}

function viewModifiers(event) {
  const m = table.modifiers;
  return (event.shiftKey ? m.Shift : 0) | (event.ctrlKey ? m.Control : 0) | (event.altKey ? m.Alt : 0) |
    (event.metaKey ? m.Meta : 0);
}

function onKey(event) {
  sound.start();
  if (!match || $('matchView').hidden || event.target.matches?.('input, textarea')) return;
  if (event.key === 'Escape' && !$('resultCard').hidden) {
    $('resultCard').hidden = true; // the closed match stands behind it
    event.preventDefault();
    return;
  }
  const key = viewKey(event);
  // C and K (С and Л on a Russian layout) open and close the page's own panels, as their buttons.
  const panel = { [table.actions.ChancesLine]: 'chances', [table.actions.CommentaryLine]: 'commentary' }[
    engine.keyAction(key, viewModifiers(event))];
  if (panel) {
    if (!event.repeat) panels.toggle(panel);
    event.preventDefault();
    show();
    return;
  }
  // A key held down acts once, as in the window.
  const taken = event.repeat ? engine.isWatchingKey(key) : match.key(key, viewModifiers(event));
  if (taken) event.preventDefault();
  show();
}

function clicked(id, action) {
  $(id).addEventListener('click', (event) => {
    event.preventDefault();
    if (match) action(event);
    show();
  });
}

// The names of the keys that give an action, for the buttons' hints.
function keysOf(action) {
  const names = { [table.keys.Left]: '←', [table.keys.Right]: '→', [table.keys.Home]: 'Home', [table.keys.End]: 'End',
    [table.keys.PageUp]: 'PageUp', [table.keys.PageDown]: 'PageDown', [table.keys.F11]: 'F11',
    [table.keys.Escape]: 'Esc', 32: 'Пробел' };
  const keys = table.bindings.filter(([, rule, a]) => a === action && rule !== 'control').map(([key]) => names[key] ?? String.fromCodePoint(key));
  return [...new Set(keys)].filter((k) => /^[\x20-\x7e←→]+$|^Пробел$/.test(k));
}

function wireControls() {
  const texts = { TacticStorm: 0, TacticAttack: 1, TacticDefence: 2, TacticFortress: 3 };
  for (const button of document.querySelectorAll('#controlBar [data-action]')) {
    const action = table.actions[button.dataset.action];
    if (button.dataset.action in texts) {
      button.textContent = engine.tactics[texts[button.dataset.action]].name;
      button.setAttribute('aria-label', `Ваша команда играет: ${button.textContent}`);
    }
    const keys = keysOf(action);
    const name = button.getAttribute('aria-label');
    if (keys.length) {
      button.title = `${name} (${keys.join(', ')})`;
      button.setAttribute('aria-keyshortcuts', keys.map((k) => ({ '←': 'ArrowLeft', '→': 'ArrowRight', Пробел: 'Space' })[k] ?? k).join(' '));
    } else button.title = name;
    button.addEventListener('click', () => {
      sound.start();
      if (match) match.act(action);
      show();
    });
  }
  for (const button of document.querySelectorAll('#controlBar [data-side]')) {
    const link = button.dataset.side === 'statistics' ? 'statisticsLink' : 'substitutionsLink';
    button.textContent = layouts.match.controls.find((c) => c.name === link).text;
    button.addEventListener('click', () => {
      if (!match) return;
      if (match.sideScreen === button.dataset.side) match.closeSideScreen();
      else match.openSideScreen(button.dataset.side);
      show();
    });
  }
}

// ---- Save, share, open -------------------------------------------------------------------

function save() {
  const text = match.matchFile();
  const seed = /^seed (\d+)$/m.exec(text)?.[1] ?? 'match';
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  link.download = `kestrava-${seed}.kmatch`;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

const matchLink = (moment = null) =>
  `${location.href.split('#')[0]}#match=${base64UrlEncode(match.matchFile())}${moment === null ? '' : `&t=${clockOf(moment)}`}`;

// The phone's share sheet where there is one; else the link in a field to select, and on the
// clipboard when the browser lets the page write it.
async function shareLink(url, what, done) {
  $('shareButton').dataset.link = url;
  if (navigator.share) {
    try {
      await navigator.share({ title: document.title, text: what, url });
      return;
    } catch (e) {
      if (e.name === 'AbortError') return;
    }
  }
  $('shareBox').hidden = false;
  $('shareField').value = url;
  $('shareField').focus();
  $('shareField').select();
  try {
    await navigator.clipboard.writeText(url);
    showMessage(done);
  } catch {
    showMessage('Ссылка в поле ниже: выделите её и скопируйте');
  }
}

function wire() {
  document.addEventListener('keydown', onKey);
  document.addEventListener('pointerdown', () => sound.start());
  document.addEventListener('fullscreenchange', () => {
    match?.setFullScreen(Boolean(document.fullscreenElement));
    fit();
    show();
  });
  document.addEventListener('visibilitychange', () => {
    if (!match) return;
    if (document.hidden && !match.paused) autoPaused = match.setPaused(true);
    else if (!document.hidden && autoPaused) {
      autoPaused = false;
      match.setPaused(false);
    }
    show();
  });
  clicked('statisticsLink', () => match.openSideScreen('statistics'));
  clicked('substitutionsLink', () => match.openSideScreen('substitution'));
  clicked('statisticsExitButton', () => match.closeSideScreen());
  clicked('substitutionExitButton', () => match.closeSideScreen());
  clicked('substitutionSubstituteButton', () =>
    match.chooseSubstitution(control('substitution', 'fieldPlayers').selectedIndex,
      control('substitution', 'bench').selectedIndex));
  clicked('closeButton', () => match.close());
  // A tap on the pitch pauses and goes on, as on a video.
  clicked('pitch', () => match.act(table.actions.Pause));
  const timeline = $('timeline');
  timeline.addEventListener('pointerdown', (event) => {
    if (!match) return;
    timeline.setPointerCapture(event.pointerId);
    lookBackFromTimeline(event);
  });
  timeline.addEventListener('pointermove', (event) => {
    if (match && timeline.hasPointerCapture(event.pointerId)) lookBackFromTimeline(event);
  });
  clicked('saveButton', save);
  clicked('shareButton', () => shareLink(matchLink(), document.title, 'Ссылка на матч скопирована'));
  clicked('cardShareButton', () => shareLink(matchLink(), document.title, 'Ссылка на матч скопирована'));
  clicked('clipButton', () => shareLink(matchLink(Math.max(0, match.viewTime - CLIP_MS)), document.title,
    'Ссылка на последние 15 с скопирована'));
  clicked('againButton', () => start(opened.file, opened.name, { speed: match.pace }));
  clicked('cardCloseButton', () => ($('resultCard').hidden = true));
  for (const id of ['newMatchButton', 'startAgainButton'])
    $(id).addEventListener('click', () => {
      history.pushState(null, '', location.pathname + location.search);
      showStart(new URLSearchParams());
    });
  $('startForm').addEventListener('submit', play);
  // The browser's own word for a wrong number would be in its language: the page says it.
  $('seedInput').addEventListener('input', () => {
    const typed = $('seedInput').value.trim();
    const good = typed === '' || (/^\d{1,19}$/.test(typed) && BigInt(typed) <= 2n ** 63n - 1n);
    $('seedInput').setCustomValidity(good ? '' : 'Номер матча — целое число от 0 до 9223372036854775807');
  });
  $('cupInput').addEventListener('change', () => ($('roundInput').disabled = !$('cupInput').checked));
  for (const id of ['openFileButton', 'startOpenFile']) $(id).addEventListener('click', () => $('filePicker').click());
  $('filePicker').addEventListener('change', (e) => {
    const file = e.target.files?.[0];
    if (file) startFromFile(file);
    e.target.value = '';
  });
  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('dropping');
    const file = e.dataTransfer?.files?.[0];
    if (file) startFromFile(file);
  });
  window.addEventListener('hashchange', startFromFragment);
  window.addEventListener('popstate', startFromFragment);
  window.addEventListener('resize', fit);
  document.fonts?.ready.then(fit);
}

// ---- Loading ----------------------------------------------------------------------------------

// The screens and the controls fitted to the window (screens.js), at the zoom the user asked
// for where it fits.
function fit() {
  currentZoom = fitScreens(layouts, userZoom) ?? currentZoom;
}

async function loadPitch() {
  const image = new Image();
  image.src = 'pitch.png';
  await image.decode();
  const scratch = document.createElement('canvas');
  scratch.width = PITCH_WIDTH;
  scratch.height = PITCH_HEIGHT;
  const c = scratch.getContext('2d');
  c.drawImage(image, 0, 0);
  return c.getImageData(0, 0, PITCH_WIDTH, PITCH_HEIGHT);
}

async function main() {
  const [loaded, pitch] = await Promise.all([loadEngine(), loadPitch()]);
  engine = loaded;
  table = engine.watchTable;
  pitchImage = pitch;
  layouts = buildScreens(engine);
  panels = createPanels(engine);
  frame = $('pitch').getContext('2d').createImageData(PITCH_WIDTH, PITCH_HEIGHT);
  fillStartChoices();
  wireControls();
  wire();
  lastWall = performance.now();
  setInterval(pace, PACE_MS);
  startFromFragment();
  document.body.dataset.ready = 'yes';
  // The site kept for the next visit, once this one shows its match.
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
}

main().catch((e) => {
  $('loading').textContent = `Страница не загрузилась: ${e.message}`;
  throw e;
});
