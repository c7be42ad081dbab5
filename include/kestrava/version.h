/* Kestrava engine library: its version. C and C++.
 *
 * The release this header belongs to. kestrava_version() (C) and kestrava::Version() (C++)
 * give the version of the library a program runs with, which may be newer than the headers
 * it was built against. The build checks that these figures are the project's own
 * (CMakeLists.txt, project()). */
#ifndef KESTRAVA_VERSION_H
#define KESTRAVA_VERSION_H

#define KESTRAVA_VERSION_MAJOR 0
#define KESTRAVA_VERSION_MINOR 1
#define KESTRAVA_VERSION_PATCH 0
/* "MAJOR.MINOR" as the project spells its version (a patch level other than 0 is added). */
#define KESTRAVA_VERSION_STRING "0.1"
/* One number that grows with every release: MAJOR * 10000 + MINOR * 100 + PATCH. */
#define KESTRAVA_VERSION_NUMBER (KESTRAVA_VERSION_MAJOR * 10000 + KESTRAVA_VERSION_MINOR * 100 + KESTRAVA_VERSION_PATCH)

#ifdef __cplusplus
#include "kestrava/export.h"

namespace kestrava {
// The library's version as it runs: KESTRAVA_VERSION_STRING and KESTRAVA_VERSION_NUMBER of it.
KESTRAVA_API const char* Version();
KESTRAVA_API int VersionNumber();
}  // namespace kestrava
#endif

#endif
