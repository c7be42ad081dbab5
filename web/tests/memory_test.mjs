// The npm package gives a match's memory back: free() at once, and a match the host drops
// without free() once the garbage collector takes it, a result provider set or not. Run with
// node --expose-gc.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const packageDir = process.env.KESTRAVA_PACKAGE ?? join(root, 'build-web/package');
const { Engine, matchFileText } = await import(pathToFileURL(join(packageDir, 'index.mjs')).href);
const { default: createKestravaEngine } = await import(pathToFileURL(join(packageDir, 'kestrava_engine.mjs')).href);

// Matches the host lets go of, made where no frame of the test keeps them: one plain, one with
// a result provider (the module's table of providers must not keep it alive), each moved on so
// the engine holds its copies for looking back.
function dropTwo(engine, file) {
  const plain = engine.open(file);
  plain.advance(20000);
  const answered = engine.open(file);
  answered.setResultProvider(() => [2, 1]);
  answered.advance(20000);
}

async function collect(given, handles) {
  for (let k = 0; k < 50 && !handles.every(given); ++k) {
    globalThis.gc();
    await new Promise((done) => setTimeout(done, 20));
  }
}

test('a match dropped without free() is given back once collected; free() gives it back at once', async () => {
  assert.equal(typeof globalThis.gc, 'function', 'run with node --expose-gc');
  // A module of its own: handle k is the k-th match opened, and one given back reads time 0.
  const module = await createKestravaEngine({ wasmBinary: readFileSync(join(packageDir, 'kestrava_engine.wasm')) });
  const engine = new Engine(module);
  const given = (handle) => module._kw_now(handle) === 0;
  const file = matchFileText({ seed: 5 });

  const freed = engine.open(file);
  freed.advance(2000);
  assert.equal(module._kw_now(1), 2000);
  freed.free();
  assert.ok(given(1));

  dropTwo(engine, file);
  assert.equal(module._kw_now(2), 20000);
  assert.equal(module._kw_now(3), 20000);
  await collect(given, [2, 3]);
  assert.ok(given(2), 'the match dropped is still held');
  assert.ok(given(3), 'the match dropped with a result provider is still held');
  assert.equal(module.kwProviders.size, 0);
});
