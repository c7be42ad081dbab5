// A whole headless match in WebAssembly under node: the same match as sim_bench's
// BM_WholeMatchLibrary (seed 7, league, watched, run to the walk-off and closed), through the
// npm package kestrava-engine as built in build-web/package. Prints the least time of one
// match over the runs (CPU time), and the engine's size. scripts/bench_web runs it beside the native
// benchmark.
//   node bench/web_match.mjs [RUNS]
import { statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(fileURLToPath(new URL('..', import.meta.url)));
const packageDir = process.env.KESTRAVA_PACKAGE ?? join(root, 'build-web/package');
const { loadEngine, matchFileText } = await import(pathToFileURL(join(packageDir, 'index.mjs')).href);
const engine = await loadEngine();
const runs = Number(process.argv[2] ?? 30);
const text = matchFileText({ seed: 7 });

let least = Infinity;
let goals = null;
for (let i = 0; i < runs + 3; ++i) {
  // CPU time, as the native benchmark's cpu_time: other work on the machine does not count.
  const t0 = process.cpuUsage();
  const match = engine.open(text, { headless: true });
  const result = match.runToEnd();
  const used = process.cpuUsage(t0);
  const ms = (used.user + used.system) / 1e3;
  match.free();
  if (i >= 3) least = Math.min(least, ms); // the first runs warm the compiler up
  goals = result;
}
const wasm = statSync(join(packageDir, 'kestrava_engine.wasm')).size;
console.log(`wasm_whole_match_ms ${least.toFixed(3)} result ${goals.goals1}:${goals.goals2} wasm_bytes ${wasm}`);
