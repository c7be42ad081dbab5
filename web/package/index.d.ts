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
}

export function loadEngine(options?: { wasmBinary?: ArrayBuffer | Uint8Array }): Promise<Engine>;
