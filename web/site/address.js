// What the address asks the page to play, and the page's words for what it cannot: the
// fragment read into a match file (a seed with the host's values, or a whole match file in
// base64url) and the moment to open at, each fault said in Russian; the match-file reader's
// one-line messages (the program's own words) in the page's.
import { matchFileText, MatchFileError } from './engine.mjs';

// ---- The page's words for the match-file reader's -----------------------------------------

// The reader's one-line message (the program's own words) in the page's: the program's line
// is kept with it for whoever looks closer.
const LINE_WORDS = [
  [/^not a Kestrava match file \(it must begin with '(.*)'\)$/, (m) => `это не файл матча Kestrava (его первая строка — «${m[1]}»)`],
  [/^the format line is damaged: '(.*)'$/, (m) => `строка формата повреждена: «${m[1]}»`],
  [/^the file is of format version (\S+); this program plays versions? (\S+)(?: to (\S+))?$/,
    (m) => `файл формата версии ${m[1]}, а здесь играют ${m[3] ? `версии с ${m[2]} по ${m[3]}` : `версию ${m[2]}`}`],
  [/^'(.*)' came with format version (\S+); this file is version (\S+)$/,
    (m) => `«${m[1]}» есть только с версии формата ${m[2]}, а у этого файла версия ${m[3]}`],
  [/^'player' takes: .*$/, () => '«player» — это команда, «pitch» или «bench», строка, номер в базе, номер на футболке, семь оценок и имя'],
  [/^the list must be pitch or bench, not '(.*)'$/, (m) => `список — «pitch» или «bench», а не «${m[1]}»`],
  [/^team (\S+)'s (\S+) row must be no more \(the list is full\)$/, (m) => `в списке «${m[2]}» команды ${m[1]} больше нет мест`],
  [/^team (\S+)'s (\S+) row must be (\d+), not '(.*)'$/, (m) => `строка списка «${m[2]}» команды ${m[1]} — ${m[3]}, а не «${m[4]}»`],
  [/^the id must be a whole number from (\S+) to (\S+), not '(.*)'$/, (m) => `номер игрока — целое число от ${m[1]} до ${m[2]}, а не «${m[3]}»`],
  [/^the shirt number must be 1 to 99, not '(.*)'$/, (m) => `номер на футболке — от 1 до 99, а не «${m[1]}»`],
  [/^the rating '(.*)' must be a whole number 1 to 99, not '(.*)'$/, (m) => `оценка «${m[1]}» — целое число от 1 до 99, а не «${m[2]}»`],
  [/^a match that is not watched takes no (.*): nobody in it moves$/, (m) => `в матче без зрителя не бывает действия «${m[1]}»: в нём никто не двигается`],
  [/^the header's line '(.*)' is missing$/, (m) => `в заголовке нет строки «${m[1]}»`],
  [/^'(.*)' takes one value$/, (m) => `у «${m[1]}» одно значение`],
  [/^'(.*)' takes (\d+) (numbers|values): (.*)$/, (m) => `у «${m[1]}» ${m[2]} ${m[3] === 'values' ? 'значения' : 'числа'}: ${
    m[4].replace('time', 'время').replace('order', 'порядок').replace('pitch row', 'строка поля')
      .replace('bench row', 'строка скамейки').replace('(and a team)', '(и команда)').replace('team', 'команда')
      .replace('tactic', 'тактика')}`],
  [/^'(.*)' belongs to the header, before the actions$/, (m) => `«${m[1]}» — строка заголовка, она стоит до действий`],
  [/^'(.*)' is given twice$/, (m) => `«${m[1]}» указано дважды`],
  [/^'(.*)' must be a whole number from (\S+) to (\S+), not '(.*)'$/,
    (m) => `«${m[1]}» — целое число от ${m[2]} до ${m[3]}, а не «${m[4]}»`],
  [/^'(.*)' must be (.*), not '(.*)'$/, (m) => `«${m[1]}» — ${choice(m[2])}, а не «${m[3]}»`],
  [/^unknown line '(.*)'$/, (m) => `неизвестная строка «${m[1]}»`],
  [/^the line is too long$/, () => 'строка слишком длинная'],
  [/^nothing may follow a close but 'end'$/, () => 'после закрытия матча может стоять только «end»'],
  [/^nothing may follow 'end'$/, () => 'после «end» ничего быть не может'],
  [/^more than (\d+) actions$/, (m) => `больше ${m[1]} действий`],
  [/^the time must be a whole number of ms from (\S+) to (\S+), not '(.*)'$/,
    (m) => `время — целое число мс от ${m[1]} до ${m[2]}, а не «${m[3]}»`],
  [/^the order must be a whole number from (\S+) to (\S+), not '(.*)'$/,
    (m) => `порядок — целое число от ${m[1]} до ${m[2]}, а не «${m[3]}»`],
  [/^a match that is not watched closes at once: a (.*) can never come in it$/,
    (m) => `матч без зрителя закрывается сразу: действия «${m[1]}» в нём быть не может`],
  [/^a match that is not watched closes at its first tick \((\d+) ms\): it cannot be closed at (\S+)$/,
    (m) => `матч без зрителя закрывается на первом такте (${m[1]} мс): закрыть его в ${m[2]} нельзя`],
  [/^the actions are out of order: .*$/, () => 'действия не по порядку: это стоит раньше предыдущего'],
  [/^the pitch row must be 1 to 11 .*, not '(.*)'$/, (m) => `строка игрока на поле — от 1 до 11, а не «${m[1]}»`],
  [/^the bench row must be 1 to (\d+), not '(.*)'$/, (m) => `строка запасного — от 1 до ${m[1]}, а не «${m[2]}»`],
  [/^the team must be 1 or 2, not '(.*)'$/, (m) => `команда — 1 или 2, а не «${m[1]}»`],
  [/^the tactic must be (.*), not '(.*)'$/, (m) => `тактика — ${choice(m[1])}, а не «${m[2]}»`],
];
const FILE_WORDS = [
  [/^the file is too large for a match file \(over (\d+) KB\)$/, (m) => `файл слишком велик для файла матча (больше ${m[1]} КБ)`],
  [/^the file is UTF-16 text;.*$/, () => 'файл в кодировке UTF-16, а файл матча — текст UTF-8 (сохраните его в UTF-8)'],
  [/^the file's lines end in CR alone.*$/, () => 'строки файла кончаются одним CR (так писали старые программы Mac), а в файле матча — LF или CR LF'],
  [/^the file is empty: not a match file$/, () => 'файл пуст: это не файл матча'],
  [/^the file is cut short .*$/, () => 'файл обрезан: нет его последней строки «end»'],
  [/^line (\d+): (.*)$/, (m) => `строка ${m[1]}: ${wordsFor(LINE_WORDS, m[2])}`],
];

// "storm, attack or fortress" as the page writes a choice of the format's words.
const choice = (words) => words.split(/, | or /).map((w) => `«${w}»`).join(', ').replace(/, («[^»]*»)$/, ' или $1');

function wordsFor(rules, text) {
  for (const [pattern, words] of rules) {
    const m = pattern.exec(text);
    if (m) return words(m);
  }
  return `файл матча не читается (${text})`;
}

// The reader's message about a file or a link's bytes, in the page's words.
export const readerWords = (message) => wordsFor(FILE_WORDS, message);

// A fault of a link the page reads itself, in its own words (error.page).
export function linkFault(words) {
  const error = new MatchFileError(words);
  error.page = true;
  return error;
}

// ---- What to play ----------------------------------------------------------------------

export function fragment() {
  return new URLSearchParams(location.hash.replace(/^#/, ''));
}

// The bytes a #match link holds, for the match-file reader to judge as it judges a file's.
function base64UrlDecode(text) {
  const b64 = text.replace(/-/g, '+').replace(/_/g, '/').replace(/=+$/, '');
  if (!/^[A-Za-z0-9+/]*$/.test(b64)) throw linkFault('в ссылке нет файла матча (это не base64url)');
  // Four characters carry three bytes; one left over carries none: the link was cut or damaged.
  if (b64.length % 4 === 1) throw linkFault('ссылка повреждена: её текст base64url обрывается посреди байта');
  let binary;
  try {
    binary = atob(b64 + '='.repeat((4 - (b64.length % 4)) % 4));
  } catch {
    throw linkFault('в ссылке нет файла матча (это не base64url)');
  }
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

export function base64UrlEncode(text) {
  const bytes = new TextEncoder().encode(text);
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// A tactic as the address gives it: its key or its code; defence when none is given.
export function tacticOf(engine, text) {
  const keys = engine.tactics.map((t) => t.key);
  if (text === null) return keys[2];
  return /^[0-3]$/.test(text) ? keys[Number(text)] : keys.includes(text) ? text : null;
}

// The match file the fragment asks for (its text or bytes); it has a seed or a match.
export function requestedMatch(engine, params) {
  if (params.has('match')) return base64UrlDecode(params.get('match'));
  const seed = params.get('seed');
  if (!/^\d{1,19}$/.test(seed) || BigInt(seed) > 2n ** 63n - 1n)
    throw linkFault(`номер матча «${seed}» — не целое число от 0 до 9223372036854775807`);
  const t1 = tacticOf(engine, params.get('tactic1'));
  const t2 = tacticOf(engine, params.get('tactic2'));
  if (!t1 || !t2) throw linkFault(`тактика — одна из ${engine.tactics.map((t) => `«${t.key}»`).join(', ')} или номер 0..3`);
  const round = params.has('round') ? params.get('round') : '0';
  if (!/^\d{1,3}$/.test(round) || Number(round) > 255) throw linkFault(`тур или стадия «${round}» — не число от 0 до 255`);
  const cup = params.has('cup') && params.get('cup') !== '0';
  return matchFileText({ seed, cup, round: Number(round), tactic1: t1, tactic2: t2 });
}

// The moment a link opens at: t=MM:SS of the match's own time, in ms (null: the start).
export function momentOf(params) {
  if (!params.has('t')) return null;
  const m = /^(\d{1,4}):([0-5]\d)$/.exec(params.get('t'));
  if (!m) throw linkFault(`момент «${params.get('t')}» — не время вида ММ:СС`);
  return (Number(m[1]) * 60 + Number(m[2])) * 1000;
}

// A time of the match as minutes and seconds, as a moment link writes it.
export const clockOf = (ms) => `${String(Math.floor(ms / 60000)).padStart(2, '0')}:${String(Math.floor(ms / 1000) % 60).padStart(2, '0')}`;
