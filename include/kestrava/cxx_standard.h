// Kestrava engine library: the C++ standard its C++ headers need, C++17 or later. Each of them
// includes this first, so a compile below it fails with this message as its first error, before
// whatever else the older standard does not know. The C interface (kestrava/kestrava.h) needs
// no C++ at all: C programs, and C++ compiled as C++11 or C++14, use that.
#pragma once

#if !defined(__cplusplus)
#error "Kestrava: this header is C++ (C++17 or later); a C program includes <kestrava/kestrava.h>"
#elif (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L
// (MSVC reports the standard in _MSVC_LANG; its __cplusplus stays 199711L without /Zc:__cplusplus.)
#error "Kestrava's C++ headers need C++17 or later: -std=c++17 (MSVC: /std:c++17), or the C interface kestrava.h"
#endif
