#!/usr/bin/env python3
"""A club-management game's matchday, played through the kestrava Python package: four league
matches of its own clubs, then a cup tie the user's club plays live, changing its tactic at half
time and bringing on a substitute; a result provider of the game's own decides the tie if it is
still level when it is closed. Prints every result with its events, saves each match as a match
file in FOLDER (default: the current folder), and plays the cup tie again from its file.

    python3 examples/python_host.py [FOLDER]

With the wheel installed (scripts/test_python builds it), or from the source tree with
PYTHONPATH=python and the library where the system finds it (LD_LIBRARY_PATH=build, or the file
KESTRAVA_LIBRARY names). examples/c_host is the same game in C and prints the same."""
import os
import sys

import kestrava
from kestrava import EventKind, HostValues, Match

CLUBS = {1: ("Volga Tver", 7), 2: ("Iskra Kolomna", 4), 3: ("Metallist Tula", 6), 4: ("Neftyanik Ukhta", 3),
         5: ("Zenit Izhevsk", 5), 6: ("Torpedo Vladimir", 8), 7: ("Start Saransk", 2), 8: ("Lokomotiv Chita", 5)}
SET_PIECES_AND_SHOTS = (EventKind.SHOT, EventKind.CORNER, EventKind.FREE_KICK, EventKind.GOAL_KICK)


class Game:
    """The game's provider: the stronger club scores more, with a little luck from a stream of
    the game's own, which the engine may ask again while a cup tie stays level."""

    def __init__(self) -> None:
        self.luck = 2026

    def draw(self) -> int:
        self.luck = (self.luck * 1103515245 + 12345) & 0xFFFFFFFF
        return (self.luck >> 16) % 8

    def by_strength(self, team1_id: int, team2_id: int) -> "tuple[int, int]":
        goals1 = (CLUBS[team1_id][1] + self.draw()) // 3
        goals2 = (CLUBS[team2_id][1] + self.draw()) // 3
        return goals1, goals2


def report(match: Match) -> None:
    """The result, then every event but the set pieces and shots (their number is in the
    statistics line)."""
    values, r, s = match.values, match.result(), match.statistics()
    assert values is not None and match.seed is not None
    name = lambda team: CLUBS[values.team1_id if team == 1 else values.team2_id][0]  # noqa: E731
    line = "%s %d:%d %s  (seed %d, %s at minute %d" % (name(1), r.final_goals1, r.final_goals2, name(2), match.seed,
                                                      r.ended_by.key, r.minute)
    if r.ended_by == kestrava.EndedBy.DECIDED_ON_CLOSING:
        line += ", decided %d:%d by the provider's answer %d" % (r.decided_goals1, r.decided_goals2,
                                                                r.provider_requests)
    print(line + ")")
    print("    shots %d:%d, corners %d:%d, free kicks %d:%d" % (*s.shots, *s.corners, *s.free_kicks))
    for e in match.events():
        if e.kind in SET_PIECES_AND_SHOTS:
            continue
        line = "    %3d'  %s" % (e.minute, e.key)
        if e.kind == EventKind.GOAL:
            line += " %s, number %d%s%s, %d:%d" % (name(e.team), e.player, " (own goal)" if e.own_goal else "",
                                                  " (penalty)" if e.penalty else "", e.goals1, e.goals2)
        elif e.kind == EventKind.PENALTY:
            line += " to %s, number %d" % (name(e.team), e.player)
        elif e.kind == EventKind.SUBSTITUTION:
            line += " %s, number %d off, number %d on" % (name(e.team), e.off, e.on)
        elif e.kind == EventKind.TACTIC and e.tactic is not None:
            line += " %s, %s" % (name(e.team), e.tactic.key)
        elif e.kind in (EventKind.FINISH, EventKind.CLOSED):
            line += " %d:%d" % e.score
        print(line)


def main() -> int:
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    game = Game()
    matchday = 12
    print("Kestrava %s\n\nLeague, matchday %d" % (kestrava.version(), matchday))
    for k in range(4):
        # The user manages Torpedo Vladimir; a seed of its own per fixture.
        values = HostValues(team1_id=2 * k + 1, team2_id=2 * k + 2, round=matchday, user_club=6)
        with Match(values, seed=2026 + k) as match:
            match.set_result_provider(game.by_strength)
            match.run_to_end()
            report(match)
            match.save(os.path.join(folder, "matchday-%d.kmatch" % (k + 1)))

    print("\nCup, quarter-final")
    # "1/4 финала"; the visitors shut up shop.
    tie = HostValues(competition=kestrava.Competition.CUP, round=16, team1_id=6, team2_id=1, user_club=6,
                     tactic2=kestrava.Tactic.FORTRESS)
    luck_before_tie = game.luck
    with Match(tie, seed=57) as cup:
        cup.set_result_provider(game.by_strength)
        # Watched live, tick by tick, as a game's screen would: the user's team goes for it at
        # half time and brings on a fresh forward on the hour; then played to the end at once.
        while cup.minute < 45:
            cup.step()
        outcome = cup.change_tactic(kestrava.Tactic.STORM)
        print("    (tactic change at minute %d: %s)" % (cup.minute, outcome.text))
        cup.advance_to_minute(60)
        outcome = cup.substitute(10, 2)
        print("    (substitution at minute %d: %s)" % (cup.minute, outcome.text))
        cup.run_to_end()
        report(cup)
        cup.save(os.path.join(folder, "cup.kmatch"))

        # The tie again from its file, with the game's provider at the same luck: the same match.
        with Match.load(os.path.join(folder, "cup.kmatch")) as again:
            game.luck = luck_before_tie
            again.set_result_provider(game.by_strength)
            again.run_to_end()
            same = again.result() == cup.result() and again.events() == cup.events()
    print("\nReplayed from cup.kmatch: %s" % ("the same match" if same else "a different match"))
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
