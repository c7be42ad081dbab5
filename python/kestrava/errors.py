"""The exceptions: one class for each family of the C interface's statuses, each carrying the
status and the library's own one-line message."""
from __future__ import annotations

# Names for the type hints alone: typing is not imported at run time, which would make
# "import kestrava" a quarter slower.
TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Dict, Type


OK = 0
INVALID_ARGUMENT = 1
WRONG_STATE = 2
REENTERED = 3
CALLBACK_FAILED = 4
BUFFER_TOO_SMALL = 5
BAD_MATCH_FILE = 6
NO_MEMORY = 7
INTERNAL_ERROR = 8

_NAMES = {OK: "KESTRAVA_OK", INVALID_ARGUMENT: "KESTRAVA_INVALID_ARGUMENT", WRONG_STATE: "KESTRAVA_WRONG_STATE",
          REENTERED: "KESTRAVA_REENTERED", CALLBACK_FAILED: "KESTRAVA_CALLBACK_FAILED",
          BUFFER_TOO_SMALL: "KESTRAVA_BUFFER_TOO_SMALL", BAD_MATCH_FILE: "KESTRAVA_BAD_MATCH_FILE",
          NO_MEMORY: "KESTRAVA_NO_MEMORY", INTERNAL_ERROR: "KESTRAVA_INTERNAL_ERROR"}


class KestravaError(Exception):
    """A call the library refused or could not do.

    ``status`` is the C interface's status code, ``status_name`` its name ("KESTRAVA_WRONG_STATE")
    and ``message`` what the library said went wrong (also ``str(error)``). A status this package
    does not know yet (a newer library) raises this class itself."""

    status: int = -1

    def __init__(self, message: str, status: "int | None" = None):
        super().__init__(message)
        self.message = message
        if status is not None:
            self.status = status

    @property
    def status_name(self) -> str:
        return _NAMES.get(self.status, "KESTRAVA_UNKNOWN")

    def __str__(self) -> str:
        return self.message


class InvalidArgumentError(KestravaError, ValueError):
    """A value out of its range (a host value, a seed, a minute, a row), checked before the match
    is touched: nothing changed."""
    status = INVALID_ARGUMENT


class WrongStateError(KestravaError, RuntimeError):
    """Not possible where the match stands: a time before now, saving a match seeded from the
    clock, anything on a match that has been freed."""
    status = WRONG_STATE


class ReenteredError(KestravaError, RuntimeError):
    """A match was driven (or freed) from inside one of its own callbacks."""
    status = REENTERED


class CallbackFailedError(KestravaError, RuntimeError):
    """The result provider failed or answered goals out of range (the close is undone and the
    match is as it was: mend the provider and close again), or a hook raised. When a Python
    callback raised, that exception is ``__cause__``."""
    status = CALLBACK_FAILED


class BufferTooSmallError(KestravaError):
    """A buffer the library was handed was too small (the package sizes its own buffers, so this
    means the text or list grew between two calls)."""
    status = BUFFER_TOO_SMALL


class BadMatchFileError(KestravaError, ValueError):
    """The text is not a match file this library can play; the message names the line."""
    status = BAD_MATCH_FILE


class OutOfMemoryError(KestravaError, MemoryError):
    """The library ran out of memory."""
    status = NO_MEMORY


class InternalError(KestravaError):
    """A fault of the library: please report it with the message."""
    status = INTERNAL_ERROR


_CLASSES: Dict[int, Type[KestravaError]] = {
    cls.status: cls for cls in (InvalidArgumentError, WrongStateError, ReenteredError, CallbackFailedError,
                                BufferTooSmallError, BadMatchFileError, OutOfMemoryError, InternalError)}


def error_for(status: int, message: str) -> KestravaError:
    """The exception for a status the library returned, with its message."""
    cls = _CLASSES.get(status)
    if cls is None:
        return KestravaError(message or "status %d" % status, status)
    return cls(message, status)
