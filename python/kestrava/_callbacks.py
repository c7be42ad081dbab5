"""The Python side of the match's callbacks: the ctypes functions the library calls, which turn
the host's Python functions into the C interface's result provider, effect hook and tick hook.

A Python exception cannot cross the library, so a callback that raises keeps its exception for
the thread it runs on (callbacks run on the thread that drives the match, inside that call), and
the call that drove the match raises it once the library has returned."""
from __future__ import annotations

import ctypes
import threading

from . import _native

# Names for the type hints alone: typing is not imported at run time, which would make
# "import kestrava" a quarter slower.
TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Any, Callable, Tuple

    ResultProvider = Callable[[int, int], Tuple[int, int]]
    EffectHook = Callable[[str], None]
    TickHook = Callable[[int, str], None]


# The exception a Python callback raised during the library call now running on this thread.
pending = threading.local()


def remember(error: BaseException) -> None:
    if getattr(pending, "error", None) is None:
        pending.error = error


def provider_trampoline(provider: ResultProvider) -> Any:
    def call(_user_data: Any, team1_id: int, team2_id: int, goals1: Any, goals2: Any) -> int:
        try:
            answer = provider(team1_id, team2_id)
            g1, g2 = answer
            for goals in (g1, g2):
                if isinstance(goals, bool) or not isinstance(goals, int):
                    raise TypeError("the result provider answered %r; it answers two goal counts (int, int)" %
                                    (answer,))
                if not -2 ** 31 <= goals < 2 ** 31:
                    raise ValueError("the result provider answered %d:%d, goals are 0..99" % (g1, g2))
            goals1[0], goals2[0] = g1, g2
            return 0
        except BaseException as error:  # noqa: B902 - even KeyboardInterrupt must not cross C
            remember(error)
            return 1
    return _native.RESULT_PROVIDER(call)


def effect_trampoline(hook: EffectHook) -> Any:
    def call(_user_data: Any, name: bytes) -> None:
        if getattr(pending, "error", None) is not None:
            return  # it raised earlier in this call: it is not called again until the call returns
        try:
            hook(name.decode("utf-8"))
        except BaseException as error:  # noqa: B902
            remember(error)
    return _native.EFFECT_HOOK(call)


def tick_trampoline(hook: TickHook) -> Any:
    def call(_user_data: Any, tick: int, line: Any, length: int) -> None:
        if getattr(pending, "error", None) is not None:
            return
        try:
            hook(tick, ctypes.string_at(line, length).decode("utf-8"))
        except BaseException as error:  # noqa: B902
            remember(error)
    return _native.TICK_HOOK(call)
