// The check of a host's values before a match starts with them. The command line only ever
// builds good values; a host that fills HostValues in itself (or a damaged file read back
// later) can hand over codes that mean nothing, and such a match is refused, not played.
#pragma once

#include <QString>

#include "engine/host_values.h"

namespace kestrava {

// What is wrong with `values`, one sentence per value, or an empty text when they are good.
QString HostValuesProblem(const HostValues& values);

}  // namespace kestrava
