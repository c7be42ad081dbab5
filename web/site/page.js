// The match page: the engine (engine.mjs, WebAssembly) plays the match on the page's timers;
// this file shows what it reports and passes on what the user does, as the program's match
// screen does. What to play comes from the address's fragment:
//   #seed=N  or  #match=<match file in base64url>,  and speed, zoom, cup, round, tactic1, tactic2.
import { loadEngine, matchFileText, MatchFileError, PITCH_WIDTH, PITCH_HEIGHT, TICK_MS } from './engine.mjs';

const $ = (id) => document.getElementById(id);
const SPEEDS = [0.25, 0.5, 1, 2, 4, 8, 16];
const TACTICS = ['storm', 'attack', 'defence', 'fortress'];
const STEP_BACK_MS = 10000; // Left and Right
const BEFORE_MOMENT_MS = 3000; // PageUp and PageDown land this long before the moment
const BEFORE_GOAL_MS = 6000; // R starts this long before the goal ...
const BANNER_MS = 2000; // ... and ends with its banner
const CAPTION_MS = 1000; // wall time a pace or sound caption stays up
const ESC_WAIT_MS = 2000; // wall time in which a second Esc closes the match
const PACE_MS = 10; // how often the page's timer looks at the wall clock

let engine = null;
let match = null;
let matchName = '';
let speed = 1;
let paused = false;
let panelOpen = null; // 'statistics' | 'substitutions' | null
let owedMs = 0; // match time the wall clock has run ahead of the match
let lastWall = 0;
let shownTicks = -1;
let replayStep = TICK_MS; // looking back: match time per tick's worth
let replayEnd = null;
let viewGoals = 0;
let escArmed = false;
let escTimer = 0;
let captionTimer = 0;
let paceTimer = 0;
let teamSheet = null; // the substitution screen's lists as the user has swapped them

const canvas = $('pitch');
const context = canvas.getContext('2d');
const frame = context.createImageData(PITCH_WIDTH, PITCH_HEIGHT);
let pitchImage = null;

// ---- Sound: the program's sound set through Web Audio, from the first key or click ----

const sound = {
  context: null,
  buffers: new Map(),
  enabled: localStorage.getItem('kestrava.sound') !== 'off',
  start() {
    if (this.context) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    this.context = new Context();
    for (const cue of ['Click', 'Goal', '0', '1', '2', '3', '4', '5', '6', '7', '8'])
      fetch(`sounds/${cue}.wav`)
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.statusText))))
        .then((data) => this.context.decodeAudioData(data))
        .then((buffer) => this.buffers.set(cue, buffer))
        .catch(() => {}); // a cue that cannot load stays silent
  },
  play(cue) {
    if (!this.enabled || !this.context) return;
    const buffer = this.buffers.get(cue);
    if (!buffer) return;
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.connect(this.context.destination);
    source.start();
  },
  toggle() {
    this.enabled = !this.enabled;
    localStorage.setItem('kestrava.sound', this.enabled ? 'on' : 'off');
    return this.enabled;
  },
};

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

function tacticOf(text) {
  if (text === null) return 'defence';
  if (/^[0-3]$/.test(text)) return TACTICS[Number(text)];
  return TACTICS.includes(text) ? text : null;
}

// The match file the fragment asks for (its text or bytes), with the name its messages carry.
// Without a seed the match file gets a random one, written into it.
function requestedMatch(params) {
  if (params.has('match')) return { name: '#match', file: base64UrlDecode(params.get('match')) };
  const seed = params.has('seed') ? params.get('seed') : undefined;
  if (seed !== undefined && !/^\d{1,19}$/.test(seed))
    throw new MatchFileError(`--seed: '${seed}' is not a whole number 0..9223372036854775807`);
  const t1 = tacticOf(params.get('tactic1'));
  const t2 = tacticOf(params.get('tactic2'));
  if (!t1 || !t2) throw new MatchFileError('a tactic is one of storm, attack, defence, fortress (or 0..3)');
  const round = params.has('round') ? params.get('round') : '0';
  if (!/^\d{1,3}$/.test(round) || Number(round) > 255) throw new MatchFileError(`--round: '${round}' is not 0..255`);
  const cup = params.has('cup') && params.get('cup') !== '0';
  return {
    name: '#seed',
    file: matchFileText({ seed, cup, round: Number(round), tactic1: t1, tactic2: t2 }),
  };
}

function applyViewOptions(params) {
  const s = Number(params.get('speed'));
  speed = SPEEDS.includes(s) ? s : 1;
  const z = Number(params.get('zoom'));
  const fits = Math.max(1, Math.min(4, Math.floor((window.innerWidth - 16) / 754)));
  const zoom = Number.isInteger(z) && z >= 1 && z <= 4 ? z : fits;
  document.documentElement.style.setProperty('--zoom', String(zoom));
}

// ---- Starting a match ------------------------------------------------------------------

function showMessage(text) {
  $('message').textContent = text;
}

// Opens a match file (its text or bytes); a bad one leaves the page as it was and says why in
// one line.
function start(file, name) {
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
  matchName = name;
  showMessage('');
  const seed = /^seed (\d+)$/m.exec(match.matchFile());
  $('seedText').textContent = seed ? `seed ${seed[1]}` : '';
  if (pitchImage) match.setPitch(pitchImage);
  paused = false;
  panelOpen = null;
  $('statisticsPanel').hidden = true;
  $('substitutionPanel').hidden = true;
  escArmed = false;
  replayEnd = null;
  owedMs = 0;
  lastWall = performance.now();
  shownTicks = -1;
  teamSheet = null;
  $('competitionHeader').textContent = match.header;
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
    applyViewOptions(params);
    const { file } = requestedMatch(params);
    start(file, name);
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
  start(bytes, file.name);
}

// ---- The pace: the match moves on the page's timer --------------------------------------

function pace() {
  const now = performance.now();
  const wall = now - lastWall;
  lastWall = now;
  if (!match || paused || panelOpen) return;
  owedMs = Math.min(owedMs + wall * speed, 60000);
  const steps = Math.floor(owedMs / TICK_MS);
  if (steps <= 0) return;
  owedMs -= steps * TICK_MS;
  if (match.viewing) {
    for (let i = 0; i < steps && match.viewing; ++i) stepReplay();
  } else if (match.state !== 'closed') {
    // A closed match stands where it closed: looking back goes back from there.
    match.advance(steps * TICK_MS);
  }
  show();
}

// One tick's worth while looking back: the past plays on, and is live again once it has
// caught up (or R's goal has had its banner).
function stepReplay() {
  const t = match.viewTime + replayStep;
  if ((replayEnd !== null && t >= replayEnd) || t >= match.playTime) {
    returnToLive();
    return;
  }
  match.seek(t);
  const goals = match.goals(1) + match.goals(2);
  if (goals > viewGoals) sound.play('Goal'); // a goal seen again is heard again
  viewGoals = goals;
}

function seekTo(time) {
  if (time >= match.playTime) {
    returnToLive();
    return;
  }
  if (!match.viewing) {
    replayStep = TICK_MS;
    replayEnd = null;
  }
  match.seek(Math.max(0, time));
  viewGoals = match.goals(1) + match.goals(2);
  shownTicks = -1;
  show();
}

function returnToLive() {
  if (!match.viewing) return;
  match.seek(Infinity);
  replayEnd = null;
  replayStep = TICK_MS;
  shownTicks = -1;
  show();
}

// ---- Showing ------------------------------------------------------------------------------

function setText(id, text) {
  const element = $(id);
  if (element.textContent !== text) element.textContent = text;
}

function show() {
  if (!match) return;
  for (const cue of match.takeEffects()) sound.play(cue);
  const state = match.state;
  if (document.body.dataset.matchState !== state) {
    document.body.dataset.matchState = state;
    if (state === 'closed') endWatchingKeys();
  }
  setText('clock', match.clock);
  setText('score1', String(match.goals(1)));
  setText('score2', String(match.goals(2)));
  const banner = match.banner;
  const viewing = match.viewing;
  // The live banner waits while the past is shown; the past's banner is in the caption.
  $('banner').hidden = !banner || viewing;
  if (banner && !viewing) setText('banner', banner);
  $('replayCaption').hidden = !viewing;
  if (viewing) setText('replayCaption', banner ? `Повтор: ${banner}` : 'Повтор');
  const walking = match.walking;
  $('walkCounter').hidden = walking <= 0 || state === 'closed';
  setText('walkCounter', String(walking));
  $('statisticsLink').hidden = !match.statisticsOffered;
  $('substitutionsLink').hidden = !match.substitutionsOffered;
  updateOverlay();
  if (panelOpen === 'statistics') fillStatistics();
  // The frame is drawn again only when a tick has moved (or the past is shown).
  const ticks = viewing ? -2 - match.viewTime : match.ticks;
  if (ticks !== shownTicks && match.drawInto(frame)) {
    context.putImageData(frame, 0, 0);
    shownTicks = ticks;
    if (!document.body.dataset.firstFrameMs) document.body.dataset.firstFrameMs = String(Math.round(performance.now()));
  }
}

function updateOverlay() {
  const overlay = $('overlay');
  let text = '';
  if (escArmed) text = 'Esc ещё раз — закрыть';
  else if (paused) text = 'Пауза';
  overlay.hidden = !text;
  overlay.textContent = text;
  overlay.style.fontSize = escArmed ? '14px' : '19px';
}

// As the program's match window on closing: no pause, no wait for a second Esc, nothing over
// the pitch (a closed match has nothing left to pause).
function endWatchingKeys() {
  paused = false;
  escArmed = false;
  clearTimeout(escTimer);
  updateOverlay();
}

function showCaption(text) {
  const badge = $('speedBadge');
  badge.textContent = text;
  badge.hidden = false;
  clearTimeout(captionTimer);
  captionTimer = setTimeout(() => (badge.hidden = true), CAPTION_MS);
}

// ---- Side panels ------------------------------------------------------------------------

function fillStatistics() {
  const table = $('statisticsTable');
  const rows = match.statistics();
  const html = rows.map((row) => `<tr>${row.map((cell) => `<td>${cell}</td>`).join('')}</tr>`).join('');
  if (table.innerHTML !== html) table.innerHTML = html;
}

function openPanel(which) {
  if (!match || panelOpen) return;
  // A closed match takes no substitution: its link is gone.
  if (which === 'substitutions' && !match.substitutionsOffered) return;
  match.click();
  panelOpen = which;
  if (which === 'statistics') {
    fillStatistics();
    $('statisticsPanel').hidden = false;
  } else {
    if (!teamSheet) {
      const sheet = match.teamSheet();
      teamSheet = { pitch: sheet.pitch.slice(), bench: sheet.bench.slice() };
    }
    fillList($('fieldPlayers'), teamSheet.pitch);
    fillList($('bench'), teamSheet.bench);
    $('substitutionPanel').hidden = false;
    $('fieldPlayers').focus();
  }
  show();
}

function fillList(select, numbers) {
  select.innerHTML = numbers.map((n) => `<option>Игрок ${n}</option>`).join('');
  select.selectedIndex = numbers.length ? 0 : -1;
}

function closePanel() {
  if (!panelOpen) return;
  $('statisticsPanel').hidden = true;
  $('substitutionPanel').hidden = true;
  panelOpen = null;
  lastWall = performance.now();
  show();
}

function substitute() {
  const out = $('fieldPlayers').selectedIndex;
  const on = $('bench').selectedIndex;
  match.click();
  if (out < 0 || on < 0) return;
  if (match.substitute(out + 1, on + 1)) {
    [teamSheet.pitch[out], teamSheet.bench[on]] = [teamSheet.bench[on], teamSheet.pitch[out]];
  }
  closePanel();
}

// ---- The user's actions ----------------------------------------------------------------

function closeMatch() {
  if (!match || match.state === 'closed') return;
  returnToLive(); // the live match is the one closed
  match.close();
  closePanel();
  show();
}

function escapeKey() {
  if (panelOpen) {
    match.click();
    closePanel();
  } else if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (match && match.state !== 'ended' && match.state !== 'closed' && !escArmed) {
    escArmed = true;
    clearTimeout(escTimer);
    escTimer = setTimeout(() => {
      escArmed = false;
      updateOverlay();
    }, ESC_WAIT_MS);
    updateOverlay();
  } else {
    closeMatch();
  }
}

function changeTactic(code) {
  if (!match || !match.watched || match.state === 'closed') return;
  match.setTactic(code);
  const rows = match.statistics();
  const tactics = rows.find((row) => row[0] === 'Тактика');
  if (tactics) showCaption(tactics[match.userTeam]);
  show();
}

function replayLastGoal() {
  const now = match.viewTime;
  const goals = match.moments().filter((m) => m.kind === 'goal' && m.time <= now);
  if (!goals.length) return;
  const goal = goals[goals.length - 1];
  seekTo(goal.time - BEFORE_GOAL_MS);
  if (!match.viewing) return;
  replayStep = TICK_MS / 2; // half speed
  replayEnd = goal.time + BANNER_MS;
}

function replayKey(key) {
  if (!match || !match.watched || panelOpen) return false;
  const now = match.viewTime;
  switch (key) {
    case 'ArrowLeft': seekTo(now - STEP_BACK_MS); break;
    case 'ArrowRight': if (match.viewing) seekTo(now + STEP_BACK_MS); break;
    case 'Home': seekTo(0); break;
    case 'End': returnToLive(); break;
    case 'PageUp': {
      const before = match.moments().filter((m) => m.time <= now + BEFORE_MOMENT_MS - 1);
      if (before.length) seekTo(before[before.length - 1].time - BEFORE_MOMENT_MS);
      break;
    }
    case 'PageDown': {
      const after = match.moments().find((m) => m.time > now + BEFORE_MOMENT_MS);
      if (after) seekTo(after.time - BEFORE_MOMENT_MS);
      else returnToLive();
      break;
    }
    case 'r': case 'R': case 'к': case 'К': replayLastGoal(); break;
    default: return false;
  }
  return true;
}

function stepSpeed(direction) {
  const i = SPEEDS.indexOf(speed);
  speed = SPEEDS[Math.max(0, Math.min(SPEEDS.length - 1, i + direction))];
  showCaption(`x${speed}`);
}

function onKey(event) {
  sound.start();
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  const key = event.key;
  let taken = true;
  if (key === ' ' || key === 'Spacebar') {
    // Nothing runs in a closed match (or before one is open): nothing to pause.
    if (match && match.state !== 'closed') {
      paused = !paused;
      lastWall = performance.now();
      updateOverlay();
    }
  } else if (key === '+' || key === '=') stepSpeed(1);
  else if (key === '-' || key === '_') stepSpeed(-1);
  else if (key === 'm' || key === 'M' || key === 'ь' || key === 'Ь') showCaption(sound.toggle() ? 'Звук вкл' : 'Звук выкл');
  else if (key === 'f' || key === 'F' || key === 'а' || key === 'А') {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen?.().catch(() => {});
  } else if (key === 'Escape') escapeKey();
  else if (/^[1-4]$/.test(key)) changeTactic(Number(key) - 1);
  else taken = replayKey(key);
  if (taken) event.preventDefault();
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
  $('statisticsLink').addEventListener('click', (e) => { e.preventDefault(); openPanel('statistics'); });
  $('substitutionsLink').addEventListener('click', (e) => { e.preventDefault(); openPanel('substitutions'); });
  $('statisticsExit').addEventListener('click', () => { match.click(); closePanel(); });
  $('substitutionExit').addEventListener('click', (e) => { e.preventDefault(); match.click(); closePanel(); });
  $('substituteButton').addEventListener('click', (e) => { e.preventDefault(); substitute(); });
  $('closeButton').addEventListener('click', closeMatch);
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
  wire();
  const [loaded, pitch] = await Promise.all([loadEngine(), loadPitch()]);
  engine = loaded;
  pitchImage = pitch;
  lastWall = performance.now();
  paceTimer = setInterval(pace, PACE_MS);
  startFromFragment();
  document.body.dataset.ready = 'yes';
}

main();
