#!/usr/bin/env python3
"""Prints what the X server's mouse pointer looks like now, one line: its size, its hot spot and
a checksum of its pixels (XFixes), so a test can tell the hand over a link from the arrow.
Needs the DISPLAY and libXfixes; standard library only otherwise."""
import ctypes
import ctypes.util
import hashlib
import sys


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cursor_image.py: cannot open the display")
image = xfixes.XFixesGetCursorImage(display)
if not image:
    sys.exit("cursor_image.py: no cursor image")
c = image.contents
pixels = bytes(ctypes.string_at(c.pixels, ctypes.sizeof(ctypes.c_ulong) * c.width * c.height))
print(f"{c.width}x{c.height} hot {c.xhot},{c.yhot} {hashlib.sha1(pixels).hexdigest()[:12]}")
