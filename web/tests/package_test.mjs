// The npm package kestrava-engine as a host installs it: `npm pack` makes the tarball, it is
// installed into a new project (from the file, nothing fetched), and examples/node_host.mjs
// plays its matchday there with the same results as the program.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const packageDir = process.env.KESTRAVA_PACKAGE ?? join(root, 'build-web/package');
const program = process.env.KESTRAVA_PROGRAM ?? join(root, 'build/kestrava');

test('npm pack, install into a new project, run examples/node_host.mjs', () => {
  const work = mkdtempSync(join(tmpdir(), 'kestrava-package-'));
  try {
    const npm = (args, cwd) =>
      execFileSync('npm', [...args, '--no-audit', '--no-fund', '--offline'], {
        cwd,
        encoding: 'utf8',
        env: { ...process.env, npm_config_cache: join(work, 'npm-cache'), npm_config_update_notifier: 'false' },
      });
    npm(['pack', '--pack-destination', work], packageDir);
    const tarball = readdirSync(work).find((f) => /^kestrava-engine-.*\.tgz$/.test(f));
    assert.ok(tarball, 'npm pack made the tarball');
    const listing = execFileSync('tar', ['-tzf', join(work, tarball)], { encoding: 'utf8' });
    for (const file of ['index.mjs', 'index.d.ts', 'kestrava_engine.mjs', 'kestrava_engine.wasm', 'package.json',
      'LICENSE'])
      assert.match(listing, new RegExp(`^package/${file.replace('.', '\\.')}$`, 'm'));

    const host = join(work, 'host');
    execFileSync('mkdir', ['-p', host]);
    writeFileSync(join(host, 'package.json'), JSON.stringify({ name: 'a-host', private: true, type: 'module' }));
    npm(['install', join(work, tarball)], host);
    // The licence it names is the one it carries: the project's MIT licence.
    const installed = join(host, 'node_modules/kestrava-engine');
    assert.equal(JSON.parse(readFileSync(join(installed, 'package.json'), 'utf8')).license, 'MIT');
    assert.equal(readFileSync(join(installed, 'LICENSE'), 'utf8'), readFileSync(join(root, 'LICENSE'), 'utf8'));
    assert.match(readFileSync(join(root, 'LICENSE'), 'utf8'), /^MIT License\n/);
    copyFileSync(join(root, 'examples/node_host.mjs'), join(host, 'node_host.mjs'));
    const out = execFileSync('node', ['node_host.mjs'], { cwd: host, encoding: 'utf8' });
    assert.match(out, /^League, matchday 12$/m);
    assert.equal(out.match(/^\S.* \d+:\d+  \S/gm).length, 5, 'four league results and the cup tie');
    assert.match(out, /Кубок России :  1\/4 финала/);

    // The first fixture as the program plays it.
    const json = execFileSync(
      program,
      ['--headless', '--json', '--seed', '2026', '--round', '12', '--team1-id', '1', '--team2-id', '2', '--user-club', '6',
        '--provider', 'random'],
      { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', HOME: work, XDG_CONFIG_HOME: work } },
    );
    const [g1, g2] = JSON.parse(json).matches[0].final_score;
    assert.match(out, new RegExp(`^Volga Tver\\s+${g1}:${g2}  Iskra Kolomna$`, 'm'));
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});
