"""What a match reports: its phase, events, moments, statistics and result, and the outcome of
an input, as plain frozen records made from the C interface's structs."""
from __future__ import annotations

import ctypes
import dataclasses
import enum

from . import _native
from .values import Tactic

# Names for the type hints alone: typing is not imported at run time, which would make
# "import kestrava" a quarter slower.
TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Any, Optional, Tuple, Type, TypeVar

    C = TypeVar("C", "EventKind", "EndedBy", Tactic)


class Phase(enum.IntEnum):
    """Where a match stands (KESTRAVA_PHASE_*)."""
    WALK_ON = 0  #: the players walk on; the clock has not started
    PLAY = 1  #: the 90 minutes, up to the end of the walk-off (a match not watched until it is closed)
    EXTRA_TIME = 2  #: a level cup match plays on: it has no end of its own, close it
    WALKED_OFF = 3  #: the players have walked off: the match waits to be closed
    CLOSED = 4  #: the result has been handed back


class EventKind(enum.IntEnum):
    """The kinds of event (KESTRAVA_EVENT_*); ``key`` is the JSON's name."""
    KICKOFF = 0
    GOAL = 1
    PENALTY = 2
    FREE_KICK = 3
    CORNER = 4
    GOAL_KICK = 5
    SHOT = 6
    SUBSTITUTION = 7
    EXTRA_TIME = 8
    FINISH = 9
    WALK_OFF_ENDED = 10
    CLOSED = 11
    TACTIC = 12

    @property
    def key(self) -> str:
        """"goal", "free_kick", ... as the program's JSON names the kind."""
        return self.name.lower()


class InputOutcome(enum.IntEnum):
    """Whether an input was taken, and if not, why (KESTRAVA_INPUT_*). TAKEN is 0, so test
    ``outcome.taken`` rather than the outcome's truth."""
    TAKEN = 0  #: taken (a substitution may wait for open play)
    MATCH_CLOSED = 1  #: the result has been handed back: nothing changes it
    MATCH_FINISHED = 2  #: a substitution from the final whistle on: dropped
    NOT_WATCHED = 3  #: a substitution or tactic in a match nobody watches

    @property
    def taken(self) -> bool:
        return self is InputOutcome.TAKEN

    @property
    def text(self) -> str:
        """The library's few words for the outcome ("taken", "the match is closed: ...")."""
        text: bytes = _native.lib().kestrava_input_outcome_text(int(self))
        return text.decode()


class EndedBy(enum.IntEnum):
    """How a closed match ended (KESTRAVA_END_*); ``key`` is the JSON's name."""
    FINISHED = 0  #: played to the final whistle: the score is the result
    CLOSED_EARLY = 1  #: a league match closed before minute 90 (or not watched): the provider asked once
    DECIDED_ON_CLOSING = 2  #: a cup match not decided when closed: decided with the provider

    @property
    def key(self) -> str:
        return self.name.lower()


def _enum(cls: Type[C], value: int) -> C:
    # A newer library may report codes this package does not know yet: kept as the number.
    try:
        return cls(value)
    except ValueError:
        return value  # type: ignore[return-value]


@dataclasses.dataclass(frozen=True)
class Event:
    """One thing that happened (kestrava_event)."""
    kind: EventKind
    minute: int  #: the clock's minute then
    tick: int  #: the tick it came in (1, 2, ...), as the tick log counts
    time_ms: int  #: the match's time then: a moment to look back to (Match.at)
    team: int  #: 1 or 2; 0 where no team is meant
    #: the player's number on his team's sheet, the JSON's "number" (his place in his squad
    #: plus one: 1..15 with the default squads; 12.. for one who came on), 0 for nobody
    player: int
    player_team: int  #: the player's team, which for a goal may be the other one (an own goal)
    penalty: bool  #: a goal scored from a penalty
    off: int  #: a substitution: the number of the player who went off ...
    on: int  #: ... and of the one who came on
    tactic: Optional[Tactic]  #: a tactic change: the tactic played from the next tick on
    goals1: int  #: the score shown just after it
    goals2: int
    #: the JSON's "player": the entity 1..22 the player stands at (1 team 1's keeper, 2..11
    #: team 1, 12 team 2's keeper, 13..22 team 2), 0 where no player is meant
    entity: int = 0

    @property
    def number(self) -> int:
        """The JSON's "number": the same as ``player``, his number on his team's sheet."""
        return self.player

    @property
    def key(self) -> str:
        """The kind as the JSON names it ("goal", ...)."""
        return self.kind.key if isinstance(self.kind, EventKind) else \
            _native.lib().kestrava_event_kind_key(int(self.kind)).decode()

    @property
    def score(self) -> Tuple[int, int]:
        return (self.goals1, self.goals2)

    @property
    def own_goal(self) -> bool:
        """A goal whose last touch was by a player of the other team."""
        return self.kind == EventKind.GOAL and self.player != 0 and self.player_team != self.team

    @classmethod
    def _of(cls, e: _native.EventStruct, entity: int = 0) -> "Event":
        kind = _enum(EventKind, e.kind)
        return cls(kind, e.minute, e.tick, e.time_ms, e.team, e.player, e.player_team, bool(e.penalty), e.off, e.on,
                   _enum(Tactic, e.tactic) if kind == EventKind.TACTIC else None, e.goals1, e.goals2, entity)


@dataclasses.dataclass(frozen=True)
class Moment:
    """A moment worth seeing again: a goal, a penalty given or a shot at goal (kestrava_moment)."""
    kind: EventKind
    minute: int
    tick: int
    time_ms: int  #: the match's time of the tick it came in
    team: int

    @classmethod
    def _of(cls, k: _native.MomentStruct) -> "Moment":
        return cls(_enum(EventKind, k.kind), k.minute, k.tick, k.time_ms, k.team)


@dataclasses.dataclass(frozen=True)
class Statistics:
    """The figures of the statistics screen, each a pair (team 1, team 2)."""
    goals: Tuple[int, int]
    penalties: Tuple[int, int]  #: awarded
    penalty_goals: Tuple[int, int]  #: scored from them
    shots: Tuple[int, int]  #: at goal
    free_kicks: Tuple[int, int]
    corners: Tuple[int, int]
    possession_minutes: Tuple[int, int]  #: clock minutes in which a player of the team had the ball
    minutes: int  #: clock minutes played

    @property
    def possession(self) -> Tuple[int, int]:
        """Possession as the JSON's "possession": the whole per cent of the clock's minutes in
        which a player of the team had the ball (possession_minutes / minutes * 100, rounded half
        to even; 0 before the first minute). The two need not add up to 100."""
        s = _native.StatisticsStruct()
        s.possession_minutes[0], s.possession_minutes[1] = self.possession_minutes
        s.minutes = self.minutes
        percent = (_native.i32 * 2)()
        _native.user_team_lib().kestrava_possession_percent(ctypes.byref(s), percent)
        return (percent[0], percent[1])

    @classmethod
    def _of(cls, s: _native.StatisticsStruct) -> "Statistics":
        def pair(a: Any) -> Tuple[int, int]:
            return (a[0], a[1])

        return cls(pair(s.goals), pair(s.penalties), pair(s.penalty_goals), pair(s.shots), pair(s.free_kicks),
                   pair(s.corners), pair(s.possession_minutes), s.minutes)


@dataclasses.dataclass(frozen=True)
class Result:
    """What closing hands back (kestrava_result). Until ``closed`` nothing else means anything."""
    closed: bool
    #: the final score handed back: the goals scored, and for a league match closed early each
    #: team raised to at least the provider's figure
    final_goals1: int
    final_goals2: int
    #: a cup match's decided result, never a draw; for a league match the goals scored
    decided_goals1: int
    decided_goals2: int
    winner: int  #: 1 or 2; 0 for a league draw
    ended_by: EndedBy
    provider_requests: int  #: answers the closing asked the provider for
    minute: int  #: the clock when the match was closed
    walked_off: bool  #: the players had walked off before it was closed

    @property
    def final_score(self) -> Tuple[int, int]:
        return (self.final_goals1, self.final_goals2)

    @property
    def decided_score(self) -> Tuple[int, int]:
        return (self.decided_goals1, self.decided_goals2)

    @classmethod
    def _of(cls, r: _native.ResultStruct) -> "Result":
        return cls(bool(r.closed), r.final_goals1, r.final_goals2, r.decided_goals1, r.decided_goals2, r.winner,
                   _enum(EndedBy, r.ended_by), r.provider_requests, r.minute, bool(r.walked_off))


@dataclasses.dataclass(frozen=True)
class ScoreChance:
    """One final score the futures came to (kestrava_score_chance)."""
    goals1: int
    goals2: int
    futures: int  #: how many futures ended with it
    share: float  #: futures / Chances.futures

    @property
    def score(self) -> Tuple[int, int]:
        return (self.goals1, self.goals2)


@dataclasses.dataclass(frozen=True)
class Chances:
    """What N futures of the match, each played on unseen to its end from the moment it stands at,
    came to (kestrava_chances). The same match, moment and N give the same figures on any number
    of threads and on every face of the program."""
    futures: int  #: how many were played
    minute: int  #: the clock shown at the moment they start from
    time_ms: int  #: that moment (Match.now)
    goals1: int  #: the score shown then
    goals2: int
    cup: bool  #: a cup tie
    #: shares (0..1) by the score at the end of play (a cup tie after extra time, if it comes to
    #: that): team 1 ahead, level, team 2 ahead
    team1_wins: float
    draw: float
    team2_wins: float
    #: a cup tie: through on the pitch, or decided by the result provider on closing (the three
    #: add up to 1); 0 in a league match
    team1_through: float
    team2_through: float
    decided_on_closing: float  #: also a match nobody watches, a league match closed early
    extra_time: float  #: a cup tie that goes (or went) into extra time
    expected_goals1: float  #: goals still to come, the mean over the futures
    expected_goals2: float
    #: the most frequent final scores (at most eight), the most frequent first (equally frequent:
    #: fewer goals first, then team 1's more)
    scores: Tuple[ScoreChance, ...]

    @property
    def score(self) -> Tuple[int, int]:
        """The score shown at the moment the futures start from."""
        return (self.goals1, self.goals2)

    @classmethod
    def _of(cls, c: _native.ChancesStruct) -> "Chances":
        count = max(0, min(c.score_count, _native.CHANCES_SCORES))
        return cls(c.futures, c.minute, c.time_ms, c.goals1, c.goals2, bool(c.cup), c.team1_wins, c.draw,
                   c.team2_wins, c.team1_through, c.team2_through, c.decided_on_closing, c.extra_time,
                   c.expected_goals1, c.expected_goals2,
                   tuple(ScoreChance(s.goals1, s.goals2, s.futures, s.share) for s in c.scores[:count]))


@dataclasses.dataclass(frozen=True)
class WhatIf:
    """The chances with a move the user could make now beside those without it, played with the
    same futures' numbers. ``outcome`` is what the move would be answered now; a move not taken
    changes nothing and ``with_move`` equals ``without``."""
    outcome: InputOutcome
    without: Chances
    with_move: Chances


@dataclasses.dataclass(frozen=True)
class CommentaryLine:
    """A line of the running commentary (kestrava_commentary_line): what an event or the clock
    tells, in Russian, with its minute. It says only what happened, and its wording is fixed, so
    the same match gives the same lines on every face."""
    minute: int  #: the clock's minute it tells of
    text: str  #: the Russian line, without the minute
    #: the index in Match.events() of the event it tells; for a milestone the index of the first
    #: event after it (the events' count while none has come yet)
    event: int
    kind: Optional[EventKind]  #: that event's kind; None for a milestone of the clock
    milestone: bool  #: the clock passed minute 45, or 105 in extra time

    def __str__(self) -> str:
        """"12'  text", as the program's text report shows a line."""
        return "%3d'  %s" % (self.minute, self.text)
