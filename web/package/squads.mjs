// The host's squads as a JavaScript host gives them: the same shape as a squads file of the
// program's --squads (docs/squads.schema.json), so a host may hand in such a file as parsed:
//
//   { team1: { name: 'Спартак', pitch: [{ id: 17, name: 'Иван Петров', number: 1,
//                                         ratings: { goalkeeping: 70 } }, ...], bench: [...] },
//     team2: { ... } }
//
// This reader checks the shape (the kinds of values, unknown fields, whole numbers in their
// ranges) in the words the program's squads file reader uses; the engine checks the rest (what
// is missing, names, the size of the lists, numbers and ids worn twice) as the library checks
// it, and names the place the same way ("team 2, bench row 3, number: ...").

export const RATINGS = Object.freeze(['pace', 'ball_control', 'passing', 'shooting', 'tackling', 'discipline',
  'goalkeeping']);
export const MAX_PLAYER_ID = 2 ** 53 - 1;

// Why a squad cannot play: the message names the place, and so do team (1 or 2; 0 for the
// squads as a whole), part ('team', 'pitch' or 'bench'), row (1-based within the list, 0 for
// the team) and field ('number', 'rating "pace"', ...; '' for a list or a player as a whole).
export class SquadError extends Error {
  constructor(message, { team = 0, part = 'team', row = 0, field = '' } = {}) {
    super(message);
    this.name = 'SquadError';
    this.team = team;
    this.part = part;
    this.row = row;
    this.field = field;
  }
}

// A value's kind, for a message (as the squads file reader says it).
function kindOf(v) {
  if (v === null) return 'null';
  if (typeof v === 'boolean') return 'true or false';
  if (typeof v === 'number' || typeof v === 'bigint') return 'a number';
  if (typeof v === 'string') return 'a text';
  if (Array.isArray(v)) return 'a list';
  if (typeof v === 'object') return 'an object';
  return typeof v === 'undefined' ? 'nothing' : `a ${typeof v}`;
}

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

// A whole number in [low, high], or what it is instead.
function whole(v, low, high) {
  if (typeof v !== 'number') return { what: `${kindOf(v)}, not a whole number` };
  if (!Number.isFinite(v) || v !== Math.floor(v)) return { what: `${v} is not a whole number` };
  if (v < low || v > high) return { what: `${v} is out of range` };
  return { value: v };
}

class Place {
  constructor(team, part = 'team', row = 0) {
    Object.assign(this, { team, part, row });
  }
  text(field = '') {
    let s = `team ${this.team}`;
    if (this.part !== 'team') s += `, ${this.part} row ${this.row}`;
    return field ? `${s}, ${field}` : s;
  }
  fail(field, what) {
    return new SquadError(`${this.text(field)}: ${what}`, { team: this.team, part: this.part, row: this.row, field });
  }
}

function firstUnknown(object, known) {
  return Object.keys(object).find((key) => !known.includes(key));
}

// One player as the engine takes him: id -1, name '' and number 0 stand for what is not
// given (the engine names them missing); ratings not given are 50.
function readPlayer(value, place) {
  if (!isObject(value)) throw place.fail('', `${kindOf(value)}, not a player`);
  const unknown = firstUnknown(value, ['id', 'name', 'number', 'ratings']);
  if (unknown !== undefined)
    throw place.fail('', `unknown field "${unknown}"; a player has "id", "name", "number" and "ratings"`);
  const player = { id: -1, name: '', number: 0, ratings: RATINGS.map(() => 50) };
  if (value.id !== undefined) {
    const { value: id, what } = whole(value.id, 0, MAX_PLAYER_ID);
    if (id === undefined) throw place.fail('id', `${what}; ids are whole numbers 0..${MAX_PLAYER_ID}`);
    player.id = id;
  }
  if (value.name !== undefined) {
    if (typeof value.name !== 'string') throw place.fail('name', `${kindOf(value.name)}, not a text`);
    player.name = value.name;
  }
  if (value.number !== undefined) {
    const { value: number, what } = whole(value.number, 1, 99);
    if (number === undefined) throw place.fail('number', `${what}; shirt numbers are 1..99`);
    player.number = number;
  }
  if (value.ratings !== undefined) {
    if (!isObject(value.ratings)) throw place.fail('ratings', `${kindOf(value.ratings)}, not an object`);
    for (const [key, rating] of Object.entries(value.ratings)) {
      const k = RATINGS.indexOf(key);
      if (k < 0)
        throw place.fail('ratings', `unknown rating "${key}"; the ratings are pace, ball_control, passing, ` +
          'shooting, tackling, discipline and goalkeeping');
      const { value: r, what } = whole(rating, 1, 99);
      if (r === undefined) throw place.fail(`rating "${key}"`, `${what}; ratings are whole numbers 1..99`);
      player.ratings[k] = r;
    }
  }
  return player;
}

function readTeam(value, team) {
  const place = new Place(team);
  if (!isObject(value)) throw place.fail('', `${kindOf(value)}, not an object`);
  const unknown = firstUnknown(value, ['name', 'pitch', 'bench']);
  if (unknown !== undefined)
    throw place.fail('', `unknown field "${unknown}"; a team has "name", "pitch" and "bench"`);
  if (value.name !== undefined && typeof value.name !== 'string')
    throw place.fail('name', `${kindOf(value.name)}, not a text`);
  if (value.pitch === undefined) throw place.fail('pitch', 'missing; eleven play, row 1 the keeper');
  const squad = { name: value.name ?? '', pitch: [], bench: [] };
  for (const list of ['pitch', 'bench']) {
    const players = value[list];
    if (players === undefined) continue;  // no bench: nobody to bring on
    if (!Array.isArray(players)) throw place.fail(list, `${kindOf(players)}, not a list`);
    players.forEach((p, row) => squad[list].push(readPlayer(p, new Place(team, list, row + 1))));
  }
  return squad;
}

// The squads' shape checked: [team 1's, team 2's], each null for the default squad. Throws
// SquadError naming the first fault.
export function readSquads(squads) {
  if (squads === undefined || squads === null) return [null, null];
  if (!isObject(squads))
    throw new SquadError(`squads: ${kindOf(squads)}; the squads are an object with "team1" and "team2"`);
  const unknown = firstUnknown(squads, ['$schema', 'team1', 'team2']);
  if (unknown !== undefined)
    throw new SquadError(`unknown field "${unknown}"; the squads have "team1" and "team2" (either may be left out)`);
  return [1, 2].map((team) => (squads[`team${team}`] === undefined ? null : readTeam(squads[`team${team}`], team)));
}
