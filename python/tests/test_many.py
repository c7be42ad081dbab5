"""play_many: many matches on threads, returned as columns a data frame takes."""
import pytest

import kestrava
from conftest import CUP_TIE, need
from kestrava import many


def one_by_one(values_of_seed, seeds):
    """What Match plays for each seed, as rows of the columns."""
    rows = []
    for seed in seeds:
        values = values_of_seed(seed)
        with kestrava.Match(values, seed) as match:
            r = match.run_to_end()
            s = match.statistics()
        row = {"seed": seed, "team1_id": values.team1_id, "team2_id": values.team2_id, "round": values.round,
               "user_club": values.user_club, "competition": int(values.competition), "watched": values.watched,
               "tactic1": int(values.tactic1), "tactic2": int(values.tactic2),
               "final_goals1": r.final_goals1, "final_goals2": r.final_goals2, "decided_goals1": r.decided_goals1,
               "decided_goals2": r.decided_goals2, "winner": r.winner, "ended_by": int(r.ended_by),
               "provider_requests": r.provider_requests, "minute": r.minute, "walked_off": r.walked_off,
               "minutes": s.minutes}
        for name in ("goals", "penalties", "penalty_goals", "shots", "free_kicks", "corners", "possession_minutes"):
            row[name + "1"], row[name + "2"] = getattr(s, name)
        row["possession1"], row["possession2"] = s.possession  # the JSON's per cent, from the library
        rows.append(row)
    return rows


def rows_of(columns):
    assert list(columns) == list(kestrava.COLUMNS)
    lists = {name: list(column.tolist() if hasattr(column, "tolist") else column) for name, column in columns.items()}
    count = len(lists["seed"])
    assert all(len(column) == count for column in lists.values())
    return [{name: lists[name][k] for name in lists} for k in range(count)]


def test_the_columns_are_what_each_match_plays():
    seeds = [3, 1, 2, 77, 9223372036854775807, 0]
    assert rows_of(kestrava.play_many(CUP_TIE, seeds, jobs=2)) == one_by_one(lambda seed: CUP_TIE, seeds)


def test_a_fixture_list_gives_each_match_its_own_values():
    fixtures = [CUP_TIE.replace(competition="league", round=k // 2 + 1, team1_id=k, team2_id=k + 10,
                                tactic1=k % 4, watched=k % 5 != 0) for k in range(12)]
    seeds = range(500, 512)
    columns = kestrava.play_many(fixtures, seeds, jobs=3, provider=lambda t1, t2: (t1 % 3, t2 % 2))
    rows = rows_of(columns)
    assert [row["team1_id"] for row in rows] == list(range(12)) and [row["round"] for row in rows][:4] == [1, 1, 2, 2]
    unwatched = [row for row in rows if not row["watched"]]
    assert len(unwatched) == 3
    assert all((row["final_goals1"], row["final_goals2"]) == (row["team1_id"] % 3, row["team2_id"] % 2)
               and row["ended_by"] == kestrava.EndedBy.CLOSED_EARLY for row in unwatched)


def test_the_results_are_the_same_for_every_number_of_jobs():
    seeds = range(1, 301)
    first = rows_of(kestrava.play_many(CUP_TIE, seeds, jobs=1))
    for jobs in (2, 7, None, 1000):
        assert rows_of(kestrava.play_many(CUP_TIE, seeds, jobs=jobs)) == first


def test_numpy_columns_and_the_lists_without_numpy_hold_the_same(monkeypatch):
    numpy = need("numpy")
    seeds = range(40, 60)
    arrays = kestrava.play_many(CUP_TIE, seeds)
    assert arrays["seed"].dtype == numpy.int64 and arrays["goals1"].dtype == numpy.int32
    assert arrays["walked_off"].dtype == numpy.bool_ and arrays["watched"].dtype == numpy.bool_
    assert all(column.flags["C_CONTIGUOUS"] and column.flags["OWNDATA"] for column in arrays.values())
    monkeypatch.setattr(many, "_numpy", lambda: None)
    lists = kestrava.play_many(CUP_TIE, seeds)
    assert all(type(column) is list for column in lists.values())
    assert type(lists["walked_off"][0]) is bool and type(lists["goals1"][0]) is int
    assert rows_of(lists) == rows_of(arrays)


def test_a_data_frame_takes_the_columns_as_they_are(monkeypatch):
    pandas = need("pandas")
    frame = pandas.DataFrame(kestrava.play_many(CUP_TIE, range(1, 201)))
    assert list(frame.columns) == list(kestrava.COLUMNS) and len(frame) == 200
    assert (frame.winner > 0).all()  # a cup tie is never a draw
    assert ((frame.decided_goals1 > frame.decided_goals2) == (frame.winner == 1)).all()
    assert (frame.minutes >= 90).all() and frame.seed.is_monotonic_increasing
    monkeypatch.setattr(many, "_numpy", lambda: None)
    assert pandas.DataFrame(kestrava.play_many(CUP_TIE, range(1, 201))).equals(frame.astype(
        {name: "int64" for name in frame.columns if frame[name].dtype.kind == "i"}))
    empty = pandas.DataFrame(kestrava.play_many(CUP_TIE, []))
    assert list(empty.columns) == list(kestrava.COLUMNS) and len(empty) == 0


@pytest.mark.parametrize("call, error, words", [
    (lambda: kestrava.play_many(CUP_TIE, [1, 2, -3]), kestrava.InvalidArgumentError, "not -3"),
    (lambda: kestrava.play_many(CUP_TIE, [1, "2"]), kestrava.InvalidArgumentError, "not '2'"),
    (lambda: kestrava.play_many([CUP_TIE] * 2, [1, 2, 3]), kestrava.InvalidArgumentError, "2 host values for 3 seeds"),
    (lambda: kestrava.play_many([CUP_TIE, None], [1, 2]), TypeError, "not NoneType"),
    (lambda: kestrava.play_many(CUP_TIE, [1], jobs=0), kestrava.InvalidArgumentError, "not 0"),
    (lambda: kestrava.play_many(CUP_TIE, [1], provider=3), TypeError, "not int"),
])
def test_bad_arguments_are_refused_before_anything_plays(call, error, words):
    with pytest.raises(error, match=words):
        call()


def test_a_failing_match_stops_the_run_and_names_its_seed():
    asked = []

    def provider(team1, team2):
        asked.append(team1)
        if team1 == 100:
            raise RuntimeError("the game's database is closed")
        return (1, 0)

    unwatched = [CUP_TIE.replace(watched=False, team1_id=k) for k in range(20000)]
    with pytest.raises(kestrava.CallbackFailedError, match=r"^play_many, seed 10100: .*provider could not answer") \
            as raised:
        kestrava.play_many(unwatched, range(10000, 30000), jobs=4, provider=provider)
    assert isinstance(raised.value.__cause__, RuntimeError) and 100 in asked and len(asked) < 5000
