"""Pictures: the pitch picture the program shows, and the pixel buffers the players are drawn
into (32-bit pixels 0xAARRGGBB, row by row)."""
from __future__ import annotations

import array
import ctypes

from . import _native
from .errors import OK, InvalidArgumentError, error_for

# Names for the type hints alone: typing is not imported at run time, which would make
# "import kestrava" a quarter slower.
TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Any, Optional, Tuple

#: The pitch in pixels: the pitch picture and the drawn players use this size.
PITCH_WIDTH = 465
PITCH_HEIGHT = 145
#: The array.array type code of a 32-bit pixel.
PIXEL_TYPECODE = "I" if array.array("I").itemsize == 4 else "L"


def pixel_target(pixels: Any, width: int, height: int, stride: Optional[int]) -> Tuple[Any, int, int, int]:
    if stride is None:
        stride = width
    for what, value in (("width", width), ("height", height), ("stride", stride)):
        if isinstance(value, bool) or not isinstance(value, int) or not 0 < value < 2 ** 31:
            raise InvalidArgumentError("a pixel buffer's %s is 1..2147483647, not %r" % (what, value))
    if stride < width:
        raise InvalidArgumentError("a pixel buffer's stride (%d) is at least its width (%d)" % (stride, width))
    view = memoryview(pixels)
    if view.readonly:
        raise InvalidArgumentError("the pixel buffer is read-only")
    view = view.cast("B")
    needed = ((height - 1) * stride + width) * 4
    if view.nbytes < needed:
        raise InvalidArgumentError("the pixel buffer holds %d bytes; %d x %d pixels with a stride of %d need %d" %
                                   (view.nbytes, width, height, stride, needed))
    target = (ctypes.c_uint32 * (view.nbytes // 4)).from_buffer(view)
    return target, width, height, stride


def pitch_picture(width: int = PITCH_WIDTH, height: int = PITCH_HEIGHT) -> "array.array[int]":
    """The pitch picture the program shows (grass, lines and goals in perspective) at the top left
    of ``width`` x ``height`` pixels 0xAARRGGBB, row by row."""
    pixels = array.array(PIXEL_TYPECODE, bytes(4 * width * height)) if width > 0 and height > 0 else \
        array.array(PIXEL_TYPECODE)
    target, width, height, stride = pixel_target(pixels, width, height, None)
    lib = _native.lib()
    status = lib.kestrava_draw_pitch(target, width, height, stride)
    if status != OK:
        raise error_for(status, (lib.kestrava_error_message(None) or b"").decode("utf-8", "replace"))
    return pixels
