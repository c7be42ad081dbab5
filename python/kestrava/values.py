"""What a club-management game fills in before its match starts: the host values, with the
library's own checks made when they are built, so a bad value is refused where it is written."""
from __future__ import annotations

import dataclasses
import enum

from . import _native
from .errors import InvalidArgumentError

# Names for the type hints alone: typing is not imported at run time, which would make
# "import kestrava" a quarter slower.
TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Any, Type, TypeVar, Union

    E = TypeVar("E", "Competition", "Tactic")

MAX_CLUB_ID = 2147483647
MAX_SEED = 2 ** 63 - 1


class Competition(enum.IntEnum):
    """League or cup (the C interface's KESTRAVA_LEAGUE and KESTRAVA_CUP)."""
    LEAGUE = 0  #: ends after 90 minutes whatever the score
    CUP = 1  #: a level match goes into extra time and is never handed back a draw

    @property
    def key(self) -> str:
        """"league" or "cup", as the program's JSON writes it."""
        return self.name.lower()


class Tactic(enum.IntEnum):
    """A team's tactic (KESTRAVA_STORM .. KESTRAVA_FORTRESS)."""
    STORM = 0  #: "Штурм"
    ATTACK = 1  #: "Атака"
    DEFENCE = 2  #: "Защита": what both teams play unless told otherwise
    FORTRESS = 3  #: "Крепость"

    @property
    def key(self) -> str:
        """"storm", "attack", "defence" or "fortress", as the command line and the JSON name it."""
        return self.name.lower()


def _range_message(field: str, value: int, low: int, high: int) -> str:
    # The library's own words for a host value out of its range.
    return "host value %s is %d, not %d..%d" % (field, value, low, high)


def _integer(field: str, value: Any, low: int, high: int) -> int:
    if isinstance(value, bool) or not isinstance(value, int):
        raise InvalidArgumentError("host value %s is %r, not an integer %d..%d" % (field, value, low, high))
    if value < low or value > high:
        raise InvalidArgumentError(_range_message(field, value, low, high))
    return int(value)


def _code(field: str, value: Any, codes: Type[E]) -> E:
    if isinstance(value, codes):
        return value
    if isinstance(value, str):
        for member in codes:
            if member.key == value.lower():
                return member
        raise InvalidArgumentError("host value %s is %r, not one of %s" %
                                   (field, value, ", ".join(m.key for m in codes)))
    return codes(_integer(field, value, min(codes), max(codes)))


def check_seed(seed: Any) -> int:
    """The seed as an int, or InvalidArgumentError in the library's words."""
    if isinstance(seed, bool) or not isinstance(seed, int):
        raise InvalidArgumentError("a seed is an integer 0..%d (2^63-1), not %r" % (MAX_SEED, seed))
    if seed < 0 or seed > MAX_SEED:
        raise InvalidArgumentError("a seed is 0..%d (2^63-1), not %d" % (MAX_SEED, seed))
    return int(seed)


@dataclasses.dataclass(frozen=True)
class HostValues:
    """The host's values for one match (kestrava_host_values). The defaults are the C interface's:
    clubs 0 and 0, round 0, the user's club 0, a watched league match, both teams on defence.

    Every value is checked as it is built, with the checks and the words of the library, so a
    value out of range raises InvalidArgumentError here rather than when a match is made.
    ``competition`` and the tactics take their enums, their codes or their names ("cup",
    "storm"). Frozen: ``values.replace(round=12)`` makes a changed copy, and one object can be
    shared by any number of matches and threads."""

    team1_id: int = 0  #: the host's club id of team 1, 0..2147483647; only handed to the result provider
    team2_id: int = 0  #: team 2's
    round: int = 0  #: league matchday, or cup stage code (6, 11, 16, 21, 26), 0..255
    user_club: int = 0  #: the user's club, 0..255: team 2 when it equals team2_id, otherwise team 1
    competition: Competition = Competition.LEAGUE
    watched: bool = True  #: False: nothing moves, and the result provider gives the result on closing
    tactic1: Tactic = Tactic.DEFENCE  #: team 1's tactic as the match starts
    tactic2: Tactic = Tactic.DEFENCE

    def __post_init__(self) -> None:
        # In the library's order, so that several bad values are reported as it would.
        set_ = object.__setattr__
        _integer("round", self.round, 0, 255)
        _integer("user_club", self.user_club, 0, 255)
        set_(self, "competition", _code("competition", self.competition, Competition))
        watched: Union[bool, int] = self.watched
        if not isinstance(watched, bool):
            watched = _integer("watched", watched, 0, 1) == 1
        set_(self, "watched", watched)
        set_(self, "tactic1", _code("tactic1", self.tactic1, Tactic))
        set_(self, "tactic2", _code("tactic2", self.tactic2, Tactic))
        _integer("team1_id", self.team1_id, 0, MAX_CLUB_ID)
        _integer("team2_id", self.team2_id, 0, MAX_CLUB_ID)

    def replace(self, **changes: Any) -> "HostValues":
        """A copy with some values changed (and checked)."""
        return dataclasses.replace(self, **changes)

    @property
    def user_team(self) -> int:
        """1 or 2: the team that is the user's club (team 2 when user_club equals team2_id)."""
        return 2 if self.user_club == self.team2_id else 1

    def _struct(self) -> _native.HostValuesStruct:
        return _native.HostValuesStruct(self.team1_id, self.team2_id, self.round, self.user_club,
                                        int(self.competition), int(self.watched), int(self.tactic1),
                                        int(self.tactic2))
