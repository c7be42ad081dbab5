// Types of kestrava-engine's CommonJS entry (index.cjs): the ES module's, loaded by import().
type Kestrava = typeof import('./index.js');

/** The whole ES module: Engine, Match, the error classes, the constants, matchFileText. */
export function load(): Promise<Kestrava>;
/** As the ES module's loadEngine. */
export function loadEngine(...options: Parameters<Kestrava['loadEngine']>): ReturnType<Kestrava['loadEngine']>;
