// A club-management game written in JavaScript plays a match of its own clubs with the
// Kestrava engine (the npm package kestrava-engine), as examples/squads_host does in C: two
// squads of named players with ratings, the other team's tactic changed at minute 60 by the
// host's own manager, the match played to its end, and every player's figures printed. The
// match file it can keep plays the same match again, squads and all (in the page or the
// program: kestrava --replay FILE).
//   npm install <kestrava-engine tarball> && node squads_host.mjs [SEED] [MATCH_FILE]
import { writeFileSync } from 'node:fs';
import { loadEngine } from 'kestrava-engine';

const strong = ['Орлов', 'Белов', 'Климов', 'Зуев', 'Лапин', 'Рыбин', 'Сомов', 'Титов', 'Усов', 'Фомин', 'Шилов',
  'Щукин', 'Яшин', 'Жуков', 'Ершов', 'Гусев'];
const weak = ['Abel', 'Bauer', 'Conti', 'Dunn', 'Egan', 'Ford', 'Grant', 'Hale', 'Irwin', 'Jones', 'Kerr', 'Lowe',
  'Moss'];

// A club: eleven on the pitch, the rest on the bench, every rating `level` (the keeper's
// goalkeeping a little higher), in the shape of a squads file (docs/squads.schema.json).
function club(name, players, level, firstId) {
  const player = (playerName, k) => ({
    id: firstId + k,
    name: playerName,
    number: k + 1,
    ratings: {
      pace: level, ball_control: level, passing: level, shooting: level, tackling: level, discipline: level,
      goalkeeping: k === 0 ? level + 10 : level,
    },
  });
  const all = players.map(player);
  return { name, pitch: all.slice(0, 11), bench: all.slice(11) };
}

const seed = process.argv[2] ?? '7';
const engine = await loadEngine();
const match = engine.newMatch(
  {
    seed,
    team1Id: 3,
    team2Id: 5,
    userClub: 3,  // the user manages team 1
    squads: { team1: club('Северный порт', strong, 70, 3001), team2: club('Weak Town', weak, 35, 5001) },
  },
  { headless: true },
);

// The other team's manager (the host's AI) goes for it at minute 60.
while (match.minute < 60 && match.advance(1000));
console.log(`minute 60: team 2 plays storm (${match.setTacticFor(2, 'storm')})`);
const { goals1, goals2 } = match.runToEnd();
console.log(`result ${goals1}:${goals2}`);

const column = (value, width) => String(value).padStart(width);
for (const team of [1, 2]) {
  console.log(`team ${team}\n  ${'no'.padEnd(3)} ${'name'.padEnd(16)} goals shots fouls fouled touch   min  subs  metres`);
  for (const p of match.players(team))
    console.log(`  ${String(p.number).padEnd(3)} ${p.name.padEnd(16)} ${column(p.goals, 5)} ${column(p.shots, 5)} ` +
      `${column(p.foulsCommitted, 5)} ${column(p.foulsSuffered, 5)} ${column(p.touches, 5)} ${column(p.minutes, 5)} ` +
      `${column(p.substitutedOn, 2)}/${String(p.substitutedOff).padEnd(2)} ${column(p.distanceMetres.toFixed(0), 7)}` +
      `  id ${p.id}`);
}
if (process.argv[3]) writeFileSync(process.argv[3], match.matchFile());
match.free();
