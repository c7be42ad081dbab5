"""One match over the C interface: made from host values and a seed (or a match file), driven
on its own virtual time, given the user's inputs, read back, saved, copied and looked back at."""
from __future__ import annotations

import array
import ctypes
import os
import threading
import time

from . import _native
from .errors import (BUFFER_TOO_SMALL, OK, CallbackFailedError, InvalidArgumentError, KestravaError, ReenteredError,
                     WrongStateError, error_for)
from ._callbacks import effect_trampoline, pending, provider_trampoline, tick_trampoline
from .pictures import PITCH_HEIGHT, PITCH_WIDTH, pitch_picture, pixel_target
from .records import Chances, CommentaryLine, Event, EventKind, InputOutcome, Moment, Phase, Result, Statistics, WhatIf
from .squads import SHEET_PLACES, PlayerFigures, SheetPlace, Squad, _builder
from .values import Competition, HostValues, Tactic, check_seed

# Names for the type hints alone: typing is not imported at run time, which would make
# "import kestrava" a quarter slower.
TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Any, Callable, Dict, List, Optional, Tuple, Union

    from ._callbacks import EffectHook, ResultProvider, TickHook

#: The match moves in steps of this many milliseconds.
TICK_MS = 50
#: No time goes beyond this (over thirty years of a match).
MAX_TIME_MS = 1000000000000
# advance_to's steps: the first one's match time, and the work after which one is not made longer.
_FIRST_STEP_MS = 60000
_STEP_SECONDS = 0.01


def _thread_message() -> str:
    return (_native.lib().kestrava_error_message(None) or b"").decode("utf-8", "replace")


def _made(status: int, handle: ctypes.c_void_p, what: str) -> ctypes.c_void_p:
    if status != OK:
        raise error_for(status, _thread_message() or what)
    return handle


def _enum_or_number(cls: Any, value: int) -> Any:
    try:
        return cls(value)
    except ValueError:  # a newer library's code: kept as the number
        return value


def _values_of_file(text: str) -> Optional[Tuple[HostValues, int]]:
    """The host values and seed a match file's header holds (the library has read the file)."""
    fields: Dict[str, str] = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) == 2:
            fields[parts[0]] = parts[1]
    try:
        values = HostValues(team1_id=int(fields["team1-id"]), team2_id=int(fields["team2-id"]),
                            round=int(fields["round"]), user_club=int(fields["user-club"]),
                            competition=Competition[fields["competition"].upper()],
                            watched=fields["watched"] == "yes", tactic1=Tactic[fields["tactic1"].upper()],
                            tactic2=Tactic[fields["tactic2"].upper()])
        return values, int(fields["seed"])
    except (KeyError, ValueError, KestravaError):  # a file of a later format: its values stay unknown
        return None


class Match:
    """One match: ``kestrava.Match(values, seed)``.

    The same values, seed and inputs at the same moments give the same match everywhere. A match
    holds memory in the library until it is freed: use it as a context manager (``with
    kestrava.Match(values, 7) as match:``) or call ``free()``; a match that is garbage-collected
    is freed too. Every call that fails raises a KestravaError subclass with the library's message
    and leaves the match as it was (unless the error says otherwise).

    Calls on one match take turns (a lock), so a match may be read from one thread while another
    drives it; matches on different threads run side by side (the GIL is released inside the
    library). Callbacks run on the thread that drives the match, inside that call; they may read
    the match but not drive or free it (ReenteredError)."""

    def __init__(self, values: Optional[HostValues] = None, seed: Optional[int] = None,
                 squads: "Optional[Tuple[Optional[Squad], Optional[Squad]]]" = None, user_team: int = 0):
        """``squads``: team 1's and team 2's kestrava.Squad (None for a team's default squad),
        given before the match is shown; a bad one raises InvalidArgumentError naming the place.
        A match with squads needs a seed to be saved; its match file carries the squads.

        ``user_team``: 1 or 2 names the user's team directly, whatever the club ids (a club id
        over 255 can never be ``values.user_club``); 0 leaves it to the club ids. The user's
        inputs act on that team, and the match file keeps it. Naming it needs a seed."""
        if values is None:
            values = HostValues()
        if not isinstance(values, HostValues):
            raise TypeError("values must be kestrava.HostValues, not %s" % type(values).__name__)
        lib = _native.lib()
        handle = ctypes.c_void_p()
        struct = values._struct()
        if user_team != 0:
            if isinstance(user_team, bool) or not isinstance(user_team, int):
                raise TypeError("user_team must be an int, not %s" % type(user_team).__name__)
            if seed is None:
                raise InvalidArgumentError("Match: naming the user's team needs a seed")
            seed = check_seed(seed)
            native = _native.user_team_lib()
            builder = _builder(tuple(squads)) if squads is not None else None  # type: ignore[arg-type]
            try:
                status = native.kestrava_match_new_for_user_team(ctypes.byref(struct), seed, builder, user_team,
                                                                 ctypes.byref(handle))
            finally:
                if builder is not None:
                    native.kestrava_squads_free(builder)
            self._adopt(_made(status, handle, "kestrava_match_new_for_user_team"), values, seed, {})
            return
        if squads is not None:
            if seed is None:
                raise InvalidArgumentError("Match: a match with squads needs a seed")
            seed = check_seed(seed)
            builder = _builder(tuple(squads))  # type: ignore[arg-type]
            try:
                status = _native.squads_lib().kestrava_match_new_with_squads(ctypes.byref(struct), seed, builder,
                                                                             ctypes.byref(handle))
            finally:
                _native.squads_lib().kestrava_squads_free(builder)
            self._adopt(_made(status, handle, "kestrava_match_new_with_squads"), values, seed, {})
            return
        if seed is None:
            status = lib.kestrava_match_new_unseeded(ctypes.byref(struct), ctypes.byref(handle))
        else:
            seed = check_seed(seed)
            status = lib.kestrava_match_new(ctypes.byref(struct), seed, ctypes.byref(handle))
        self._adopt(_made(status, handle, "kestrava_match_new"), values, seed, {})

    # ---- Making, copying and freeing -------------------------------------------------------

    def _adopt(self, handle: ctypes.c_void_p, values: Optional[HostValues], seed: Optional[int],
               callbacks: Dict[str, Tuple[Any, Any]]) -> None:
        self._lib = _native.lib()
        self._handle: Optional[ctypes.c_void_p] = handle
        self._values = values
        self._seed = seed
        # The ctypes callbacks the library holds, kept alive while any match made from this one
        # may call them (a copy takes its original's callbacks), with the Python functions.
        self._callbacks = dict(callbacks)
        self._turns = threading.RLock()
        self._depth = 0  # calls of this match running on the thread that holds _turns

    @classmethod
    def _wrap(cls, handle: ctypes.c_void_p, values: Optional[HostValues], seed: Optional[int],
              callbacks: Dict[str, Tuple[Any, Any]]) -> "Match":
        match = cls.__new__(cls)
        match._adopt(handle, values, seed, callbacks)
        return match

    @classmethod
    def from_match_file(cls, text: Union[str, bytes]) -> "Match":
        """A match played again from a match file's text: shown at time 0, its inputs performed at
        their moments as it runs. Not a match file: BadMatchFileError naming the line. The file
        names the built-in provider ("zero" or "random"); a host's own is set again with
        ``set_result_provider``."""
        data = text.encode("utf-8") if isinstance(text, str) else bytes(text)
        lib = _native.lib()
        handle = ctypes.c_void_p()
        status = lib.kestrava_match_from_file(data, len(data), ctypes.byref(handle))
        _made(status, handle, "kestrava_match_from_file")
        known = _values_of_file(data.decode("utf-8", "replace"))
        return cls._wrap(handle, known[0] if known else None, known[1] if known else None, {})

    @classmethod
    def load(cls, path: Union[str, "os.PathLike[str]"]) -> "Match":
        """The match file at ``path`` played again (``from_match_file``); a file that cannot be
        played raises BadMatchFileError with the path in front of the library's message."""
        with open(path, "rb") as file:
            data = file.read()
        try:
            return cls.from_match_file(data)
        except KestravaError as error:
            raise type(error)("%s: %s" % (os.fspath(path), error.message), error.status) from None

    def copy(self) -> "Match":
        """A copy of the match as it stands, which plays on alone, with this match's callbacks
        (a callback set on the copy later is the copy's alone)."""
        with self._turns:
            handle = ctypes.c_void_p()
            status = self._lib.kestrava_match_copy(self._use("copy"), ctypes.byref(handle))
            self._raise(status, _thread_message())
            return Match._wrap(handle, self._values, self._seed, self._callbacks)

    __copy__ = copy

    def at(self, ms: int) -> "Match":
        """The match as it stood at time ``ms`` (0 .. now), as a new match that plays on alone
        with this match's callbacks: everything due by then has run and every input that came by
        then is in; the inputs that came later are not part of it. This match is not touched."""
        ms = self._integer("at", "a time", ms, -2 ** 63, 2 ** 63 - 1)
        with self._turns:
            handle = ctypes.c_void_p()
            status = self._lib.kestrava_match_at(self._use("at"), ms, ctypes.byref(handle))
            self._raise(status, _thread_message())
            return Match._wrap(handle, self._values, self._seed, self._callbacks)

    def replay(self) -> "Match":
        """The match again from the start, from its own match file, with this match's callbacks:
        the same match, played again as it runs."""
        again = Match.from_match_file(self.match_file())
        for name, (_cfunction, function) in self._callbacks.items():
            getattr(again, "set_" + name)(function)
        return again

    def free(self) -> None:
        """Gives the match's memory back to the library; any later call raises WrongStateError.
        Freeing twice does nothing. Not from the match's own callback (ReenteredError)."""
        with self._turns:
            if self._depth > 0:
                raise ReenteredError("free: called from the match's own callback; the match is running")
            handle, self._handle = self._handle, None
            if handle:
                self._lib.kestrava_match_free(handle)

    @property
    def freed(self) -> bool:
        return self._handle is None

    def __enter__(self) -> "Match":
        return self

    def __exit__(self, *exc: Any) -> None:
        self.free()

    def __del__(self) -> None:
        try:
            handle, self._handle = self._handle, None
            if handle:
                self._lib.kestrava_match_free(handle)
        except Exception:  # interpreter shutdown: the library may be gone already
            pass

    def __reduce__(self) -> Any:
        raise TypeError("a kestrava.Match cannot be pickled: send its match_file() (or its values and seed) and "
                        "play it again with Match.from_match_file")

    def __repr__(self) -> str:
        if self._handle is None:
            return "<kestrava.Match freed>"
        return "<kestrava.Match seed %s, %s, minute %d, %d:%d>" % (
            self._seed, self.phase.name.lower(), self.minute, *self.goals)

    # ---- The calls -----------------------------------------------------------------------------

    def _use(self, name: str) -> ctypes.c_void_p:
        handle = self._handle
        if handle is None:
            raise WrongStateError("%s: the match has been freed" % name)
        return handle

    def _message(self) -> str:
        handle = self._handle
        return (self._lib.kestrava_error_message(handle) or b"").decode("utf-8", "replace")

    def _raise(self, status: int, message: str) -> None:
        if status != OK:
            raise error_for(status, message)

    @staticmethod
    def _integer(call: str, what: str, value: Any, low: int, high: int) -> int:
        if isinstance(value, bool) or not isinstance(value, int):
            raise InvalidArgumentError("%s: %s is an integer %d..%d, not %r" % (call, what, low, high, value))
        if not low <= value <= high:
            raise InvalidArgumentError("%s: %s is %d..%d, not %d" % (call, what, low, high, value))
        return value

    def _drive(self, name: str, function: Callable[..., int], *arguments: Any) -> None:
        """A call that may run the match's callbacks: their exceptions are raised once it returns."""
        with self._turns:
            handle = self._use(name)
            if self._depth > 0:
                # The library refuses it too, but this way a callback's Python stack says where.
                raise ReenteredError("%s: called from the match's own callback; a match cannot be driven from "
                                     "inside itself" % name)
            outer = getattr(pending, "error", None)
            pending.error = None
            self._depth += 1
            try:
                status = function(handle, *arguments)
            finally:
                self._depth -= 1
                raised, pending.error = pending.error, outer
            if raised is not None and not isinstance(raised, Exception):
                raise raised  # KeyboardInterrupt, SystemExit: as they are
            if status != OK:
                error = error_for(status, self._message())
                if raised is not None:
                    raise error from raised
                raise error
            if raised is not None:
                raise CallbackFailedError("%s: a callback raised %s: %s; the match played on to the end of the call" %
                                          (name, type(raised).__name__, raised)) from raised

    def _text(self, name: str, function: Callable[..., int]) -> str:
        with self._turns:
            handle = self._use(name)
            length = _native.size_t(0)
            status = function(handle, None, 0, ctypes.byref(length))
            if status not in (OK, BUFFER_TOO_SMALL):
                self._raise(status, self._message())
            buffer = ctypes.create_string_buffer(length.value + 1)
            self._raise(function(handle, buffer, len(buffer), ctypes.byref(length)), self._message())
            return buffer.raw[:length.value].decode("utf-8")

    def _list(self, name: str, function: Callable[..., int], struct: Any) -> List[Any]:
        with self._turns:
            handle = self._use(name)
            count = _native.size_t(0)
            status = function(handle, None, 0, ctypes.byref(count))
            if status == OK:
                return []
            if status != BUFFER_TOO_SMALL:
                self._raise(status, self._message())
            items = (struct * count.value)()
            self._raise(function(handle, items, count.value, ctypes.byref(count)), self._message())
            return list(items[:count.value])

    # ---- Callbacks -------------------------------------------------------------------------

    def _set(self, name: str, setter: Any, trampoline: Callable[[Any], Any], function: Any) -> None:
        if function is not None and not callable(function):
            raise TypeError("%s takes a function or None, not %s" % (name, type(function).__name__))
        # None: the callback type made with no function is a NULL pointer, which takes it away.
        cfunction = trampoline(function) if function is not None else setter.argtypes[1]()
        self._drive("set_" + name, setter, cfunction, None)
        if function is None:
            self._callbacks.pop(name, None)
        else:
            self._callbacks[name] = (cfunction, function)

    def set_result_provider(self, provider: Optional[ResultProvider]) -> None:
        """``provider(team1_id, team2_id) -> (goals1, goals2)`` answers for a result that is not
        played out: a league match closed before minute 90, a match not watched, a cup match
        still level when it is closed (asked again until the two differ, at most 100 times). It
        answers goals 0..99; to say it cannot answer, it raises: the close is undone, the match is
        left exactly as it was, and the call that closed it raises CallbackFailedError with the
        provider's exception as ``__cause__``. None takes it away (every answer is then 0:0, or
        the built-in random provider of a match file that names it)."""
        self._set("result_provider", self._lib.kestrava_set_result_provider, provider_trampoline, provider)

    def set_effect_hook(self, hook: Optional[EffectHook]) -> None:
        """``hook(name)`` hears each sound cue as it happens: "Click", "Goal", and the score
        called out after a goal, "0".."8". If it raises, it is not called again during that call,
        and the call raises CallbackFailedError (the match has played on to where the call ends)."""
        self._set("effect_hook", self._lib.kestrava_set_effect_hook, effect_trampoline, hook)

    def set_tick_hook(self, hook: Optional[TickHook]) -> None:
        """``hook(tick, line)`` gets each tick's number (1, 2, ...) and its line of the tick log,
        exactly as the program's --trace writes it (``tick_log_header()`` is the first line).
        Raising works as for the effect hook."""
        self._set("tick_hook", self._lib.kestrava_set_tick_hook, tick_trampoline, hook)

    # ---- Time ------------------------------------------------------------------------------

    @property
    def now(self) -> int:
        """Virtual milliseconds since the match was shown."""
        with self._turns:
            now: int = self._lib.kestrava_now(self._use("now"))
            return now

    def advance_to(self, ms: int) -> None:
        """Runs everything due up to ``ms`` (now .. MAX_TIME_MS) and moves the time there.

        A long way is gone in steps of a few milliseconds' work each, the same match as one call
        would play: Ctrl-C, or a callback that raised, stops it where a step ends (``now`` tells
        where) instead of after hours of a level cup tie's extra time."""
        ms = self._integer("advance_to", "a time", ms, -2 ** 63, 2 ** 63 - 1)
        with self._turns:
            now = self._lib.kestrava_now(self._use("advance_to"))
            if ms < now or ms > MAX_TIME_MS:
                self._drive("advance_to", self._lib.kestrava_advance_to, ms)  # refused in the library's words
            span = _FIRST_STEP_MS
            while True:
                target = min(ms, now + span)
                started = time.perf_counter()
                self._drive("advance_to", self._lib.kestrava_advance_to, target)
                if target == ms:
                    return
                now = target
                # Where nothing happens (after the walk-off) the steps grow, so any time is quick.
                took = time.perf_counter() - started
                span = span * 2 if took < _STEP_SECONDS else max(_FIRST_STEP_MS, span // 2)

    def step(self) -> None:
        """One tick: ``advance_to(now + TICK_MS)``."""
        self._drive("step", self._lib.kestrava_step)

    def advance_to_minute(self, minute: int) -> None:
        """Plays on until the clock shows ``minute`` (1..100000), or until that can no longer
        come: the walk-off has ended, the match is closed or not watched."""
        minute = self._integer("advance_to_minute", "a minute", minute, -2 ** 31, 2 ** 31 - 1)
        self._drive("advance_to_minute", self._lib.kestrava_advance_to_minute, minute)

    def run_to_end(self) -> Result:
        """Plays on as fast as it goes and closes the match as the program does when nobody
        watches it live: after the walk-off; at once when it is not watched; a cup match still
        level in extra time at minute 120. Returns the result handed back."""
        result = _native.ResultStruct()
        self._drive("run_to_end", self._lib.kestrava_run_to_end, ctypes.byref(result))
        return Result._of(result)

    def close_at(self, minute: int) -> Result:
        """The same, but closed as the user would close it when the clock reaches ``minute``
        (1..100000): earlier at the walk-off, at once when not watched."""
        minute = self._integer("close_at", "a minute", minute, -2 ** 31, 2 ** 31 - 1)
        result = _native.ResultStruct()
        self._drive("close_at", self._lib.kestrava_close_at, minute, ctypes.byref(result))
        return Result._of(result)

    # ---- The user's inputs -----------------------------------------------------------------

    def _input(self, name: str, function: Callable[..., int], *arguments: Any) -> InputOutcome:
        outcome = _native.i32(0)
        self._drive(name, function, *arguments, ctypes.byref(outcome))
        try:
            return InputOutcome(outcome.value)
        except ValueError:
            return outcome.value  # type: ignore[return-value]  # a newer library's outcome

    def substitute(self, pitch_row: int, bench_row: int) -> InputOutcome:
        """The user confirmed a substitution: the player in row ``pitch_row`` (1..11) of the user's
        team walks off and the one in bench row ``bench_row`` (1..4, and no more than the squad's
        bench has: InvalidArgumentError names the row and the bench's length) comes on, in the
        next tick of open play. Returns whether it was taken (``outcome.taken``) and if not, why."""
        pitch_row = self._integer("substitute", "a pitch row", pitch_row, -2 ** 31, 2 ** 31 - 1)
        bench_row = self._integer("substitute", "a bench row", bench_row, -2 ** 31, 2 ** 31 - 1)
        return self._input("substitute", self._lib.kestrava_substitute, pitch_row, bench_row)

    def change_tactic(self, tactic: Union[Tactic, int, str]) -> InputOutcome:
        """The user's team plays ``tactic`` (a Tactic, its code or its name) from the next tick on."""
        if isinstance(tactic, str):
            named = [t for t in Tactic if t.key == tactic.lower()]
            if not named:
                raise InvalidArgumentError("change_tactic: %r is not a tactic (%s)" %
                                           (tactic, ", ".join(t.key for t in Tactic)))
            code = int(named[0])
        else:
            code = self._integer("change_tactic", "a tactic", tactic, -2 ** 31, 2 ** 31 - 1)
        return self._input("change_tactic", self._lib.kestrava_change_tactic, code)

    def substitute_for(self, team: int, pitch_row: int, bench_row: int) -> InputOutcome:
        """The host's own substitution for team 1 or 2 (its AI manager's): pitch row 1..11 off,
        bench row 1..4 on (no more than its squad's bench has), in the same turn as every substitution (one at a time, the others
        waiting in the order they came)."""
        team = self._integer("substitute_for", "a team", team, 1, 2)
        pitch_row = self._integer("substitute_for", "a pitch row", pitch_row, -2 ** 31, 2 ** 31 - 1)
        bench_row = self._integer("substitute_for", "a bench row", bench_row, -2 ** 31, 2 ** 31 - 1)
        return self._input("substitute_for", _native.squads_lib().kestrava_substitute_for, team, pitch_row,
                           bench_row)

    def change_tactic_for(self, team: int, tactic: Union[Tactic, int, str]) -> InputOutcome:
        """Team 1 or 2 plays ``tactic`` (a Tactic, its code or its name) from the next tick on."""
        team = self._integer("change_tactic_for", "a team", team, 1, 2)
        if isinstance(tactic, str):
            named = [t for t in Tactic if t.key == tactic.lower()]
            if not named:
                raise InvalidArgumentError("change_tactic_for: %r is not a tactic (%s)" %
                                           (tactic, ", ".join(t.key for t in Tactic)))
            code = int(named[0])
        else:
            code = self._integer("change_tactic_for", "a tactic", tactic, -2 ** 31, 2 ** 31 - 1)
        return self._input("change_tactic_for", _native.squads_lib().kestrava_change_tactic_for, team, code)

    def _player_name(self, team: int, member: int) -> str:
        function = _native.squads_lib().kestrava_player_name
        return self._text("player_name", lambda h, b, n, length: int(function(h, team, member, b, n, length)))

    def player_figures(self, team: int) -> "List[PlayerFigures]":
        """Every player of team 1 or 2's squad (pitch list, then bench) with his figures so far."""
        team = self._integer("player_figures", "a team", team, 1, 2)
        function = _native.squads_lib().kestrava_player_figures_get
        with self._turns:
            items = self._list("player_figures", lambda h, a, n, c: int(function(h, team, a, n, c)),
                               _native.PlayerFiguresStruct)
            return [PlayerFigures(team=f.team, member=f.member, id=f.id, name=self._player_name(team, f.member),
                                  number=f.number, on_pitch=bool(f.on_pitch), goals=f.goals, own_goals=f.own_goals,
                                  shots=f.shots, fouls_committed=f.fouls_committed, fouls_suffered=f.fouls_suffered,
                                  free_kicks=f.free_kicks, penalties=f.penalties, corners=f.corners,
                                  touches=f.touches, minutes=f.minutes, substituted_on=f.substituted_on,
                                  substituted_off=f.substituted_off, distance_pixels=f.distance_pixels,
                                  distance_metres=f.distance_metres) for f in items]

    def team_sheet(self, team: int) -> "List[SheetPlace]":
        """Team 1 or 2's sheet as it stands: pitch rows 1..11, then the bench rows, every member
        once. At a moment passed: ``match.at(ms).team_sheet(team)``."""
        team = self._integer("team_sheet", "a team", team, 1, 2)
        function = _native.squads_lib().kestrava_team_sheet
        with self._turns:
            items = self._list("team_sheet", lambda h, a, n, c: int(function(h, team, a, n, c)), _native.SheetPlaceStruct)
            return [SheetPlace(place=SHEET_PLACES[p.place] if 0 <= p.place < len(SHEET_PLACES) else str(p.place),
                               row=p.row, member=p.member, id=p.id, name=self._player_name(team, p.member),
                               number=p.number) for p in items]

    # ---- Chances from the match's futures, and the commentary --------------------------------

    def _futures_call(self, name: str, futures: int, threads: int) -> Tuple[int, int]:
        return (self._integer(name, "the number of futures", futures, -2 ** 31, 2 ** 31 - 1),
                self._integer(name, "the number of threads", threads, -2 ** 31, 2 ** 31 - 1))

    def _read_call(self, name: str, function: Callable[..., int], *arguments: Any) -> None:
        """A call that only reads the match (no callback runs): refused from its own callback."""
        with self._turns:
            handle = self._use(name)
            if self._depth > 0:
                raise ReenteredError("%s: called from the match's own callback; the futures of a match cannot be "
                                     "played from inside it" % name)
            self._raise(function(handle, *arguments), self._message())

    def chances(self, futures: int = 1000, threads: int = 0) -> Chances:
        """Plays ``futures`` (1..1,000,000) copies of the match as it stands on to their end, each
        with a random stream of its own derived from the match's seed, the moment and the copy's
        number, on ``threads`` threads (0: every core; at most 256), and says what they came to.
        The same match, moment and count give the same figures on any number of threads. The
        match is only read: nothing of it changes and no callback is called. A count out of
        range: InvalidArgumentError with the library's message."""
        futures, threads = self._futures_call("chances", futures, threads)
        out = _native.ChancesStruct()
        self._read_call("chances", _native.futures_lib().kestrava_chances_get, futures, threads, ctypes.byref(out))
        return Chances._of(out)

    def _what_if(self, name: str, function: Callable[..., int], move: Tuple[int, ...], futures: int,
                 threads: int) -> WhatIf:
        futures, threads = self._futures_call(name, futures, threads)
        outcome = _native.i32(0)
        without, moved = _native.ChancesStruct(), _native.ChancesStruct()
        self._read_call(name, function, *move, futures, threads, ctypes.byref(outcome), ctypes.byref(without),
                        ctypes.byref(moved))
        try:
            answer = InputOutcome(outcome.value)
        except ValueError:  # a newer library's outcome
            answer = outcome.value  # type: ignore[assignment]
        return WhatIf(answer, Chances._of(without), Chances._of(moved))

    def what_if_tactic(self, tactic: Union[Tactic, int, str], futures: int = 1000, threads: int = 0) -> WhatIf:
        """The chances if the user's team played ``tactic`` (a Tactic, its code or its name) from
        now on, beside those without the change, played with the same futures' numbers. The
        change is made on copies: this match is only read. ``outcome`` says whether
        ``change_tactic`` would take it now."""
        if isinstance(tactic, str):
            named = [t for t in Tactic if t.key == tactic.lower()]
            if not named:
                raise InvalidArgumentError("what_if_tactic: %r is not a tactic (%s)" %
                                           (tactic, ", ".join(t.key for t in Tactic)))
            code = int(named[0])
        else:
            code = self._integer("what_if_tactic", "a tactic", tactic, -2 ** 31, 2 ** 31 - 1)
        return self._what_if("what_if_tactic", _native.futures_lib().kestrava_what_if_tactic, (code,), futures,
                             threads)

    def what_if_substitution(self, pitch_row: int, bench_row: int, futures: int = 1000, threads: int = 0) -> WhatIf:
        """The chances if the user made the substitution of pitch row ``pitch_row`` (1..11) for
        bench row ``bench_row`` (1..4) now, beside those without it, played with the same futures'
        numbers. The substitution is made on copies: this match is only read. ``outcome`` says
        whether ``substitute`` would take it now."""
        pitch_row = self._integer("what_if_substitution", "a pitch row", pitch_row, -2 ** 31, 2 ** 31 - 1)
        bench_row = self._integer("what_if_substitution", "a bench row", bench_row, -2 ** 31, 2 ** 31 - 1)
        return self._what_if("what_if_substitution", _native.futures_lib().kestrava_what_if_substitution,
                             (pitch_row, bench_row), futures, threads)

    def commentary(self, first_line: int = 0) -> List[CommentaryLine]:
        """The running commentary so far, from line ``first_line`` on: each a CommentaryLine with
        its minute and Russian text. The lines of a match so far are the first lines of its lines
        later, so a host that has shown k lines asks for ``commentary(k)`` and appends them."""
        first_line = self._integer("commentary", "a line", first_line, 0, 2 ** 62)
        library = _native.commentary_lib()
        with self._turns:
            items = self._list("commentary", lambda h, a, n, c: int(library.kestrava_commentary(h, first_line, a, n, c)),
                               _native.CommentaryLineStruct)
            lines = []
            for k, item in enumerate(items):
                line = first_line + k
                text = self._text("commentary",
                                  lambda h, b, n, length: int(library.kestrava_commentary_text(h, line, b, n, length)))
                kind = None if item.milestone else _enum_or_number(EventKind, item.kind)
                lines.append(CommentaryLine(item.minute, text, item.event, kind, bool(item.milestone)))
            return lines

    def close(self) -> InputOutcome:
        """The user closed the match (its close button): the result is handed back at once
        (``result()``). This is the match's own closing, not freeing: see ``free()``."""
        return self._input("close", self._lib.kestrava_close)

    # ---- What the viewer sees --------------------------------------------------------------

    @property
    def phase(self) -> Phase:
        with self._turns:
            return Phase(self._lib.kestrava_phase(self._use("phase")))

    @property
    def user_team(self) -> int:
        """1 or 2: the team the user's inputs act on (named directly, or by the club ids)."""
        with self._turns:
            team: int = _native.user_team_lib().kestrava_user_team(self._use("user_team"))
            return team

    @property
    def minute(self) -> int:
        """The clock's minute as shown (90 in a match not watched)."""
        with self._turns:
            minute: int = self._lib.kestrava_minute(self._use("minute"))
            return minute

    @property
    def goals(self) -> Tuple[int, int]:
        """The score shown (team 1, team 2)."""
        with self._turns:
            handle = self._use("goals")
            return (self._lib.kestrava_goals(handle, 1), self._lib.kestrava_goals(handle, 2))

    @property
    def banner(self) -> str:
        """The word of the banner that is up ("Гол", "Штрафной", ...); "" when none is."""
        return self._text("banner", self._lib.kestrava_banner)

    @property
    def values(self) -> Optional[HostValues]:
        """The host values the match was made with (read from the file for a match played from
        one)."""
        return self._values

    @property
    def seed(self) -> Optional[int]:
        """The seed, or None for a match seeded from the clock."""
        return self._seed

    def events(self) -> List[Event]:
        """Every event so far, in order."""
        with self._turns:  # both lists of the same moment
            events = self._list("events", self._lib.kestrava_events, _native.EventStruct)
            entities = self._list("events", _native.user_team_lib().kestrava_event_entities, _native.i32)
        return [Event._of(e, entity) for e, entity in zip(events, entities)]

    def moments(self) -> List[Moment]:
        """The goals, penalties and shots so far, in order: moments to look back to with ``at``."""
        return [Moment._of(k) for k in self._list("moments", self._lib.kestrava_moments, _native.MomentStruct)]

    def statistics(self) -> Statistics:
        """The figures of the statistics screen so far."""
        with self._turns:
            handle = self._use("statistics")
            s = _native.StatisticsStruct()
            self._raise(self._lib.kestrava_statistics_get(handle, ctypes.byref(s)), self._message())
            return Statistics._of(s)

    def result(self) -> Result:
        """What closing handed back (``closed`` False while the match runs)."""
        with self._turns:
            handle = self._use("result")
            r = _native.ResultStruct()
            self._raise(self._lib.kestrava_result_get(handle, ctypes.byref(r)), self._message())
            return Result._of(r)

    def draw_entities(self, pixels: Any, width: int = PITCH_WIDTH, height: int = PITCH_HEIGHT,
                      stride: Optional[int] = None) -> None:
        """Draws the 22 players and the ball as they stand over what ``pixels`` holds: a writable
        buffer of 32-bit pixels 0xAARRGGBB (array.array("I"), a NumPy uint32 array, ...), row by
        row, ``stride`` pixels apart (default ``width``)."""
        with self._turns:
            handle = self._use("draw_entities")
            target, width, height, stride = pixel_target(pixels, width, height, stride)
            self._raise(self._lib.kestrava_draw_entities(handle, target, width, height, stride), self._message())

    def frame(self) -> "array.array[int]":
        """The pitch picture with the players and the ball drawn over it, PITCH_WIDTH x
        PITCH_HEIGHT pixels 0xAARRGGBB row by row."""
        pixels = pitch_picture()
        self.draw_entities(pixels)
        return pixels

    # ---- Match files -----------------------------------------------------------------------

    def match_file(self) -> str:
        """The match file of the match so far: its seed, host values and every input at its
        moment, a few hundred bytes that ``Match.from_match_file`` plays again tick for tick. A
        match seeded from the clock has none (WrongStateError)."""
        return self._text("match_file", self._lib.kestrava_match_file)

    def save(self, path: Union[str, "os.PathLike[str]"]) -> None:
        """Writes ``match_file()`` to ``path``."""
        data = self.match_file().encode("utf-8")
        with open(path, "wb") as file:
            file.write(data)


def tick_log_header() -> str:
    """The tick log's first line (its column names), as --trace writes it."""
    lib = _native.lib()
    length = _native.size_t(0)
    lib.kestrava_tick_log_header(None, 0, ctypes.byref(length))
    buffer = ctypes.create_string_buffer(length.value + 1)
    status = lib.kestrava_tick_log_header(buffer, len(buffer), ctypes.byref(length))
    if status != OK:
        raise error_for(status, _thread_message())
    return buffer.raw[:length.value].decode("utf-8")


def version() -> str:
    """The version of the library running ("0.1")."""
    text: bytes = _native.lib().kestrava_version()
    return text.decode()


