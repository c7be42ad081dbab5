"""Chances, what-ifs and the commentary through the package: the C interface's figures for the
same match, moment and count, the match only read, the library's messages as exceptions, and
the program's own commentary lines."""
import ctypes
import json
import os
import subprocess

import pytest

import kestrava
from kestrava import _native
from conftest import CUP_TIE, environment

FIELDS = ("futures", "minute", "time_ms", "goals1", "goals2", "team1_wins", "draw", "team2_wins", "team1_through",
          "team2_through", "decided_on_closing", "extra_time", "expected_goals1", "expected_goals2")


def same_as_c(chances, raw):
    """The package's record holds the C struct's figures, field for field."""
    for name in FIELDS:
        assert getattr(chances, name) == getattr(raw, name), name
    assert chances.cup == bool(raw.cup)
    assert [(s.goals1, s.goals2, s.futures, s.share) for s in chances.scores] == [
        (s.goals1, s.goals2, s.futures, s.share) for s in raw.scores[:raw.score_count]]


class RawMatch:
    """The same match made straight through the C interface, beside the package's."""

    def __init__(self, values, seed, minute):
        self.lib = _native.futures_lib()
        self.handle = ctypes.c_void_p()
        assert self.lib.kestrava_match_new(ctypes.byref(values._struct()), seed, ctypes.byref(self.handle)) == 0
        assert self.lib.kestrava_advance_to_minute(self.handle, minute) == 0

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.lib.kestrava_match_free(self.handle)


@pytest.mark.parametrize("values, seed, minute, futures", [
    (kestrava.HostValues(), 7, 1, 50),
    (kestrava.HostValues(), 7, 60, 300),
    (CUP_TIE, 3, 85, 200),
])
def test_the_chances_and_what_ifs_are_the_c_interfaces_for_the_same_match_moment_and_count(values, seed, minute,
                                                                                          futures):
    with kestrava.Match(values, seed) as match, RawMatch(values, seed, minute) as raw:
        match.advance_to_minute(minute)
        before = (match.now, match.events(), match.goals)
        chances = match.chances(futures, threads=3)
        out = _native.ChancesStruct()
        assert raw.lib.kestrava_chances_get(raw.handle, futures, 1, ctypes.byref(out)) == 0
        same_as_c(chances, out)
        assert chances.futures == futures and chances.minute == match.minute and chances.time_ms == match.now
        assert chances.cup == (values.competition == kestrava.Competition.CUP)
        assert abs(chances.team1_wins + chances.draw + chances.team2_wins - 1) < 1e-9
        assert sum(s.futures for s in chances.scores) <= futures

        outcome, without, moved = _native.i32(0), _native.ChancesStruct(), _native.ChancesStruct()
        assert raw.lib.kestrava_what_if_tactic(raw.handle, int(kestrava.Tactic.STORM), futures, 2,
                                               ctypes.byref(outcome), ctypes.byref(without), ctypes.byref(moved)) == 0
        storm = match.what_if_tactic("storm", futures)
        assert storm.outcome == outcome.value == kestrava.InputOutcome.TAKEN
        same_as_c(storm.without, without)
        same_as_c(storm.with_move, moved)
        assert storm.without == chances  # the same futures' numbers
        assert raw.lib.kestrava_what_if_substitution(raw.handle, 9, 2, futures, 0, ctypes.byref(outcome),
                                                     ctypes.byref(without), ctypes.byref(moved)) == 0
        substitution = match.what_if_substitution(9, 2, futures)
        same_as_c(substitution.without, without)
        same_as_c(substitution.with_move, moved)
        assert (match.now, match.events(), match.goals) == before  # only read


def test_a_move_not_taken_changes_nothing():
    with kestrava.Match(kestrava.HostValues(watched=False), 4) as match:
        match.advance_to_minute(30)
        what_if = match.what_if_tactic(kestrava.Tactic.FORTRESS, 100)
        assert what_if.outcome == kestrava.InputOutcome.NOT_WATCHED and what_if.with_move == what_if.without


def test_bad_values_are_the_librarys_messages_as_exceptions(cup_tie):
    cup_tie.advance_to_minute(10)
    for call, error, words in [
        (lambda: cup_tie.chances(0), kestrava.InvalidArgumentError, "kestrava_chances_get: .*futures are 1..1000000"),
        (lambda: cup_tie.chances(1000001), kestrava.InvalidArgumentError, "not 1000001"),
        (lambda: cup_tie.chances(10, threads=257), kestrava.InvalidArgumentError, "257"),
        (lambda: cup_tie.chances("10"), kestrava.InvalidArgumentError, "chances: the number of futures is an integer"),
        (lambda: cup_tie.chances(2 ** 40), kestrava.InvalidArgumentError, "chances: the number of futures is"),
        (lambda: cup_tie.what_if_tactic(9, 10), kestrava.InvalidArgumentError, "kestrava_what_if_tactic: .*9"),
        (lambda: cup_tie.what_if_tactic("wall", 10), kestrava.InvalidArgumentError, "'wall' is not a tactic"),
        (lambda: cup_tie.what_if_substitution(12, 1, 10), kestrava.InvalidArgumentError,
         "kestrava_what_if_substitution: .*not 12 and 1"),
        (lambda: cup_tie.commentary(-1), kestrava.InvalidArgumentError, "commentary: a line is 0"),
    ]:
        with pytest.raises(error, match=words) as raised:
            call()
        assert raised.value.status == kestrava.errors.INVALID_ARGUMENT
    assert cup_tie.minute == 10 and cup_tie.chances(20).minute == 10


def test_the_futures_cannot_be_played_from_the_matchs_own_callback_or_a_freed_match():
    with kestrava.Match(CUP_TIE, 7) as match:
        match.set_tick_hook(lambda tick, line: match.chances(10) if tick == 10 else None)
        with pytest.raises(kestrava.CallbackFailedError) as raised:
            match.advance_to(1000)
        assert type(raised.value.__cause__) is kestrava.ReenteredError
        match.set_tick_hook(None)
    with pytest.raises(kestrava.WrongStateError, match="freed"):
        match.chances(10)
    with pytest.raises(kestrava.WrongStateError, match="freed"):
        match.commentary()


def test_the_commentary_is_the_programs_and_grows_by_appending():
    seed = 12
    values = kestrava.HostValues(competition=kestrava.Competition.CUP)
    with kestrava.Match(values, seed) as match:
        shown = []
        for minute in range(5, 125, 5):
            match.advance_to_minute(minute)
            new = match.commentary(len(shown))
            assert [line.minute for line in new] == sorted(line.minute for line in new)
            shown.extend(new)
        match.run_to_end()
        shown.extend(match.commentary(len(shown)))
        whole = match.commentary()
        assert shown == whole and match.commentary(len(whole)) == []
    assert str(whole[0]) == "  0'  Стартовый свисток, матч начался." and whole[0].kind == kestrava.EventKind.KICKOFF
    # The program's JSON for the same match has the same lines (its `event` null for a milestone).
    program = os.path.join(environment("KESTRAVA_BUILD_DIR"), "kestrava-cli")
    done = subprocess.run([program, "--cup", "--seed", str(seed), "--json"], capture_output=True, text=True,
                          check=True)
    written = json.loads(done.stdout)["matches"][0]["commentary"]
    assert [(c["minute"], c["text"], c["event"]) for c in written] == [
        (line.minute, line.text, None if line.milestone else line.event) for line in whole]
