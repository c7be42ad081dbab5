"""Match files: saved, loaded and played again as the same match."""
import pytest

import kestrava
from conftest import CUP_TIE

LIVE_SEED = 2  # 1:1 at minute 104 when played as below


def live_cup_tie(provider=None):
    """A tie the user plays live: a tactic change, a substitution, closed in extra time."""
    match = kestrava.Match(CUP_TIE.replace(user_club=5, tactic2="fortress"), LIVE_SEED)
    match.set_result_provider(provider)
    match.advance_to_minute(45)
    match.change_tactic("storm")
    match.advance_to_minute(60)
    match.substitute(10, 2)
    match.advance_to_minute(104)
    match.close()
    return match


def test_a_saved_match_loads_and_plays_again_as_the_same_match(tmp_path):
    with live_cup_tie() as match:
        path = tmp_path / "cup.kmatch"
        match.save(path)
        text = path.read_text(encoding="utf-8")
        assert text == match.match_file() and text.startswith("kestrava-match 1\n") and text.endswith("end\n")
        assert "\ntactic " in text and "\nsubstitution " in text and "\nclose " in text
        with kestrava.Match.load(path) as again:
            assert again.values == match.values and again.seed == LIVE_SEED
            assert again.now == 0 and again.events() == []
            again.run_to_end()  # the file's close comes at its moment
            assert again.events() == match.events() and again.result() == match.result()
            assert again.match_file() == text


def test_replay_takes_the_matchs_own_provider():
    answers = iter([(0, 0), (4, 2)] * 2)
    with live_cup_tie(lambda t1, t2: next(answers)) as match:
        result = match.result()
        assert result.decided_score == (4, 2) and result.provider_requests == 2
        with match.replay() as again:
            again.run_to_end()
            assert again.result() == result and again.events() == match.events()
        with kestrava.Match.from_match_file(match.match_file()) as bare:  # the file names "zero"
            bare.run_to_end()
            assert bare.events() == match.events() and bare.result().provider_requests == 100


@pytest.mark.parametrize("text, words", [
    ("", "the file is empty"),
    ("hello\n", "line 1: not a Kestrava match file"),
    ("kestrava-match 1\nseed 3\n", "the file is cut short"),
    ("kestrava-match 1\nseed 9223372036854775808\nend\n", "line 2"),
    (b"kestrava-match 1\nseed \xff\nend\n", "line 2"),
])
def test_a_text_that_is_no_match_file_is_refused_naming_the_line(text, words, tmp_path):
    with pytest.raises(kestrava.BadMatchFileError) as raised:
        kestrava.Match.from_match_file(text)
    assert words in raised.value.message and raised.value.status_name == "KESTRAVA_BAD_MATCH_FILE"
    path = tmp_path / "bad.kmatch"
    path.write_bytes(text.encode() if isinstance(text, str) else text)
    with pytest.raises(kestrava.BadMatchFileError, match="^%s: .*" % str(path).replace(".", r"\.")):
        kestrava.Match.load(path)


def test_a_match_seeded_from_the_clock_has_no_file():
    with kestrava.Match(CUP_TIE) as match:
        assert match.seed is None
        match.run_to_end()
        with pytest.raises(kestrava.WrongStateError, match="seeded from the clock cannot be saved"):
            match.match_file()
