"""Host values and seeds: checked where they are written, with the library's own words."""
import ctypes
import dataclasses

import pytest

import kestrava
from kestrava import _native

FIELDS = [f.name for f in dataclasses.fields(kestrava.HostValues)]


def library_says(values: dict, seed: int = 1):
    """What kestrava_match_new answers for raw values, bypassing the package's checks."""
    lib = _native.lib()
    struct = _native.HostValuesStruct()
    lib.kestrava_host_values_init(ctypes.byref(struct))
    for name, value in values.items():
        setattr(struct, name, value)
    handle = ctypes.c_void_p()
    status = lib.kestrava_match_new(ctypes.byref(struct), seed, ctypes.byref(handle))
    lib.kestrava_match_free(handle)
    return status, lib.kestrava_error_message(None).decode()


def test_the_defaults_are_the_libraries():
    lib = _native.lib()
    struct = _native.HostValuesStruct()
    lib.kestrava_host_values_init(ctypes.byref(struct))
    assert bytes(kestrava.HostValues()._struct()) == bytes(struct)
    assert FIELDS == [name for name, _ in _native.HostValuesStruct._fields_]


@pytest.mark.parametrize("bad", [
    {"round": 256}, {"round": -1}, {"user_club": 256}, {"competition": 2}, {"watched": 2}, {"watched": -1},
    {"tactic1": 4}, {"tactic2": -1}, {"team1_id": -1}, {"team2_id": -2147483648},
    # Several at once: the first the library checks is the one named.
    {"team1_id": -5, "round": 300, "tactic2": 9}, {"tactic1": 7, "watched": 3},
])
def test_a_value_out_of_range_is_refused_as_the_library_refuses_it(bad):
    with pytest.raises(kestrava.InvalidArgumentError) as raised:
        kestrava.HostValues(**bad)
    status, message = library_says(bad)
    assert status == raised.value.status == 1
    assert message.endswith(": " + raised.value.message), (message, raised.value.message)


@pytest.mark.parametrize("field, value, expected", [
    ("competition", "cup", kestrava.Competition.CUP), ("competition", 1, kestrava.Competition.CUP),
    ("competition", "LEAGUE", kestrava.Competition.LEAGUE),
    ("tactic1", "storm", kestrava.Tactic.STORM), ("tactic2", 3, kestrava.Tactic.FORTRESS),
    ("watched", 0, False), ("watched", True, True),
    ("team2_id", 2147483647, 2147483647), ("round", 255, 255),
])
def test_codes_and_names_become_the_enums(field, value, expected):
    values = kestrava.HostValues(**{field: value})
    assert getattr(values, field) == expected and type(getattr(values, field)) is type(expected)


@pytest.mark.parametrize("field, value, words", [
    ("round", "3", "host value round is '3', not an integer 0..255"),
    ("round", 3.0, "not an integer"), ("user_club", True, "not an integer"),
    ("team1_id", 2 ** 31, "host value team1_id is 2147483648, not 0..2147483647"),
    ("competition", "friendly", "host value competition is 'friendly', not one of league, cup"),
    ("tactic1", "stormm", "not one of storm, attack, defence, fortress"),
    ("watched", "yes", "not an integer 0..1"),
])
def test_values_the_library_cannot_take_are_refused_in_python(field, value, words):
    with pytest.raises(kestrava.InvalidArgumentError, match=words.replace("(", r"\(").replace(".", r"\.")):
        kestrava.HostValues(**{field: value})


def test_values_are_frozen_and_a_changed_copy_is_checked_again():
    values = kestrava.HostValues(team1_id=3, team2_id=5, user_club=5)
    with pytest.raises(dataclasses.FrozenInstanceError):
        values.round = 3  # type: ignore[misc]
    assert values.replace(round=12).round == 12 and values.round == 0
    assert values.user_team == 2 and values.replace(user_club=3).user_team == 1
    with pytest.raises(kestrava.InvalidArgumentError, match="round is 256"):
        values.replace(round=256)
    assert hash(values) == hash(kestrava.HostValues(team1_id=3, team2_id=5, user_club=5))


@pytest.mark.parametrize("seed", [-1, 2 ** 63, 2 ** 64 - 1, 2 ** 64, 2 ** 70, 7.0, "7", b"7"])
def test_a_seed_out_of_range_is_refused_before_the_match_is_made(seed):
    with pytest.raises(kestrava.InvalidArgumentError) as raised:
        kestrava.Match(kestrava.HostValues(), seed)
    if isinstance(seed, int) and 0 <= seed < 2 ** 64:
        status, message = library_says({}, seed)  # what the library says of the same seed
        assert status == 1 and message.endswith(": " + raised.value.message)


def test_the_largest_seed_plays():
    with kestrava.Match(seed=kestrava.MAX_SEED) as match:
        assert match.seed == 2 ** 63 - 1 and match.run_to_end().closed
