"""The host's squads and what every player did: a team's name, the eleven who start (row 1 the
keeper) and a bench of 0..12, each player with the host's id, a name, a shirt number and ratings
1..99 (50 the default; every rating 50 plays the match exactly as no squad)."""
from __future__ import annotations

import ctypes
import dataclasses

from . import _native

TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Dict, Optional, Sequence, Tuple

RATINGS = ("pace", "ball_control", "passing", "shooting", "tackling", "discipline", "goalkeeping")
"""The ratings in the order the C interface numbers them (KESTRAVA_RATING_*)."""


@dataclasses.dataclass(frozen=True)
class Player:
    """A player: the host's id (0..2**53-1), a name (1..40 characters), a shirt number (1..99,
    one per player of the team) and ratings by name (``{"pace": 70}``; those not given are 50)."""
    id: int
    name: str
    number: int
    ratings: "Dict[str, int]" = dataclasses.field(default_factory=dict)

    def _rating_array(self) -> "ctypes.Array[ctypes.c_int32]":
        unknown = sorted(set(self.ratings) - set(RATINGS))
        if unknown:
            from .errors import InvalidArgumentError
            raise InvalidArgumentError("player %r: %s is no rating (%s)" % (self.name, unknown[0], ", ".join(RATINGS)))
        values = []
        for key in RATINGS:
            value = self.ratings.get(key, 50)
            if isinstance(value, bool) or not isinstance(value, int) or not -2 ** 31 <= value < 2 ** 31:
                from .errors import InvalidArgumentError
                raise InvalidArgumentError("player %r: rating %r is a whole number 1..99, not %r" %
                                           (self.name, key, value))
            values.append(value)
        return (ctypes.c_int32 * len(RATINGS))(*values)


@dataclasses.dataclass(frozen=True)
class Squad:
    """A team: its name (may be empty), the eleven who start (row 1 the keeper), the bench."""
    name: str
    pitch: "Sequence[Player]"
    bench: "Sequence[Player]" = ()


def _builder(squads: "Tuple[Optional[Squad], Optional[Squad]]") -> ctypes.c_void_p:
    """The C interface's squads builder with both squads in it (the caller frees it)."""
    from .errors import InvalidArgumentError, OutOfMemoryError
    lib = _native.squads_lib()
    if len(squads) != 2:
        raise InvalidArgumentError("squads is a pair (team 1's, team 2's; None for the default squad)")
    made = lib.kestrava_squads_new()
    if not made:
        raise OutOfMemoryError("kestrava_squads_new: out of memory")
    handle = ctypes.c_void_p(made)
    try:
        for team, squad in enumerate(squads, start=1):
            if squad is None:
                continue
            if not isinstance(squad, Squad):
                raise TypeError("a squad is kestrava.Squad or None, not %s" % type(squad).__name__)

            def check(status: int) -> None:
                if status != 0:
                    raise InvalidArgumentError(lib.kestrava_squads_error_message(handle).decode("utf-8", "replace"))

            check(lib.kestrava_squads_set_name(handle, team, squad.name.encode("utf-8")))
            for place, players in ((0, squad.pitch), (1, squad.bench)):
                for p in players:
                    if not isinstance(p, Player):
                        raise TypeError("a player is kestrava.Player, not %s" % type(p).__name__)
                    if isinstance(p.id, bool) or not isinstance(p.id, int) or not -2 ** 63 <= p.id < 2 ** 63:
                        raise InvalidArgumentError("player %r: the id is a whole number 0..2**53-1, not %r" %
                                                   (p.name, p.id))
                    if isinstance(p.number, bool) or not isinstance(p.number, int) or \
                            not -2 ** 31 <= p.number < 2 ** 31:
                        raise InvalidArgumentError("player %r: the number is 1..99, not %r" % (p.name, p.number))
                    ratings = p._rating_array()
                    check(lib.kestrava_squads_add_player(handle, team, place, p.id, p.name.encode("utf-8"), p.number,
                                                         ratings, len(RATINGS)))
        return handle
    except BaseException:
        lib.kestrava_squads_free(handle)
        raise


def squad_fault(squad: Squad, team: int = 1) -> "Optional[str]":
    """Why ``squad`` cannot play as team ``team``, in one line naming the place; None when it can."""
    from .errors import InvalidArgumentError
    pair = (squad, None) if team == 1 else (None, squad)
    try:
        handle = _builder(pair)
    except InvalidArgumentError as error:
        return str(error)
    lib = _native.squads_lib()
    try:
        if lib.kestrava_squads_check(handle, None, None, None) == 0:
            return None
        return str(lib.kestrava_squads_error_message(handle).decode("utf-8", "replace"))
    finally:
        lib.kestrava_squads_free(handle)


@dataclasses.dataclass(frozen=True)
class PlayerFigures:
    """What one player did so far. Distances: pitch pixels (465 x 145) and metres (105/405 m a
    pixel). ``member`` is his 0-based place in the squad (pitch list first, then bench)."""
    team: int
    member: int
    id: int
    name: str
    number: int
    on_pitch: bool
    goals: int
    own_goals: int
    shots: int
    fouls_committed: int
    fouls_suffered: int
    free_kicks: int
    penalties: int
    corners: int
    touches: int
    minutes: int
    substituted_on: int
    substituted_off: int
    distance_pixels: float
    distance_metres: float


@dataclasses.dataclass(frozen=True)
class SheetPlace:
    """One place of a team sheet: ``place`` is "pitch" (row 1..11), "bench" (bench row, not played
    yet) or "came_off" (came off, sits in that bench row)."""
    place: str
    row: int
    member: int
    id: int
    name: str
    number: int


SHEET_PLACES = ("pitch", "bench", "came_off")
