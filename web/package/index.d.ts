// Types of kestrava-engine (index.mjs).

export const PITCH_WIDTH: 465;
export const PITCH_HEIGHT: 145;
export const TICK_MS: 50;

export type Tactic = 'storm' | 'attack' | 'defence' | 'fortress';
export type MatchState = 'walk-on' | 'play' | 'extra-time' | 'ended' | 'closed';

export interface HostValues {
  /**
   * 0 .. 2^63-1; a decimal string or a bigint keeps every digit. Without one, a seed is drawn
   * at random and written into the file, so the file plays the same match every time.
   */
  seed?: number | bigint | string;
  cup?: boolean;
  /** League matchday or cup stage code, 0..255. */
  round?: number;
  team1Id?: number;
  team2Id?: number;
  /** The user's club, 0..255: the user's team is team 2 when it equals team2Id. */
  userClub?: number;
  watched?: boolean;
  tactic1?: Tactic | 0 | 1 | 2 | 3;
  tactic2?: Tactic | 0 | 1 | 2 | 3;
  /** Who answers for minutes not played: always 0:0, or the program's random provider. */
  provider?: 'zero' | 'random';
}

/**
 * A match file's text for a new match with these values. Every call without a seed draws a
 * new one (so a new match) and writes it: `seed N` is always in the file.
 */
export function matchFileText(values?: HostValues): string;

export class MatchFileError extends Error {}

export interface OpenOptions {
  /** Close the match as the program's headless run does. */
  headless?: boolean;
  /** With headless: close when the clock reaches this minute, 1..100000 (0: not early); else TypeError or RangeError. */
  closeAt?: number;
  /** Keep the tick log for takeTrace(). */
  trace?: boolean;
}

export interface Result {
  /** The score shown when the match closed. */
  goals1: number;
  goals2: number;
  /** A cup match's score as decided on closing (never a draw); a league match's final score. */
  decidedGoals1: number;
  decidedGoals2: number;
}

export interface Moment {
  kind: 'goal' | 'penalty' | 'shot';
  time: number;
}

export interface PixelImage {
  data: Uint8ClampedArray | Uint8Array;
}

export interface Control {
  name: string;
  kind: 'label' | 'picture' | 'pitch' | 'list';
  left: number;
  top: number;
  width: number;
  height: number;
  text: string;
  fontHeight: number;
  bold: boolean;
  colour: string;
  align: 'left' | 'centre' | 'right';
  fitsText: boolean;
  growsToText: boolean;
  visible: boolean;
  clickable: boolean;
  background: string | null;
  picture: string;
  rowHeight: number;
  rows: string[];
}

export interface ScreenLayout {
  name: string;
  title: string;
  width: number;
  height: number;
  designDpi: number;
  fontHeight: number;
  colour: string;
  navyFrame: boolean;
  navy: string;
  controls: Control[];
  caption: Control | null;
}

export interface TextStyle {
  bold: boolean;
  underline: boolean;
  colour: string | null;
}

export interface WatchTable {
  actions: Record<string, number>;
  keys: Record<string, number>;
  modifiers: Record<'Shift' | 'Control' | 'Alt' | 'Meta' | 'Other', number>;
  bindings: [number, 'any' | 'none' | 'control' | 'not-control', number][];
  paces: number[];
  captionMs: number;
  escWaitMs: number;
}

/** What a match's futures from a moment say (Match.chances). Shares are 0..1. */
export interface Chances {
  futures: number;
  /** The moment they start from (the match's time, ms), the clock's minute and the score then. */
  timeMs: number;
  minute: number;
  score: [number, number];
  cup: boolean;
  /** By the score at the end of play (in a cup tie after extra time, if it comes to that). */
  team1Wins: number;
  draw: number;
  team2Wins: number;
  /** A cup tie: through on the pitch, or left to the host's result provider at the closing; the three add up to 1. 0 in a league match. */
  team1Through: number;
  team2Through: number;
  decidedOnClosing: number;
  extraTime: number;
  /** Goals still to come per team, the mean over the futures. */
  expectedGoals: [number, number];
  /** Every final score reached, the most frequent first. */
  scores: { goals1: number; goals2: number; futures: number; share: number }[];
  /** "Шансы с 28' · 200 исходов" */
  heading: string;
}

export interface WhatIf {
  taken: boolean;
  without: Chances;
  with: Chances;
}

/** A line of the running commentary: `event` is its event's index (null for a milestone of the clock), `line` "12'  text". */
export interface CommentaryLine {
  minute: number;
  text: string;
  event: number | null;
  line: string;
}

export class Match {
  readonly now: number;
  readonly playTime: number;
  readonly ticks: number;
  /**
   * Runs `ms` (0..3600000, default 50) more of the match's time; false once nothing is left
   * to run. TypeError for what is not a number, RangeError for a time it cannot run.
   */
  advance(ms?: number): boolean;
  runToEnd(): Result | null;

  setTactic(tactic: Tactic | number): boolean;
  substitute(pitchRow: number, benchRow?: number): boolean;
  close(): Result | null;
  click(): void;

  readonly minute: number;
  readonly clock: string;
  goals(team: 1 | 2): number;
  readonly banner: string | null;
  readonly walking: number;
  readonly statisticsOffered: boolean;
  readonly substitutionsOffered: boolean;
  readonly state: MatchState;
  readonly watched: boolean;
  readonly userTeam: 1 | 2;
  readonly header: string;
  statistics(): [string, string, string][];
  teamSheet(): { pitch: number[]; bench: number[] };
  takeEffects(): string[];

  /** Exactly PITCH_WIDTH x PITCH_HEIGHT RGBA pixels; TypeError or RangeError otherwise. */
  setPitch(image: PixelImage & { width?: number; height?: number }): void;
  drawInto(image: PixelImage): boolean;

  seek(ms: number): boolean;
  readonly viewing: boolean;
  readonly viewTime: number;
  moments(): Moment[];

  /** A key as the key table counts it (a named key's code, or a character upper case) with modifier bits. */
  key(key: number, modifiers?: number): boolean;
  /** One of Engine.watchTable.actions; RangeError for a number that is no action. */
  act(action: number): boolean;
  /** Pace steps of a tick's worth each (0..72000): the live match or the past shown; none while held. */
  paceSteps(steps: number): boolean;
  readonly pace: number;
  /** 0.25..16; false when refused. */
  setPace(speed: number): boolean;
  /** Paused, or a side screen in front. */
  readonly timeHeld: boolean;
  readonly paused: boolean;
  setPaused(paused: boolean): boolean;
  escWaitOver(): void;
  setFullScreen(on: boolean): void;
  setSound(available: boolean, on: boolean): void;
  /** What the watching asks of its face: caption, overlay, esc-wait, full-screen, zoom, sound. */
  takeRequests(): { name: string; args: string[] }[];
  readonly sideScreen: 'statistics' | 'substitution' | null;
  openSideScreen(which: 'statistics' | 'substitution'): boolean;
  closeSideScreen(): void;
  /** Looks back to a time as the looking-back keys do; true when taken. */
  lookBackTo(ms: number): boolean;
  substitutionLists(): { fieldPlayers: string[]; bench: string[] };
  /** Rows from 0 (-1: none); RangeError when the screen is not open or a row is not in its list. */
  chooseSubstitution(pitchRow: number, benchRow: number): 'substituted' | 'nothing chosen' | 'nobody on the bench';
  /** Captions by control name; the match screen also which links show and the banner's word. */
  screen(which?: 'match' | 'statistics'): {
    captions: Record<string, string>;
    visible?: Record<string, boolean>;
    banner?: string | null;
    score?: [number, number];
    tactic?: number;
    paused?: boolean;
    sound?: boolean;
    pauseWorks?: boolean;
    tacticsWork?: boolean;
    lookingBackWorks?: boolean;
  };

  /** The live match's moments for a timeline. */
  timeline(): { live: number; marks: { time: number; kind: 'goal' | 'set-piece' | 'substitution' | 'tactic' | 'period'; word: string; team: number }[] };

  // ---- Chances, what-ifs and the commentary ----
  /**
   * What `n` (1..100000, default 200) futures of the match from now say: copies played on
   * unseen to their end, each with a random stream of its own derived from the match's seed,
   * the moment and its number; the same figures as the program and the library for the same
   * match, moment and n. The match is not touched. RangeError for an n out of range.
   */
  chances(n?: number): Chances;
  /**
   * The same futures for a move the user could make now (a tactic change, or a substitution
   * of pitch row 1..11 for bench row 1..4) beside those without it, played with the same
   * futures' numbers. `taken` false: the match would not take the move now, and `with`
   * equals `without`. TypeError or RangeError for a bad move or n.
   */
  whatIf(move: { tactic: Tactic | number } | { pitchRow: number; benchRow?: number }, n?: number): WhatIf;
  /** The running commentary in Russian from line `firstLine` (default 0) on. */
  commentary(firstLine?: number): CommentaryLine[];
  /** From now on `n` futures (1..100000; 0 stops) at each new minute of the clock as the match moves on. */
  chartChances(n: number): void;
  /** The chart's points counted since the last call. */
  takeChart(): Chances[];

  takeTrace(): string;
  matchFile(): string;
  result(): Result | null;
  free(): void;
}

export class Engine {
  /**
   * A match from a match file's text or its bytes as read (judged by the program's own reader
   * as they are). MatchFileError with the program's one-line message for a bad file,
   * TypeError or RangeError for a bad argument.
   */
  open(matchFile: string | Uint8Array | ArrayBuffer, options?: OpenOptions): Match;
  /** The most bytes of a file open() looks at (one more than a match file may have). */
  readonly readLimit: number;
  /** A screen's layout as numbers: its size at its design resolution and its controls. */
  layout(screen: 'match' | 'statistics' | 'substitution' | 'banner'): ScreenLayout;
  readonly textStyles: Record<'linkPlain' | 'linkHot' | 'buttonPlain' | 'buttonHot', TextStyle>;
  readonly watchTable: WatchTable;
  readonly tactics: { key: Tactic; name: string }[];
  isWatchingKey(key: number): boolean;
  /** The header a match of this competition and round shows. */
  competitionHeader(cup: boolean, round: number): string;
  /** The chances and commentary panels' texts by the name of their place (the page's). */
  readonly panelTexts: Record<string, string>;
}

export function loadEngine(options?: { wasmBinary?: ArrayBuffer | Uint8Array }): Promise<Engine>;
