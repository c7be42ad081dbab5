// The match page: the engine (engine.mjs, WebAssembly) plays the match and decides, as the
// program's window has it, what each screen shows and what each key and click does (the view
// layer behind the bridge). This file keeps the page's own part: the screens built from the
// view's layouts as elements, DOM events handed over as the view's keys and actions, the
// wall-clock pace, sound, and what the view asks of the page. What to play comes from the
// address's fragment:
//   #seed=N  or  #match=<match file in base64url>,  and speed, zoom, cup, round, tactic1, tactic2.
import { loadEngine, matchFileText, MatchFileError, PITCH_WIDTH, PITCH_HEIGHT, TICK_MS } from './engine.mjs';

const $ = (id) => document.getElementById(id);
const PACE_MS = 10; // how often the page's timer looks at the wall clock
// The screens are laid out as the program lays them out on a screen of 96 dpi: each control
// at its design place scaled from its screen's design resolution.
const SCREEN_DPI = 96;
const SCREENS = { match: 'stage', statistics: 'statisticsScreen', substitution: 'substitutionScreen', banner: 'banner' };

let engine = null;
let table = null; // the watching's key table and actions
const layouts = {};
let match = null;
let zoom = 1;
let owedMs = 0; // match time the wall clock has run ahead of the match
let lastWall = 0;
let shownFrame = null;
let openSide = null;
let escTimer = 0;
let captionTimer = 0;

const canvas = () => $('pitch');
let frame = null;
let pitchImage = null;

// ---- Sound: the program's sound set through Web Audio, from the first key or click ----

const sound = {
  context: null,
  buffers: new Map(),
  enabled: localStorage.getItem('kestrava.sound') !== 'off',
  available: Boolean(window.AudioContext || window.webkitAudioContext),
  start() {
    if (this.context || !this.available) return;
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
  },
};

// ---- The screens, built from the view's layouts ------------------------------------------

const scaled = (x, dpi) => Math.round((x * SCREEN_DPI) / dpi);

// The element id of a screen's control: the match screen's is its name, a side screen's the
// screen's name and its own (statisticsGoalsTeam1).
const idOf = (screen, name) => (screen === 'match' ? name : screen + name[0].toUpperCase() + name.slice(1));
const control = (screen, name) => $(idOf(screen, name));

function place(element, c, dpi, screenWidth) {
  const left = scaled(c.left, dpi);
  const width = scaled(c.left + c.width, dpi) - left;
  const s = element.style;
  s.top = `${scaled(c.top, dpi)}px`;
  if (c.kind === 'label' && c.fitsText && !c.growsToText) {
    // Sized to its text; a right-aligned label keeps its right edge.
    if (c.align === 'right') s.right = `${screenWidth - left - width}px`;
    else s.left = `${left}px`;
    return;
  }
  s.left = `${left}px`;
  if (c.kind === 'picture') return; // the size of its bitmap
  s.height = `${scaled(c.top + c.height, dpi) - scaled(c.top, dpi)}px`;
  if (c.growsToText && c.align === 'left') {
    s.minWidth = `${width}px`;
    s.width = 'max-content';
  } else {
    s.width = `${width}px`;
  }
}

function makeControl(screen, c, layout) {
  let element;
  if (c.kind === 'picture') {
    element = document.createElement(c.clickable ? 'button' : 'span');
    const image = document.createElement('img');
    image.src = c.picture;
    image.alt = '';
    element.append(image);
  } else if (c.kind === 'pitch') {
    element = document.createElement('div');
    element.innerHTML = `<canvas id="pitch" width="${PITCH_WIDTH}" height="${PITCH_HEIGHT}"></canvas>` +
      '<div id="overlay" hidden></div>';
  } else if (c.kind === 'list') {
    element = document.createElement('select');
    element.size = c.rows.length;
    element.style.setProperty('--row', `${scaled(c.rowHeight, layout.designDpi)}px`);
  } else {
    element = document.createElement(c.clickable ? 'button' : 'div');
    element.textContent = c.text;
    element.style.textAlign = c.align === 'centre' ? 'center' : c.align;
    element.style.color = c.colour;
    if (c.background) element.style.background = c.background;
  }
  element.id = idOf(screen, c.name);
  element.classList.add('control', c.kind);
  if (c.clickable) element.classList.add(screen === 'substitution' ? 'textButton' : 'link');
  const fontHeight = c.fontHeight || layout.fontHeight;
  if (fontHeight) element.style.fontSize = `${scaled(fontHeight, layout.designDpi)}px`;
  if (c.kind === 'label') element.style.fontWeight = c.bold ? 'bold' : 'normal';
  place(element, c, layout.designDpi, scaled(layout.width, layout.designDpi));
  element.hidden = !c.visible;
  return element;
}

function buildScreen(screen) {
  const layout = engine.layout(screen);
  const root = $(SCREENS[screen]);
  const width = scaled(layout.width, layout.designDpi);
  const height = scaled(layout.height, layout.designDpi);
  root.style.width = `${width}px`;
  root.style.height = `${height}px`;
  if (screen === 'match') {
    document.documentElement.style.setProperty('--stage-width', `${width}px`);
    document.documentElement.style.setProperty('--stage-height', `${height}px`);
  } else {
    // Centred on the match screen, at whole pixels.
    const stage = layouts.match;
    root.style.left = `${Math.floor((scaled(stage.width, stage.designDpi) - width) / 2)}px`;
    root.style.top = `${Math.floor((scaled(stage.height, stage.designDpi) - height) / 2)}px`;
  }
  root.style.background = layout.colour;
  root.style.setProperty('--frame', layout.navyFrame ? layout.navy : 'transparent');
  if (layout.title) root.setAttribute('aria-label', layout.title);
  for (const c of layout.controls) root.append(makeControl(screen, c, layout));
  if (layout.caption) {
    const caption = makeControl(screen, layout.caption, layout);
    caption.classList.add('caption');
    root.append(caption);
  }
  return layout;
}

function buildScreens() {
  for (const screen of Object.keys(SCREENS)) layouts[screen] = buildScreen(screen); // the match screen first
  const styles = engine.textStyles;
  const root = document.documentElement.style;
  root.setProperty('--link', styles.linkPlain.colour);
  root.setProperty('--link-hot', styles.linkHot.colour);
  frame = canvas().getContext('2d').createImageData(PITCH_WIDTH, PITCH_HEIGHT);
}

// ---- What to play ----------------------------------------------------------------------

function fragment() {
  return new URLSearchParams(location.hash.replace(/^#/, ''));
}

// The bytes a #match link holds, for the match-file reader to judge as it judges a file's.
function base64UrlDecode(text) {
  const b64 = text.replace(/-/g, '+').replace(/_/g, '/').replace(/=+$/, '');
  if (!/^[A-Za-z0-9+/]*$/.test(b64)) throw new MatchFileError('the link does not hold a match file (not base64url)');
  // Four characters carry three bytes; one left over carries none: the link was cut or damaged.
  if (b64.length % 4 === 1)
    throw new MatchFileError('the link is damaged: its base64url text breaks off in the middle of a byte');
  let binary;
  try {
    binary = atob(b64 + '='.repeat((4 - (b64.length % 4)) % 4));
  } catch {
    throw new MatchFileError('the link does not hold a match file (not base64url)');
  }
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

function base64UrlEncode(text) {
  const bytes = new TextEncoder().encode(text);
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// A tactic as the address gives it: its key or its code; defence when none is given.
function tacticOf(text) {
  const keys = engine.tactics.map((t) => t.key);
  if (text === null) return keys[2];
  return /^[0-3]$/.test(text) ? keys[Number(text)] : keys.includes(text) ? text : null;
}

// The match file the fragment asks for (its text or bytes), with the name its messages carry.
// Without a seed the match file gets a random one, written into it.
function requestedMatch(params) {
  if (params.has('match')) return base64UrlDecode(params.get('match'));
  const seed = params.has('seed') ? params.get('seed') : undefined;
  if (seed !== undefined && !/^\d{1,19}$/.test(seed))
    throw new MatchFileError(`--seed: '${seed}' is not a whole number 0..9223372036854775807`);
  const t1 = tacticOf(params.get('tactic1'));
  const t2 = tacticOf(params.get('tactic2'));
  if (!t1 || !t2) throw new MatchFileError(`a tactic is one of ${engine.tactics.map((t) => t.key).join(', ')} (or 0..3)`);
  const round = params.has('round') ? params.get('round') : '0';
  if (!/^\d{1,3}$/.test(round) || Number(round) > 255) throw new MatchFileError(`--round: '${round}' is not 0..255`);
  const cup = params.has('cup') && params.get('cup') !== '0';
  return matchFileText({ seed, cup, round: Number(round), tactic1: t1, tactic2: t2 });
}

function applyZoom(params) {
  const z = Number(params.get('zoom'));
  const fits = Math.max(1, Math.min(4, Math.floor((window.innerWidth - 16) / $('stage').offsetWidth)));
  setZoom(Number.isInteger(z) && z >= 1 && z <= 4 ? z : fits);
}

function setZoom(z) {
  zoom = Math.max(1, Math.min(4, z));
  document.documentElement.style.setProperty('--zoom', String(zoom));
}

// ---- Starting a match ------------------------------------------------------------------

function showMessage(text) {
  $('message').textContent = text;
}

// Opens a match file (its text or bytes); a bad one leaves the page as it was and says why in
// one line.
function start(file, name, speed = 1) {
  let next;
  try {
    next = engine.open(file);
  } catch (e) {
    if (!(e instanceof MatchFileError)) throw e;
    showMessage(`${name}: ${e.message}`);
    return false;
  }
  if (match) match.free();
  match = next;
  showMessage('');
  const seed = /^seed (\d+)$/m.exec(match.matchFile());
  $('seedText').textContent = seed ? `seed ${seed[1]}` : '';
  if (pitchImage) match.setPitch(pitchImage);
  match.setPace(speed);
  match.setSound(sound.available, sound.enabled);
  match.setFullScreen(Boolean(document.fullscreenElement));
  clearTimeout(escTimer);
  showOverlay('', 0);
  owedMs = 0;
  lastWall = performance.now();
  shownFrame = null;
  show();
  return true;
}

// Whatever the address holds, the page says in one line what it cannot play and stays ready
// for the next link, file or drop.
function startFromFragment() {
  if (!engine) return; // main() starts from the address once the engine is loaded
  const params = fragment();
  const name = params.has('match') ? '#match' : '#seed';
  try {
    applyZoom(params);
    start(requestedMatch(params), name, Number(params.get('speed')) || 1);
  } catch (e) {
    showMessage(`${name}: ${e instanceof MatchFileError ? e.message : `the link cannot be played (${e.message})`}`);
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
    showMessage(`${file.name}: cannot read it: ${e.message}`);
    return;
  }
  start(bytes, file.name, match ? match.pace : 1);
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
    } else if (name === 'zoom') setZoom(zoom + Number(args[0]));
    else if (name === 'sound') sound.set(args[0] === '1');
  }
}

function show() {
  if (!match) return;
  serve();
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
  const shown = match.viewing ? `past ${match.viewTime}` : `live ${match.ticks}`;
  if (shown !== shownFrame && match.drawInto(frame)) {
    canvas().getContext('2d').putImageData(frame, 0, 0);
    shownFrame = shown;
    if (!document.body.dataset.firstFrameMs) document.body.dataset.firstFrameMs = String(Math.round(performance.now()));
  }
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
    control('substitution', 'fieldPlayers').focus();
  }
  openSide = side;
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
  captionTimer = setTimeout(() => (front.hidden = true), table.captionMs);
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
  if (!match || event.target.matches?.('input[type=text], input[type=number], textarea')) return;
  const key = viewKey(event);
  // A key held down acts once, as in the window.
  const taken = event.repeat ? engine.isWatchingKey(key) : match.key(key, viewModifiers(event));
  if (taken) event.preventDefault();
  show();
}

function clicked(id, action) {
  $(id).addEventListener('click', (event) => {
    event.preventDefault();
    if (match) action();
    show();
  });
}

// ---- Save, share, open -------------------------------------------------------------------

function save() {
  if (!match) return;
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

async function share() {
  if (!match) return;
  const url = `${location.href.split('#')[0]}#match=${base64UrlEncode(match.matchFile())}`;
  $('shareButton').dataset.link = url;
  try {
    await navigator.clipboard.writeText(url);
    showMessage('Ссылка на матч скопирована');
  } catch {
    showMessage(url);
  }
}

function wire() {
  document.addEventListener('keydown', onKey);
  document.addEventListener('pointerdown', () => sound.start());
  document.addEventListener('fullscreenchange', () => match?.setFullScreen(Boolean(document.fullscreenElement)));
  clicked('statisticsLink', () => match.openSideScreen('statistics'));
  clicked('substitutionsLink', () => match.openSideScreen('substitution'));
  clicked('statisticsExitButton', () => match.closeSideScreen());
  clicked('substitutionExitButton', () => match.closeSideScreen());
  clicked('substitutionSubstituteButton', () =>
    match.chooseSubstitution(control('substitution', 'fieldPlayers').selectedIndex,
      control('substitution', 'bench').selectedIndex));
  clicked('closeButton', () => match.close());
  $('saveButton').addEventListener('click', save);
  $('shareButton').addEventListener('click', share);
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
  buildScreens();
  wire();
  lastWall = performance.now();
  setInterval(pace, PACE_MS);
  startFromFragment();
  document.body.dataset.ready = 'yes';
}

main();
