"""Finding libkestrava and declaring its C interface (kestrava/kestrava.h) to ctypes.

The library is looked for, in this order, at the path KESTRAVA_LIBRARY names, next to this
package (a wheel built with the library inside), and where the system's loader finds shared
libraries (the Debian package libkestrava0, or LD_LIBRARY_PATH). It is loaded once, on first use,
so that ``import kestrava`` works without it (documentation, type checking) and says where it
looked when a match is made without it.

ctypes releases the GIL during every foreign call: matches played on threads of one process
run side by side, each in its own kestrava_match."""
from __future__ import annotations

import ctypes
import os
import sys
import threading

# Names for the type hints alone: typing is not imported at run time, which would make
# "import kestrava" a quarter slower.
TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Any, List, Optional

# The release of the C interface this package was written for: a library of this version or a
# later one (whose interface only grows) is used.
REQUIRED_VERSION_NUMBER = 100

if sys.platform == "win32":
    LIBRARY_NAME = "kestrava.dll"
elif sys.platform == "darwin":
    LIBRARY_NAME = "libkestrava.0.dylib"
else:
    LIBRARY_NAME = "libkestrava.so.0"

ENVIRONMENT_VARIABLE = "KESTRAVA_LIBRARY"

i32 = ctypes.c_int32
i64 = ctypes.c_int64
size_t = ctypes.c_size_t
status_t = ctypes.c_int  # kestrava_status, a C enum
match_p = ctypes.c_void_p  # kestrava_match*, opaque


class HostValuesStruct(ctypes.Structure):
    _fields_ = [(name, i32) for name in
                ("team1_id", "team2_id", "round", "user_club", "competition", "watched", "tactic1", "tactic2")]


class EventStruct(ctypes.Structure):
    _fields_ = [("kind", i32), ("minute", i32), ("tick", i64), ("time_ms", i64)] + \
               [(name, i32) for name in
                ("team", "player", "player_team", "penalty", "off", "on", "tactic", "goals1", "goals2")]


class StatisticsStruct(ctypes.Structure):
    _fields_ = [(name, i32 * 2) for name in
                ("goals", "penalties", "penalty_goals", "shots", "free_kicks", "corners", "possession_minutes")] + \
               [("minutes", i32)]


class ResultStruct(ctypes.Structure):
    _fields_ = [(name, i32) for name in
                ("closed", "final_goals1", "final_goals2", "decided_goals1", "decided_goals2", "winner", "ended_by",
                 "provider_requests", "minute", "walked_off")]


class MomentStruct(ctypes.Structure):
    _fields_ = [("kind", i32), ("minute", i32), ("tick", i64), ("time_ms", i64), ("team", i32), ("reserved", i32)]


EFFECT_HOOK = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_char_p)
RESULT_PROVIDER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, i32, i32, ctypes.POINTER(i32), ctypes.POINTER(i32))
TICK_HOOK = ctypes.CFUNCTYPE(None, ctypes.c_void_p, i64, ctypes.POINTER(ctypes.c_char), size_t)

_PROTOTYPES = [
    ("kestrava_status_name", ctypes.c_char_p, [i32]),
    ("kestrava_error_message", ctypes.c_char_p, [match_p]),
    ("kestrava_version", ctypes.c_char_p, []),
    ("kestrava_version_number", i32, []),
    ("kestrava_host_values_init", None, [ctypes.POINTER(HostValuesStruct)]),
    ("kestrava_match_new", status_t, [ctypes.POINTER(HostValuesStruct), ctypes.c_uint64, ctypes.POINTER(match_p)]),
    ("kestrava_match_new_unseeded", status_t, [ctypes.POINTER(HostValuesStruct), ctypes.POINTER(match_p)]),
    ("kestrava_match_copy", status_t, [match_p, ctypes.POINTER(match_p)]),
    ("kestrava_match_free", None, [match_p]),
    ("kestrava_set_effect_hook", status_t, [match_p, EFFECT_HOOK, ctypes.c_void_p]),
    ("kestrava_set_result_provider", status_t, [match_p, RESULT_PROVIDER, ctypes.c_void_p]),
    ("kestrava_set_tick_hook", status_t, [match_p, TICK_HOOK, ctypes.c_void_p]),
    ("kestrava_tick_log_header", status_t, [ctypes.c_char_p, size_t, ctypes.POINTER(size_t)]),
    ("kestrava_now", i64, [match_p]),
    ("kestrava_advance_to", status_t, [match_p, i64]),
    ("kestrava_step", status_t, [match_p]),
    ("kestrava_advance_to_minute", status_t, [match_p, i32]),
    ("kestrava_run_to_end", status_t, [match_p, ctypes.POINTER(ResultStruct)]),
    ("kestrava_close_at", status_t, [match_p, i32, ctypes.POINTER(ResultStruct)]),
    ("kestrava_input_outcome_text", ctypes.c_char_p, [i32]),
    ("kestrava_substitute", status_t, [match_p, i32, i32, ctypes.POINTER(i32)]),
    ("kestrava_change_tactic", status_t, [match_p, i32, ctypes.POINTER(i32)]),
    ("kestrava_close", status_t, [match_p, ctypes.POINTER(i32)]),
    ("kestrava_phase", i32, [match_p]),
    ("kestrava_minute", i32, [match_p]),
    ("kestrava_goals", i32, [match_p, i32]),
    ("kestrava_banner", status_t, [match_p, ctypes.c_char_p, size_t, ctypes.POINTER(size_t)]),
    ("kestrava_events", status_t, [match_p, ctypes.POINTER(EventStruct), size_t, ctypes.POINTER(size_t)]),
    ("kestrava_event_kind_key", ctypes.c_char_p, [i32]),
    ("kestrava_statistics_get", status_t, [match_p, ctypes.POINTER(StatisticsStruct)]),
    ("kestrava_result_get", status_t, [match_p, ctypes.POINTER(ResultStruct)]),
    ("kestrava_draw_entities", status_t, [match_p, ctypes.POINTER(ctypes.c_uint32), i32, i32, i32]),
    ("kestrava_draw_pitch", status_t, [ctypes.POINTER(ctypes.c_uint32), i32, i32, i32]),
    ("kestrava_match_file", status_t, [match_p, ctypes.c_char_p, size_t, ctypes.POINTER(size_t)]),
    ("kestrava_match_from_file", status_t, [ctypes.c_char_p, size_t, ctypes.POINTER(match_p)]),
    ("kestrava_moments", status_t, [match_p, ctypes.POINTER(MomentStruct), size_t, ctypes.POINTER(size_t)]),
    ("kestrava_match_at", status_t, [match_p, i64, ctypes.POINTER(match_p)]),
]


class PlayerFiguresStruct(ctypes.Structure):
    _fields_ = [("id", i64)] + [(name, i32) for name in
                                ("team", "member", "number", "on_pitch", "goals", "own_goals", "shots",
                                 "fouls_committed", "fouls_suffered", "free_kicks", "penalties", "corners", "touches",
                                 "minutes", "substituted_on", "substituted_off")] + \
               [("distance_pixels", ctypes.c_double), ("distance_metres", ctypes.c_double)]


class SheetPlaceStruct(ctypes.Structure):
    _fields_ = [("id", i64), ("place", i32), ("row", i32), ("member", i32), ("number", i32)]


# The squads' part of the interface, declared when first used: a library from before it still
# plays matches without squads.
_SQUAD_PROTOTYPES = [
    ("kestrava_squads_new", ctypes.c_void_p, []),
    ("kestrava_squads_free", None, [ctypes.c_void_p]),
    ("kestrava_squads_set_name", status_t, [ctypes.c_void_p, i32, ctypes.c_char_p]),
    ("kestrava_squads_add_player", status_t,
     [ctypes.c_void_p, i32, i32, i64, ctypes.c_char_p, i32, ctypes.POINTER(i32), size_t]),
    ("kestrava_squads_error_message", ctypes.c_char_p, [ctypes.c_void_p]),
    ("kestrava_squads_check", status_t, [ctypes.c_void_p, ctypes.POINTER(i32), ctypes.POINTER(i32),
                                         ctypes.POINTER(i32)]),
    ("kestrava_match_new_with_squads", status_t,
     [ctypes.POINTER(HostValuesStruct), ctypes.c_uint64, ctypes.c_void_p, ctypes.POINTER(match_p)]),
    ("kestrava_player_figures_get", status_t,
     [match_p, i32, ctypes.POINTER(PlayerFiguresStruct), size_t, ctypes.POINTER(size_t)]),
    ("kestrava_player_name", status_t, [match_p, i32, i32, ctypes.c_char_p, size_t, ctypes.POINTER(size_t)]),
    ("kestrava_substitute_for", status_t, [match_p, i32, i32, i32, ctypes.POINTER(i32)]),
    ("kestrava_change_tactic_for", status_t, [match_p, i32, i32, ctypes.POINTER(i32)]),
    ("kestrava_team_sheet", status_t, [match_p, i32, ctypes.POINTER(SheetPlaceStruct), size_t, ctypes.POINTER(size_t)]),
]
_squads_declared = False

# The calls added after the squads' (the user's team named directly, the events' entities,
# possession in per cent), declared when first used, as the squads' part.
_USER_TEAM_PROTOTYPES = [
    ("kestrava_match_new_for_user_team", status_t,
     [ctypes.POINTER(HostValuesStruct), ctypes.c_uint64, ctypes.c_void_p, i32, ctypes.POINTER(match_p)]),
    ("kestrava_user_team", i32, [match_p]),
    ("kestrava_event_entities", status_t, [match_p, ctypes.POINTER(i32), size_t, ctypes.POINTER(size_t)]),
    ("kestrava_possession_percent", status_t, [ctypes.POINTER(StatisticsStruct), ctypes.POINTER(i32)]),
]
_user_team_declared = False


def squads_lib() -> ctypes.CDLL:
    """The library with its squads' functions declared too; a library without them: an OSError
    that says so."""
    global _squads_declared
    library = lib()
    if not _squads_declared:
        with _lock:
            try:
                for name, result, arguments in _SQUAD_PROTOTYPES:
                    function = getattr(library, name)
                    function.restype, function.argtypes = result, arguments
            except AttributeError as error:
                raise LibraryNotFoundError("kestrava: the library %s has no squads (%s): it is older than this "
                                           "package" % (_library_path, error)) from None
            _squads_declared = True
    return library


def user_team_lib() -> ctypes.CDLL:
    """The library with the calls added after the squads' declared too (the user's team, the
    events' entities, possession in per cent); a library without them: an OSError that says so."""
    global _user_team_declared
    library = squads_lib()
    if not _user_team_declared:
        with _lock:
            try:
                for name, result, arguments in _USER_TEAM_PROTOTYPES:
                    function = getattr(library, name)
                    function.restype, function.argtypes = result, arguments
            except AttributeError as error:
                raise LibraryNotFoundError("kestrava: the library %s lacks calls this package makes (%s): it is "
                                           "older than this package" % (_library_path, error)) from None
            _user_team_declared = True
    return library


class ScoreChanceStruct(ctypes.Structure):
    _fields_ = [("goals1", i32), ("goals2", i32), ("futures", i32), ("reserved", i32), ("share", ctypes.c_double)]


CHANCES_SCORES = 8  # KESTRAVA_CHANCES_SCORES


class ChancesStruct(ctypes.Structure):
    _fields_ = [("futures", i32), ("minute", i32), ("time_ms", i64), ("goals1", i32), ("goals2", i32), ("cup", i32),
                ("reserved", i32)] + \
               [(name, ctypes.c_double) for name in
                ("team1_wins", "draw", "team2_wins", "team1_through", "team2_through", "decided_on_closing",
                 "extra_time", "expected_goals1", "expected_goals2")] + \
               [("score_count", i32), ("reserved2", i32), ("scores", ScoreChanceStruct * CHANCES_SCORES)]


class CommentaryLineStruct(ctypes.Structure):
    _fields_ = [(name, i32) for name in ("minute", "milestone", "event", "kind")]


# The futures' and the commentary's part of the interface, declared when first used as the
# squads' is.
_FUTURE_PROTOTYPES = [
    ("kestrava_chances_get", status_t, [match_p, i32, i32, ctypes.POINTER(ChancesStruct)]),
    ("kestrava_what_if_tactic", status_t,
     [match_p, i32, i32, i32, ctypes.POINTER(i32), ctypes.POINTER(ChancesStruct), ctypes.POINTER(ChancesStruct)]),
    ("kestrava_what_if_substitution", status_t,
     [match_p, i32, i32, i32, i32, ctypes.POINTER(i32), ctypes.POINTER(ChancesStruct),
      ctypes.POINTER(ChancesStruct)]),
]
_COMMENTARY_PROTOTYPES = [
    ("kestrava_commentary", status_t, [match_p, size_t, ctypes.POINTER(CommentaryLineStruct), size_t,
                                       ctypes.POINTER(size_t)]),
    ("kestrava_commentary_text", status_t, [match_p, size_t, ctypes.c_char_p, size_t, ctypes.POINTER(size_t)]),
]
_declared_parts: "List[str]" = []


def _part(name: str, prototypes: "List[Any]") -> ctypes.CDLL:
    library = lib()
    if name not in _declared_parts:
        with _lock:
            try:
                for function_name, result, arguments in prototypes:
                    function = getattr(library, function_name)
                    function.restype, function.argtypes = result, arguments
            except AttributeError as error:
                raise LibraryNotFoundError("kestrava: the library %s has no %s (%s): it is older than this "
                                           "package" % (_library_path, name, error)) from None
            _declared_parts.append(name)
    return library


def futures_lib() -> ctypes.CDLL:
    """The library with its chances' and what-ifs' functions declared too."""
    return _part("chances", _FUTURE_PROTOTYPES)


def commentary_lib() -> ctypes.CDLL:
    """The library with its commentary's functions declared too."""
    return _part("commentary", _COMMENTARY_PROTOTYPES)


class LibraryNotFoundError(OSError):
    """libkestrava could not be loaded (or is older than this package): the message says where
    it was looked for and why each place failed."""


_lock = threading.Lock()
_library: Optional[ctypes.CDLL] = None
_library_path: Optional[str] = None


def candidates() -> List[str]:
    """The places the library is looked for, in order: $KESTRAVA_LIBRARY, next to the
    package, then the bare name for the system's loader."""
    places = []
    named = os.environ.get(ENVIRONMENT_VARIABLE)
    if named:
        places.append(named)
    beside = os.path.join(os.path.dirname(os.path.abspath(__file__)), LIBRARY_NAME)
    if os.path.exists(beside):
        places.append(beside)
    places.append(LIBRARY_NAME)
    return places


def _declare(library: ctypes.CDLL) -> None:
    for name, result, arguments in _PROTOTYPES:
        function = getattr(library, name)
        function.restype, function.argtypes = result, arguments


def _open(path: str) -> ctypes.CDLL:
    library = ctypes.CDLL(path)
    try:
        _declare(library)
    except AttributeError as error:
        raise OSError("it lacks a function of the C interface (%s)" % error) from None
    number = library.kestrava_version_number()
    if number < REQUIRED_VERSION_NUMBER:
        raise OSError("it is version %s (%d); this package needs %d or later" %
                      (library.kestrava_version().decode(), number, REQUIRED_VERSION_NUMBER))
    return library


def lib() -> ctypes.CDLL:
    """The loaded library with its functions declared; loads it on the first call."""
    global _library, _library_path
    if _library is not None:
        return _library
    with _lock:
        if _library is None:
            failures = []
            named = os.environ.get(ENVIRONMENT_VARIABLE)
            for place in candidates():
                try:
                    library = _open(place)
                except OSError as error:
                    failures.append("%s: %s" % (place, error))
                    if named and place == named:
                        # The host named the library: another one found elsewhere would not
                        # be the one it meant.
                        break
                    continue
                _library_path = getattr(library, "_name", place)
                _library = library
                break
            else:
                failures.append("(set %s to the library's path, or install the Debian package libkestrava0)" %
                                ENVIRONMENT_VARIABLE)
            if _library is None:
                raise LibraryNotFoundError("kestrava: cannot load %s:\n  %s" % (LIBRARY_NAME, "\n  ".join(failures)))
    return _library


def library_path() -> str:
    """What the library was loaded from: a path, or the bare name the system's loader took."""
    lib()
    assert _library_path is not None
    return _library_path
