"""One match through the package: playing, phases, inputs, errors, freeing, copies, looking back."""
import gc

import pytest

import kestrava
from conftest import CUP_TIE, LEVEL_CUP_SEED

Kind = kestrava.EventKind


def test_the_readme_cup_tie(cup_tie):
    assert cup_tie.phase == kestrava.Phase.WALK_ON and cup_tie.minute == 0 and cup_tie.now == 0
    cup_tie.advance_to_minute(45)
    assert cup_tie.minute == 45 and cup_tie.phase == kestrava.Phase.PLAY
    assert cup_tie.change_tactic(kestrava.Tactic.STORM).taken
    result = cup_tie.run_to_end()
    assert (result.decided_score, result.winner, result.ended_by) == ((1, 0), 1, kestrava.EndedBy.FINISHED)
    assert result == cup_tie.result() and result.walked_off and cup_tie.phase == kestrava.Phase.CLOSED
    events = cup_tie.events()
    statistics = cup_tie.statistics()
    # The events tell the same match as the statistics and the result.
    for team in (1, 2):
        assert sum(e.kind == Kind.GOAL and e.team == team for e in events) == statistics.goals[team - 1]
        assert sum(e.kind == Kind.SHOT and e.team == team for e in events) <= statistics.shots[team - 1]
    tactic = [e for e in events if e.kind == Kind.TACTIC]
    assert [(e.team, e.tactic, e.minute) for e in tactic] == [(1, kestrava.Tactic.STORM, 45)]
    assert [e.key for e in events][:1] == ["kickoff"] and [e.key for e in events][-3:] == [
        "finish", "walk_off_ended", "closed"]
    assert events[-1].score == cup_tie.goals == statistics.goals == result.final_score
    assert [e.tick for e in events] == sorted(e.tick for e in events)
    assert [e.time_ms for e in events] == sorted(e.time_ms for e in events)
    moments = cup_tie.moments()
    assert [(m.kind, m.tick) for m in moments] == [
        (e.kind, e.tick) for e in events if e.kind in (Kind.GOAL, Kind.PENALTY, Kind.SHOT)]


def test_a_level_cup_tie_goes_into_extra_time_and_is_decided_on_closing(level_cup):
    asked = []
    level_cup.set_result_provider(lambda team1, team2: asked.append((team1, team2)) or (1, 3))
    level_cup.advance_to_minute(95)
    assert level_cup.phase == kestrava.Phase.EXTRA_TIME and level_cup.minute == 95
    assert any(e.kind == Kind.EXTRA_TIME for e in level_cup.events())
    goals = level_cup.goals
    assert goals[0] == goals[1] and not level_cup.result().closed
    assert level_cup.close().taken
    result = level_cup.result()
    assert result.closed and result.ended_by == kestrava.EndedBy.DECIDED_ON_CLOSING
    assert result.decided_score == (max(goals[0], 1), max(goals[1], 3)) and result.winner == 2
    assert result.final_score == goals and asked == [(3, 5)] and result.provider_requests == 1


def played(match, minute):
    match.advance_to_minute(minute)
    return match


@pytest.mark.parametrize("make, inputs", [
    # (the match as it stands, [(input, outcome), ...])
    (lambda: played(kestrava.Match(CUP_TIE, 7), 30),
     [("substitute", (10, 2), "TAKEN"), ("change_tactic", ("attack",), "TAKEN"), ("close", (), "TAKEN"),
      ("substitute", (1, 1), "MATCH_CLOSED"), ("change_tactic", (0,), "MATCH_CLOSED"), ("close", (), "MATCH_CLOSED")]),
    (lambda: kestrava.Match(CUP_TIE.replace(watched=False), 7),
     [("substitute", (1, 1), "NOT_WATCHED"), ("change_tactic", (kestrava.Tactic.STORM,), "NOT_WATCHED"),
      ("close", (), "TAKEN")]),
    (lambda: played(kestrava.Match(CUP_TIE, 7), 200),  # walked off, not yet closed
     [("substitute", (1, 1), "MATCH_FINISHED"), ("change_tactic", (1,), "TAKEN"), ("close", (), "TAKEN")]),
])
def test_inputs_say_whether_they_were_taken(make, inputs):
    with make() as match:
        for name, arguments, outcome in inputs:
            got = getattr(match, name)(*arguments)
            assert got == kestrava.InputOutcome[outcome], (name, arguments)
            assert got.taken == (outcome == "TAKEN") and got.text
    assert kestrava.InputOutcome.TAKEN.text == "taken"


@pytest.mark.parametrize("call, error, words", [
    (lambda m: m.advance_to(m.now - 1), kestrava.InvalidArgumentError, "lies outside the match's time to come"),
    (lambda m: m.advance_to(kestrava.MAX_TIME_MS + 1), kestrava.InvalidArgumentError, "lies outside"),
    (lambda m: m.advance_to(2 ** 63), kestrava.InvalidArgumentError, "advance_to: a time is -9223372036854775808"),
    (lambda m: m.advance_to_minute(0), kestrava.InvalidArgumentError, "a minute is 1..100000, not 0"),
    (lambda m: m.close_at(100001), kestrava.InvalidArgumentError, "a minute is 1..100000, not 100001"),
    (lambda m: m.substitute(12, 1), kestrava.InvalidArgumentError, "pitch row 1..11 and bench row 1..4, not 12 and 1"),
    (lambda m: m.substitute(1, 5), kestrava.InvalidArgumentError, "not 1 and 5"),
    (lambda m: m.change_tactic(4), kestrava.InvalidArgumentError, "tactic 4 is not a tactic (0..3)"),
    (lambda m: m.change_tactic("stormm"), kestrava.InvalidArgumentError, "'stormm' is not a tactic"),
    (lambda m: m.at(m.now + 1), kestrava.InvalidArgumentError, "is not a moment the match has passed"),
    (lambda m: m.at(-1), kestrava.InvalidArgumentError, "is not a moment the match has passed"),
    (lambda m: m.draw_entities(bytearray(100)), kestrava.InvalidArgumentError, "the pixel buffer holds 100 bytes"),
    (lambda m: m.draw_entities(bytes(4 * 465 * 145)), kestrava.InvalidArgumentError, "read-only"),
])
def test_a_refused_call_raises_the_librarys_status_and_words_and_changes_nothing(cup_tie, call, error, words):
    cup_tie.advance_to_minute(10)
    before = (cup_tie.now, cup_tie.events(), cup_tie.match_file())
    with pytest.raises(error) as raised:
        call(cup_tie)
    assert words in raised.value.message and str(raised.value) == raised.value.message
    assert raised.value.status_name == "KESTRAVA_INVALID_ARGUMENT"
    assert (cup_tie.now, cup_tie.events(), cup_tie.match_file()) == before


def test_a_freed_match_refuses_everything():
    match = kestrava.Match(CUP_TIE, 7)
    with match:
        match.step()
    assert match.freed
    match.free()  # twice: nothing
    for call in (lambda: match.minute, lambda: match.goals, lambda: match.phase, lambda: match.now, match.step,
                 match.run_to_end, match.events, match.result, match.statistics, match.match_file, match.copy,
                 lambda: match.at(0), lambda: match.set_result_provider(None), match.close):
        with pytest.raises(kestrava.WrongStateError, match="the match has been freed"):
            call()
    assert repr(match) == "<kestrava.Match freed>"


def test_a_match_is_not_pickled_but_its_file_and_values_are(cup_tie):
    import pickle
    cup_tie.advance_to_minute(30)
    cup_tie.change_tactic(kestrava.Tactic.ATTACK)
    with pytest.raises(TypeError, match="send its match_file"):
        pickle.dumps(cup_tie)
    assert pickle.loads(pickle.dumps(cup_tie.values)) == CUP_TIE
    with kestrava.Match.from_match_file(pickle.loads(pickle.dumps(cup_tie.match_file()))) as again:
        again.run_to_end()
        cup_tie.run_to_end()
        assert again.events() == cup_tie.events()


def test_the_context_manager_frees_when_the_block_raises():
    with pytest.raises(ZeroDivisionError):
        with kestrava.Match(CUP_TIE, 7) as match:
            1 / 0
    assert match.freed


@pytest.mark.parametrize("provider, cause, words", [
    (lambda t1, t2: 1 / 0, ZeroDivisionError, "the result provider could not answer"),
    (lambda t1, t2: None, TypeError, "the result provider could not answer"),
    (lambda t1, t2: (1, "2"), TypeError, "could not answer"),
    (lambda t1, t2: (2 ** 40, 0), ValueError, "could not answer"),
    (lambda t1, t2: (100, 0), None, "the result provider answered 100:0, goals are 0..99"),
    (lambda t1, t2: (0, -1), None, "answered 0:-1"),
])
def test_a_failing_provider_undoes_the_close_and_can_be_mended(level_cup, provider, cause, words):
    level_cup.set_result_provider(provider)
    level_cup.advance_to_minute(100)
    before = (level_cup.now, level_cup.events(), level_cup.result())
    with pytest.raises(kestrava.CallbackFailedError) as raised:
        level_cup.close()
    assert words in raised.value.message and raised.value.status == 4
    assert (type(raised.value.__cause__) if cause else None) is cause
    assert (level_cup.now, level_cup.events(), level_cup.result()) == before and not before[2].closed
    level_cup.set_result_provider(lambda t1, t2: (2, 0))
    assert level_cup.close().taken and level_cup.result().winner == 1


def test_hooks_hear_the_match():
    cues, lines = [], []
    with kestrava.Match(CUP_TIE, 7) as match:
        match.set_effect_hook(cues.append)
        match.set_tick_hook(lambda tick, line: lines.append((tick, line, match.minute)))  # reading is allowed
        match.close_at(50)
        assert cues == ["Goal", "1", "0", "Click"]  # the goal, the score called out, the close
        assert [tick for tick, _, _ in lines] == list(range(1, len(lines) + 1))
        assert match.events()[-1].tick == len(lines)  # closed in the last tick played
        header = kestrava.tick_log_header().split(",")
        assert header[:2] == ["tick", "MatchEvent"]
        assert all(line.split(",")[0] == str(tick) and len(line.split(",")) == len(header) for tick, line, _ in lines)
        assert lines[-1][2] == 50
        match.set_effect_hook(None)
        match.set_tick_hook(None)
    with pytest.raises(TypeError):
        kestrava.Match().set_effect_hook("not a function")  # type: ignore[arg-type]


def test_a_raising_hook_is_raised_once_the_call_returns():
    heard = []

    def hook(name):
        heard.append(name)
        raise LookupError("no sound for " + name)

    with kestrava.Match(CUP_TIE, 7) as match:
        match.set_effect_hook(hook)
        with pytest.raises(kestrava.CallbackFailedError, match="LookupError: no sound for Goal") as raised:
            match.advance_to_minute(60)
        assert isinstance(raised.value.__cause__, LookupError) and heard == ["Goal"]
        assert match.minute == 60  # the call ran to its end
        match.set_effect_hook(None)
        assert match.run_to_end().winner == 1


@pytest.mark.parametrize("misuse, error", [
    (lambda m: m.step(), kestrava.ReenteredError),
    (lambda m: m.free(), kestrava.ReenteredError),
    (lambda m: m.set_tick_hook(None), kestrava.ReenteredError),
    (lambda m: m.copy(), kestrava.ReenteredError),
])
def test_a_callback_cannot_drive_or_free_its_own_match(misuse, error):
    with kestrava.Match(CUP_TIE, 7) as match:
        match.set_tick_hook(lambda tick, line: misuse(match) if tick == 10 else None)
        with pytest.raises(kestrava.CallbackFailedError) as raised:
            match.advance_to(1000)
        assert type(raised.value.__cause__) is error
        assert not match.freed and match.now == 1000


def test_ctrl_c_in_a_callback_stays_a_keyboard_interrupt():
    def hook(tick, line):
        raise KeyboardInterrupt

    with kestrava.Match(CUP_TIE, 7) as match:
        match.set_tick_hook(hook)
        with pytest.raises(KeyboardInterrupt):
            match.step()


def test_a_copy_plays_on_alone_with_the_originals_callbacks():
    calls = []
    original = kestrava.Match(CUP_TIE, LEVEL_CUP_SEED)
    original.set_result_provider(lambda t1, t2: calls.append("asked") or (0, 9))
    original.advance_to_minute(80)
    copy = original.copy()
    original.substitute(5, 1)
    del original
    gc.collect()  # the copy keeps the provider alive
    result = copy.close_at(100)
    assert calls == ["asked"] and result.winner == 2
    assert not any(e.kind == Kind.SUBSTITUTION for e in copy.events())
    copy.free()


def test_looking_back_gives_the_match_as_it_stood():
    with kestrava.Match(CUP_TIE, 7) as match:
        match.advance_to_minute(40)
        match.change_tactic(kestrava.Tactic.STORM)
        match.advance_to_minute(70)
        match.substitute(9, 3)
        match.run_to_end()
        events = match.events()
        goal = next(m for m in match.moments() if m.kind == Kind.GOAL)
        for ms in (0, goal.time_ms, events[-1].time_ms - 5000, match.now):
            with match.at(ms) as back:
                assert back.now == ms
                assert back.events() == [e for e in events if e.time_ms <= ms]
        with match.at(goal.time_ms) as back:  # minute 21: the inputs came later and are not part of it
            back.run_to_end()
            assert not any(e.kind in (Kind.TACTIC, Kind.SUBSTITUTION) for e in back.events())
        with match.at(events[-2].time_ms) as back:  # after every input: the same match to its end
            back.run_to_end()
            assert back.events() == events and back.result() == match.result()


def test_copies_and_matches_on_threads_play_the_same():
    import threading
    with kestrava.Match(CUP_TIE, 11) as match:
        match.advance_to_minute(30)
        copies = [match.copy() for _ in range(4)]
        threads = [threading.Thread(target=c.run_to_end) for c in copies]
        for t in threads:
            t.start()
        match.run_to_end()
        for t in threads:
            t.join()
        assert all(c.events() == match.events() and c.result() == match.result() for c in copies)
        for c in copies:
            c.free()


def test_the_frame_is_the_pitch_with_the_players_over_it(cup_tie):
    pitch = kestrava.pitch_picture()
    assert len(pitch) == kestrava.PITCH_WIDTH * kestrava.PITCH_HEIGHT and len(set(pitch)) > 2
    assert all(pixel >> 24 == 0xFF for pixel in pitch)
    cup_tie.advance_to_minute(5)
    frame = cup_tie.frame()
    changed = sum(a != b for a, b in zip(pitch, frame))
    assert 23 * 20 < changed < 23 * 13 * 13  # 22 players and a ball of up to 13 x 13 pixels
    wide = kestrava.pitch_picture(500, 150)  # a larger picture takes the pitch at its top left
    assert [wide[row * 500 + x] for row in range(145) for x in range(465)] == list(pitch)


def test_a_long_advance_stops_soon_after_a_callback_raised(level_cup):
    level_cup.advance_to_minute(91)  # extra time: it has no end of its own
    start = level_cup.now

    def hook(tick, line):
        if tick == 2000:
            raise RuntimeError("the screen has gone")

    level_cup.set_tick_hook(hook)
    with pytest.raises(kestrava.CallbackFailedError, match="the screen has gone"):
        level_cup.advance_to(start + 50 * 3600 * 1000)  # fifty hours of match time
    assert 2000 * kestrava.TICK_MS < level_cup.now < start + 10 * 60 * 1000
    level_cup.set_tick_hook(None)
    assert level_cup.close().taken


def test_advancing_in_steps_plays_the_match_one_call_plays():
    with kestrava.Match(CUP_TIE, LEVEL_CUP_SEED) as stepped, kestrava.Match(CUP_TIE, LEVEL_CUP_SEED) as whole:
        lines = {id(stepped): [], id(whole): []}
        for match in (stepped, whole):
            match.set_tick_hook(lambda tick, line, m=match: lines[id(m)].append(line))
        stepped.advance_to(30 * 60 * 1000)  # half an hour of match time: many steps
        whole._drive("advance_to", whole._lib.kestrava_advance_to, 30 * 60 * 1000)  # one call of the library
        assert lines[id(stepped)] == lines[id(whole)] and stepped.events() == whole.events()
        assert stepped.now == whole.now == 30 * 60 * 1000


def test_time_after_the_walk_off_passes_at_once():
    with kestrava.Match(CUP_TIE, 7) as match:
        match.advance_to_minute(200)
        assert match.phase == kestrava.Phase.WALKED_OFF
        match.advance_to(kestrava.MAX_TIME_MS)
        assert match.now == kestrava.MAX_TIME_MS and match.phase == kestrava.Phase.WALKED_OFF
