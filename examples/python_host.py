#!/usr/bin/env python3
"""A club-management game's matchday, played through the Kestrava engine's C interface with
nothing but Python's standard library (ctypes): four league matches of its own clubs, then a cup
tie the user's club plays live, changing its tactic at half time and bringing on a substitute; a
result provider of the game's own decides the tie if it is still level when it is closed.
Prints every result with its events, saves each match as a match file in FOLDER (default: the
current folder), and plays the cup tie again from its file.

    python3 examples/python_host.py [FOLDER]

It loads libkestrava.so.0 as the system finds shared libraries (with the library in a prefix of
its own: LD_LIBRARY_PATH=<prefix>/lib/<arch>), or the file KESTRAVA_LIBRARY names.
examples/c_host is the same game in C and prints the same."""
import ctypes
import os
import sys

lib = ctypes.CDLL(os.environ.get("KESTRAVA_LIBRARY", "libkestrava.so.0"))

OK, BUFFER_TOO_SMALL = 0, 5
LEAGUE, CUP = 0, 1
STORM, ATTACK, DEFENCE, FORTRESS = 0, 1, 2, 3
TACTIC_NAMES = ["storm", "attack", "defence", "fortress"]
EVENT_GOAL, EVENT_PENALTY, EVENT_FREE_KICK, EVENT_CORNER, EVENT_GOAL_KICK, EVENT_SHOT = 1, 2, 3, 4, 5, 6
EVENT_SUBSTITUTION, EVENT_FINISH, EVENT_CLOSED, EVENT_TACTIC = 7, 9, 11, 12
END_DECIDED_ON_CLOSING = 2
ENDS = ["finished", "closed_early", "decided_on_closing"]


class HostValues(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int32) for name in
                ("team1_id", "team2_id", "round", "user_club", "competition", "watched", "tactic1", "tactic2")]


class Event(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int32), ("minute", ctypes.c_int32), ("tick", ctypes.c_int64),
                ("time_ms", ctypes.c_int64)] + [(name, ctypes.c_int32) for name in
                ("team", "player", "player_team", "penalty", "off", "on", "tactic", "goals1", "goals2")]


class Statistics(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int32 * 2) for name in
                ("goals", "penalties", "penalty_goals", "shots", "free_kicks", "corners", "possession_minutes")] + \
               [("minutes", ctypes.c_int32)]


class Result(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int32) for name in
                ("closed", "final_goals1", "final_goals2", "decided_goals1", "decided_goals2", "winner", "ended_by",
                 "provider_requests", "minute", "walked_off")]


Match = ctypes.c_void_p  # the opaque kestrava_match*
PROVIDER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_int32, ctypes.c_int32,
                            ctypes.POINTER(ctypes.c_int32), ctypes.POINTER(ctypes.c_int32))
status, size_t, i32 = ctypes.c_int, ctypes.c_size_t, ctypes.c_int32
for name, result, arguments in [
        ("kestrava_status_name", ctypes.c_char_p, [i32]),
        ("kestrava_error_message", ctypes.c_char_p, [Match]),
        ("kestrava_version", ctypes.c_char_p, []),
        ("kestrava_host_values_init", None, [ctypes.POINTER(HostValues)]),
        ("kestrava_match_new", status, [ctypes.POINTER(HostValues), ctypes.c_uint64, ctypes.POINTER(Match)]),
        ("kestrava_match_free", None, [Match]),
        ("kestrava_set_result_provider", status, [Match, PROVIDER, ctypes.c_void_p]),
        ("kestrava_step", status, [Match]),
        ("kestrava_advance_to_minute", status, [Match, i32]),
        ("kestrava_run_to_end", status, [Match, ctypes.POINTER(Result)]),
        ("kestrava_minute", i32, [Match]),
        ("kestrava_change_tactic", status, [Match, i32, ctypes.POINTER(i32)]),
        ("kestrava_substitute", status, [Match, i32, i32, ctypes.POINTER(i32)]),
        ("kestrava_input_outcome_text", ctypes.c_char_p, [i32]),
        ("kestrava_events", status, [Match, ctypes.POINTER(Event), size_t, ctypes.POINTER(size_t)]),
        ("kestrava_event_kind_key", ctypes.c_char_p, [i32]),
        ("kestrava_statistics_get", status, [Match, ctypes.POINTER(Statistics)]),
        ("kestrava_result_get", status, [Match, ctypes.POINTER(Result)]),
        ("kestrava_match_file", status, [Match, ctypes.c_char_p, size_t, ctypes.POINTER(size_t)]),
        ("kestrava_match_from_file", status, [ctypes.c_char_p, size_t, ctypes.POINTER(Match)])]:
    function = getattr(lib, name)
    function.restype, function.argtypes = result, arguments


def check(code, match, what, allowed=(OK,)):
    """Stops the game with the library's message: every call that can fail is checked."""
    if code not in allowed:
        sys.exit("%s: %s: %s" % (what, lib.kestrava_status_name(code).decode(),
                                 lib.kestrava_error_message(match).decode()))


CLUBS = {1: ("Volga Tver", 7), 2: ("Iskra Kolomna", 4), 3: ("Metallist Tula", 6), 4: ("Neftyanik Ukhta", 3),
         5: ("Zenit Izhevsk", 5), 6: ("Torpedo Vladimir", 8), 7: ("Start Saransk", 2), 8: ("Lokomotiv Chita", 5)}


class Game:
    """The game's provider: the stronger club scores more, with a little luck from a stream of
    the game's own, which the engine may ask again while a cup tie stays level."""

    def __init__(self):
        self.luck = 2026
        self.provider = PROVIDER(self.by_strength)  # kept alive as long as a match may call it

    def draw(self):
        self.luck = (self.luck * 1103515245 + 12345) & 0xFFFFFFFF
        return (self.luck >> 16) % 8

    def by_strength(self, _user_data, team1_id, team2_id, goals1, goals2):
        goals1[0] = (CLUBS[team1_id][1] + self.draw()) // 3
        goals2[0] = (CLUBS[team2_id][1] + self.draw()) // 3
        return 0


def events_of(match):
    count = size_t(0)
    check(lib.kestrava_events(match, None, 0, ctypes.byref(count)), match, "events", (OK, BUFFER_TOO_SMALL))
    events = (Event * count.value)()
    check(lib.kestrava_events(match, events, count.value, ctypes.byref(count)), match, "events")
    return list(events)


def report(match, values, seed):
    """The result, then every event but the set pieces and shots (their number is in the
    statistics line)."""
    r, s = Result(), Statistics()
    check(lib.kestrava_result_get(match, ctypes.byref(r)), match, "result")
    check(lib.kestrava_statistics_get(match, ctypes.byref(s)), match, "statistics")
    name = lambda team: CLUBS[values.team1_id if team == 1 else values.team2_id][0]
    line = "%s %d:%d %s  (seed %d, %s at minute %d" % (name(1), r.final_goals1, r.final_goals2, name(2), seed,
                                                      ENDS[r.ended_by], r.minute)
    if r.ended_by == END_DECIDED_ON_CLOSING:
        line += ", decided %d:%d by the provider's answer %d" % (r.decided_goals1, r.decided_goals2,
                                                                r.provider_requests)
    print(line + ")")
    print("    shots %d:%d, corners %d:%d, free kicks %d:%d" % (s.shots[0], s.shots[1], s.corners[0], s.corners[1],
                                                              s.free_kicks[0], s.free_kicks[1]))
    for e in events_of(match):
        if e.kind in (EVENT_SHOT, EVENT_CORNER, EVENT_FREE_KICK, EVENT_GOAL_KICK):
            continue
        line = "    %3d'  %s" % (e.minute, lib.kestrava_event_kind_key(e.kind).decode())
        if e.kind == EVENT_GOAL:
            line += " %s, number %d%s%s, %d:%d" % (name(e.team), e.player,
                                                  " (own goal)" if e.player and e.player_team != e.team else "",
                                                  " (penalty)" if e.penalty else "", e.goals1, e.goals2)
        elif e.kind == EVENT_PENALTY:
            line += " to %s, number %d" % (name(e.team), e.player)
        elif e.kind == EVENT_SUBSTITUTION:
            line += " %s, number %d off, number %d on" % (name(e.team), e.off, e.on)
        elif e.kind == EVENT_TACTIC:
            line += " %s, %s" % (name(e.team), TACTIC_NAMES[e.tactic])
        elif e.kind in (EVENT_FINISH, EVENT_CLOSED):
            line += " %d:%d" % (e.goals1, e.goals2)
        print(line)


def save(match, path):
    length = size_t(0)
    check(lib.kestrava_match_file(match, None, 0, ctypes.byref(length)), match, "match file", (BUFFER_TOO_SMALL,))
    text = ctypes.create_string_buffer(length.value + 1)
    check(lib.kestrava_match_file(match, text, len(text), ctypes.byref(length)), match, "match file")
    with open(path, "wb") as out:
        out.write(text.raw[:length.value])


def load(path):
    with open(path, "rb") as file:
        text = file.read()
    match = Match()
    check(lib.kestrava_match_from_file(text, len(text), ctypes.byref(match)), None, path)
    return match


def same_match(a, b):
    """Two matches are the same when they say the same: result and every event."""
    ra, rb = Result(), Result()
    check(lib.kestrava_result_get(a, ctypes.byref(ra)), a, "result")
    check(lib.kestrava_result_get(b, ctypes.byref(rb)), b, "result")
    return bytes(ra) == bytes(rb) and [bytes(e) for e in events_of(a)] == [bytes(e) for e in events_of(b)]


def new_match(values, seed, game):
    match = Match()
    check(lib.kestrava_match_new(ctypes.byref(values), seed, ctypes.byref(match)), None, "new match")
    check(lib.kestrava_set_result_provider(match, game.provider, None), match, "provider")
    return match


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    game = Game()
    matchday = 12
    print("Kestrava %s\n\nLeague, matchday %d" % (lib.kestrava_version().decode(), matchday))
    for k in range(4):
        values = HostValues()
        lib.kestrava_host_values_init(ctypes.byref(values))
        values.team1_id, values.team2_id = 2 * k + 1, 2 * k + 2
        values.round = matchday
        values.user_club = 6  # the user manages Torpedo Vladimir
        seed = 2026 + k  # a seed of its own per fixture
        match = new_match(values, seed, game)
        check(lib.kestrava_run_to_end(match, None), match, "run to end")
        report(match, values, seed)
        save(match, os.path.join(folder, "matchday-%d.kmatch" % (k + 1)))
        lib.kestrava_match_free(match)

    print("\nCup, quarter-final")
    tie = HostValues()
    lib.kestrava_host_values_init(ctypes.byref(tie))
    tie.competition, tie.round = CUP, 16  # "1/4 финала"
    tie.team1_id, tie.team2_id, tie.user_club = 6, 1, 6
    tie.tactic2 = FORTRESS  # the visitors shut up shop
    tie_seed = 57
    luck_before_tie = game.luck
    cup = new_match(tie, tie_seed, game)
    # Watched live, tick by tick, as a game's screen would: the user's team goes for it at half
    # time and brings on a fresh forward on the hour; then played to the end at once.
    while lib.kestrava_minute(cup) < 45:
        check(lib.kestrava_step(cup), cup, "step")
    outcome = i32(0)
    check(lib.kestrava_change_tactic(cup, STORM, ctypes.byref(outcome)), cup, "tactic")
    print("    (tactic change at minute %d: %s)" % (lib.kestrava_minute(cup),
                                                    lib.kestrava_input_outcome_text(outcome.value).decode()))
    check(lib.kestrava_advance_to_minute(cup, 60), cup, "play on")
    check(lib.kestrava_substitute(cup, 10, 2, ctypes.byref(outcome)), cup, "substitution")
    print("    (substitution at minute %d: %s)" % (lib.kestrava_minute(cup),
                                                   lib.kestrava_input_outcome_text(outcome.value).decode()))
    check(lib.kestrava_run_to_end(cup, None), cup, "run to end")
    report(cup, tie, tie_seed)
    save(cup, os.path.join(folder, "cup.kmatch"))

    # The tie again from its file, with the game's provider at the same luck: the same match.
    again = load(os.path.join(folder, "cup.kmatch"))
    game.luck = luck_before_tie
    check(lib.kestrava_set_result_provider(again, game.provider, None), again, "provider")
    check(lib.kestrava_run_to_end(again, None), again, "run to end")
    same = same_match(cup, again)
    print("\nReplayed from cup.kmatch: %s" % ("the same match" if same else "a different match"))
    lib.kestrava_match_free(again)
    lib.kestrava_match_free(cup)
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
