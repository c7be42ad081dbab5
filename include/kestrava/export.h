/* Kestrava engine library: which of its names a shared build of it exports. C and C++.
 *
 * The shared library (libkestrava.so.0, a Windows DLL) is compiled with everything hidden but
 * what is marked KESTRAVA_API: the C interface and the C++ match object. A program using a
 * Windows DLL defines KESTRAVA_SHARED; elsewhere nothing needs defining. */
#ifndef KESTRAVA_EXPORT_H
#define KESTRAVA_EXPORT_H

#if defined(_WIN32) && defined(KESTRAVA_SHARED)
#if defined(KESTRAVA_BUILDING)
#define KESTRAVA_API __declspec(dllexport)
#else
#define KESTRAVA_API __declspec(dllimport)
#endif
#elif defined(__GNUC__) && defined(KESTRAVA_BUILDING)
#define KESTRAVA_API __attribute__((visibility("default")))
#else
#define KESTRAVA_API
#endif

#endif
