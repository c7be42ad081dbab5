// The match files the page's tests pick, drop and open: the tests' corpus (good and bad, byte
// for byte as stored), and a file far too large; and what the program makes of each.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readdirSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';

export function corpusFiles(root, work, matchFileText) {
  const corpus = join(root, 'tests/match_files');
  const files = ['good', 'bad'].flatMap((kind) =>
    readdirSync(join(corpus, kind)).sort().map((name) => join(corpus, kind, name)));
  const large = join(work, 'five_megabytes.kmatch');
  writeFileSync(large, matchFileText({ seed: 1 }).replace('end\n', `# ${'x'.repeat(5 << 20)}\nend\n`));
  return [...files, large];
}

// The program's verdict on a match file, named as the page names it (by the file's own name):
// { message } for a file it refuses, { score } for one it plays.
export function programVerdict(program, path, home) {
  const run = spawnSync(program, ['--headless', '--json', basename(path)], {
    cwd: dirname(path),
    encoding: 'utf8',
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', HOME: home, XDG_CONFIG_HOME: home },
  });
  if (run.status === 0) return { score: JSON.parse(run.stdout).matches[0].final_score };
  assert.equal(run.status, 2, `${path}: ${run.stderr}`);
  assert.match(run.stderr, /^kestrava: [^\n]*\n$/, 'the program says it in one line');
  return { message: run.stderr.slice('kestrava: '.length, -1) };
}
