"""Many matches at once: ``play_many`` plays them on threads of this process (the library runs
without the GIL, one match object per thread at a time) and returns their results as columns."""
from __future__ import annotations

import ctypes
import os
import threading

from . import _native
from ._callbacks import pending, provider_trampoline
from .errors import OK, InvalidArgumentError, KestravaError, error_for
from .values import HostValues, check_seed

# Names for the type hints alone: typing is not imported at run time, which would make
# "import kestrava" a quarter slower.
TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Any, Dict, Iterable, List, Optional, Sequence, Tuple, Union

    from ._callbacks import ResultProvider

#: The columns play_many returns, in order: the seed and the host values of each match, what
#: closing handed back (kestrava_result), and the statistics screen's figures per team.
COLUMNS = (
    "seed",
    "team1_id", "team2_id", "round", "user_club", "competition", "watched", "tactic1", "tactic2",
    "final_goals1", "final_goals2", "decided_goals1", "decided_goals2", "winner", "ended_by", "provider_requests",
    "minute", "walked_off",
    "goals1", "goals2", "penalties1", "penalties2", "penalty_goals1", "penalty_goals2", "shots1", "shots2",
    "free_kicks1", "free_kicks2", "corners1", "corners2", "possession_minutes1", "possession_minutes2", "minutes",
    "possession1", "possession2",
)
# Possession in whole per cent, as the JSON's "possession": worked out from the minutes' columns.
_PERCENT = ("possession1", "possession2")
_BOOLEAN = ("watched", "walked_off")
# Where each column lies in its struct: (table, int32 field offset, fields per row).
_RESULT_FIELDS = [name for name, _ in _native.ResultStruct._fields_]
_STATISTICS_FIELDS = [name for name, _ in _native.StatisticsStruct._fields_]
_VALUE_FIELDS = [name for name, _ in _native.HostValuesStruct._fields_]


def _place(column: str) -> Tuple[str, int, int]:
    if column in _VALUE_FIELDS:
        return "values", _VALUE_FIELDS.index(column), len(_VALUE_FIELDS)
    if column in _RESULT_FIELDS:
        return "results", _RESULT_FIELDS.index(column), len(_RESULT_FIELDS)
    width = 2 * (len(_STATISTICS_FIELDS) - 1) + 1
    if column == "minutes":
        return "statistics", width - 1, width
    name, team = column[:-1], int(column[-1])
    return "statistics", 2 * _STATISTICS_FIELDS.index(name) + team - 1, width


_PLACES = {column: _place(column) for column in COLUMNS if column != "seed" and column not in _PERCENT}
assert _PLACES["minutes"][1] * 4 == _native.StatisticsStruct.minutes.offset
assert _PLACES["corners2"][1] * 4 == _native.StatisticsStruct.corners.offset + 4


def _numpy() -> Any:
    try:
        import numpy
    except ImportError:
        return None
    return numpy


class _Work:
    """The matches still to play, handed out in chunks; the first failure stops them all."""

    def __init__(self, count: int, chunk: int):
        self.lock = threading.Lock()
        self.next = 0
        self.count = count
        self.chunk = chunk
        self.failure: Optional[BaseException] = None

    def take(self) -> range:
        with self.lock:
            if self.failure is not None:
                return range(0)
            start = self.next
            self.next = min(self.count, start + self.chunk)
            return range(start, self.next)

    def fail(self, error: BaseException) -> None:
        with self.lock:
            if self.failure is None:
                self.failure = error


def _play(work: _Work, seeds: List[int], values: Any, value_of: Sequence[int], results: Any, statistics: Any,
          provider: Any) -> None:
    """One thread's share: takes chunks of matches until none is left or one has failed."""
    lib = _native.lib()
    byref = ctypes.byref
    handle = ctypes.c_void_p()
    k = -1
    try:
        for block in iter(work.take, range(0)):
            for k in block:
                if work.failure is not None:
                    return
                status = lib.kestrava_match_new(byref(values[value_of[k]]), seeds[k], byref(handle))
                if status != OK:
                    raise error_for(status, lib.kestrava_error_message(None).decode("utf-8", "replace"))
                try:
                    if provider is not None:
                        lib.kestrava_set_result_provider(handle, provider, None)
                    pending.error = None
                    status = lib.kestrava_run_to_end(handle, byref(results[k]))
                    raised, pending.error = pending.error, None
                    if status == OK:
                        status = lib.kestrava_statistics_get(handle, byref(statistics[k]))
                    if status != OK:
                        message = lib.kestrava_error_message(handle).decode("utf-8", "replace")
                        raise error_for(status, message) from raised
                finally:
                    lib.kestrava_match_free(handle)
                    handle.value = None
    except KestravaError as error:
        named = type(error)("play_many, seed %d: %s" % (seeds[k], error.message), error.status)
        named.__cause__ = error.__cause__
        work.fail(named)
    except BaseException as error:  # noqa: B902 - a callback's KeyboardInterrupt: to the calling thread
        work.fail(error)


def play_many(values: Union[HostValues, Sequence[HostValues], None], seeds: Iterable[int], *,
              jobs: Optional[int] = None, provider: Optional[ResultProvider] = None) -> Dict[str, Any]:
    """Plays one match per seed to its end, as ``Match(values, seed).run_to_end()`` does, on
    ``jobs`` threads (default: one per core), and returns a column per figure in COLUMNS, one
    row per seed in the order of ``seeds``: NumPy arrays where NumPy can be imported (int64
    seeds, int32 figures, bool for ``watched`` and ``walked_off``), lists otherwise.
    ``pandas.DataFrame(play_many(...))`` takes them as they are.

    ``values`` is one HostValues for every match (None: the defaults), or one per seed (a
    season's fixtures). ``provider(team1_id, team2_id) -> (goals1, goals2)`` answers for the
    results that are not played out, as ``Match.set_result_provider``; it is called from many
    threads at once. The results are the same for every number of jobs. The first match that
    fails stops the others and its error is raised, naming the seed."""
    seed_list = [check_seed(seed) for seed in seeds]
    count = len(seed_list)
    if values is None:
        values = HostValues()
    if isinstance(values, HostValues):
        distinct: List[HostValues] = [values]
        value_of: Sequence[int] = [0] * count
    else:
        distinct = list(values)
        if len(distinct) != count:
            raise InvalidArgumentError("play_many: %d host values for %d seeds; give one, or one per seed" %
                                       (len(distinct), count))
        for v in distinct:
            if not isinstance(v, HostValues):
                raise TypeError("play_many: values are kestrava.HostValues, not %s" % type(v).__name__)
        value_of = range(count)
    if jobs is None:
        jobs = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (os.cpu_count() or 1)
    if isinstance(jobs, bool) or not isinstance(jobs, int) or jobs < 1:
        raise InvalidArgumentError("play_many: jobs is a number of threads, 1 or more, not %r" % (jobs,))
    if provider is not None and not callable(provider):
        raise TypeError("play_many: provider takes a function or None, not %s" % type(provider).__name__)

    _native.lib()  # not found: LibraryNotFoundError here, before any thread starts
    structs = (_native.HostValuesStruct * max(1, len(distinct)))(*[v._struct() for v in distinct])
    results = (_native.ResultStruct * count)()
    statistics = (_native.StatisticsStruct * count)()
    cprovider = provider_trampoline(provider) if provider is not None else None
    jobs = max(1, min(jobs, count))
    work = _Work(count, max(1, min(64, count // (8 * jobs))))
    arguments = (work, seed_list, structs, value_of, results, statistics, cprovider)
    if jobs == 1:
        _play(*arguments)
    else:
        threads = [threading.Thread(target=_play, args=arguments, name="kestrava-play-%d" % n, daemon=True)
                   for n in range(jobs)]
        for thread in threads:
            thread.start()
        try:
            for thread in threads:
                thread.join()
        except BaseException as error:  # Ctrl-C: the threads stop after the match each is playing
            work.fail(error)
            for thread in threads:
                thread.join()
            raise
    if work.failure is not None:
        raise work.failure
    return _columns(seed_list, structs, value_of, results, statistics, count)


def _columns(seeds: List[int], structs: Any, value_of: Sequence[int], results: Any, statistics: Any,
             count: int) -> Dict[str, Any]:
    numpy = _numpy()
    tables = {"results": results, "statistics": statistics, "values": structs}
    columns: Dict[str, Any] = {}
    if numpy is not None:
        columns["seed"] = numpy.array(seeds, dtype=numpy.int64)
        grids = {name: numpy.frombuffer(table, dtype=numpy.int32).reshape(len(table), ctypes.sizeof(table._type_) // 4)
                 for name, table in tables.items()}
        rows = numpy.asarray(value_of, dtype=numpy.intp)
        for column, (table, field, _width) in _PLACES.items():
            data = grids[table][:, field]
            data = data[rows] if table == "values" else data.copy()
            columns[column] = data.astype(bool) if column in _BOOLEAN else data
        minutes = columns["minutes"]
        for team, column in enumerate(_PERCENT, 1):
            # possession_minutes / minutes * 100 in doubles, halves to even (numpy.rint), 0 before minute 1.
            share = columns["possession_minutes%d" % team] / numpy.maximum(minutes, 1) * 100.0
            columns[column] = numpy.where(minutes > 0, numpy.rint(share), 0).astype(numpy.int32)
        return {name: columns[name] for name in COLUMNS}
    columns["seed"] = list(seeds)
    flat = {name: (ctypes.c_int32 * (len(table) * ctypes.sizeof(table._type_) // 4)).from_buffer(table)
            for name, table in tables.items()}
    for column, (table, field, width) in _PLACES.items():
        data = flat[table][field::width]
        if table == "values":
            data = [data[k] for k in value_of]
        columns[column] = [bool(x) for x in data] if column in _BOOLEAN else data
    for team, column in enumerate(_PERCENT, 1):
        columns[column] = [_percent(held, minutes)
                           for held, minutes in zip(columns["possession_minutes%d" % team], columns["minutes"])]
    return {name: columns[name] for name in COLUMNS}


def _percent(held: int, minutes: int) -> int:
    """possession_minutes / minutes * 100 in doubles, rounded half to even (round() on a float), 0 before minute 1."""
    return int(round(held / minutes * 100.0)) if minutes > 0 else 0
