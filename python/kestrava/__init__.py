"""Kestrava's football match for Python hosts: the engine's C interface (libkestrava) as classes.

    import kestrava

    values = kestrava.HostValues(competition=kestrava.Competition.CUP, team1_id=3, team2_id=5)
    with kestrava.Match(values, seed=7) as match:      # the same seed, the same match
        match.advance_to_minute(45)
        match.change_tactic(kestrava.Tactic.STORM)
        result = match.run_to_end()
    print(result.decided_score, result.winner)

    table = pandas.DataFrame(kestrava.play_many(values, range(1, 100001)))   # on every core

The library is loaded on first use from $KESTRAVA_LIBRARY, from beside this package, or by the
system's loader (libkestrava.so.0, kestrava.dll). Every failure raises a KestravaError subclass
with the library's status and message."""
from ._native import LibraryNotFoundError, library_path
from .errors import (BadMatchFileError, BufferTooSmallError, CallbackFailedError, InternalError, InvalidArgumentError,
                     KestravaError, OutOfMemoryError, ReenteredError, WrongStateError)
from .many import COLUMNS, play_many
from .match import MAX_TIME_MS, TICK_MS, Match, tick_log_header, version
from .pictures import PITCH_HEIGHT, PITCH_WIDTH, pitch_picture
from .squads import RATINGS, Player, PlayerFigures, SheetPlace, Squad, squad_fault
from .records import (Chances, CommentaryLine, EndedBy, Event, EventKind, InputOutcome, Moment, Phase, Result,
                      ScoreChance, Statistics, WhatIf)
from .values import MAX_CLUB_ID, MAX_SEED, Competition, HostValues, Tactic

__version__ = "0.1"

__all__ = [
    "BadMatchFileError", "BufferTooSmallError", "COLUMNS", "CallbackFailedError", "Chances", "CommentaryLine",
    "Competition", "EndedBy", "Event",
    "EventKind", "HostValues", "InputOutcome", "InternalError", "InvalidArgumentError", "KestravaError",
    "LibraryNotFoundError", "MAX_CLUB_ID", "MAX_SEED", "MAX_TIME_MS", "Match", "Moment", "OutOfMemoryError",
    "PITCH_HEIGHT", "PITCH_WIDTH", "Phase", "Player", "PlayerFigures", "RATINGS", "SheetPlace", "Squad", "ReenteredError", "Result", "ScoreChance",
    "Statistics", "TICK_MS", "Tactic", "WhatIf", "WrongStateError", "library_path", "pitch_picture", "play_many", "squad_fault", "tick_log_header",
    "version",
]
