// A club-management game written in JavaScript plays its matchday with the Kestrava engine
// (the npm package kestrava-engine): four league matches of its own clubs, then a cup tie,
// each from a seed of its own. Prints every result with the goals' minutes, and keeps the
// cup tie as a match file that replays it exactly (in the page or the program).
//   npm install <kestrava-engine tarball> && node node_host.mjs
import { loadEngine, matchFileText } from 'kestrava-engine';

const clubs = ['Volga Tver', 'Iskra Kolomna', 'Metallist Tula', 'Neftyanik Ukhta', 'Zenit Izhevsk',
  'Torpedo Vladimir', 'Start Saransk', 'Lokomotiv Chita'];
const name = (id) => clubs[id - 1];

const engine = await loadEngine();
const matchday = 12;

function report(match, team1Id, team2Id) {
  const { goals1, goals2 } = match.result();
  console.log(`${name(team1Id).padEnd(16)} ${goals1}:${goals2}  ${name(team2Id)}`);
}

console.log(`League, matchday ${matchday}`);
for (let k = 0; k < 4; ++k) {
  const team1Id = 2 * k + 1;
  const team2Id = 2 * k + 2;
  const match = engine.open(
    matchFileText({ seed: 2026 + k, round: matchday, team1Id, team2Id, userClub: 6, provider: 'random' }),
    { headless: true },
  );
  match.runToEnd();
  report(match, team1Id, team2Id);
  match.free();
}

// The user's cup tie, watched: the user (club 6, team 2) goes over to storm at minute 60.
console.log('\nCup, quarter-final');
const tie = engine.open(matchFileText({ seed: 3, cup: true, round: 16, team1Id: 5, team2Id: 6, userClub: 6 }), {
  headless: true,
});
while (tie.minute < 60 && tie.advance(1000));
tie.setTactic('storm');
const { goals1, goals2, decidedGoals1, decidedGoals2 } = tie.runToEnd();
console.log(`${name(5).padEnd(16)} ${goals1}:${goals2}  ${name(6)}` +
  (goals1 === goals2 ? `   decided ${decidedGoals1}:${decidedGoals2}` : ''));
const goals = tie.statisticsRows().find((row) => row[0] === 'Голы');
console.log(`  ${tie.header}, minute ${tie.minute}; goals on the statistics screen: ${goals[1]}:${goals[2]}`);
console.log(`  match file: ${tie.matchFile().split('\n').filter((l) => l && !l.startsWith('#')).length} lines`);
tie.free();
