// One played match as one compact JSON object: the form a host reads, used by the --json
// document (one object per line of its "matches" array) and by --jsonl (one per line).
#pragma once

#include <QByteArray>

#include "app/cli.h"

namespace kestrava::app {

// One compact JSON object on one line, without a trailing newline.
QByteArray FormatMatchJsonLine(const TPlayedMatch& match);

}  // namespace kestrava::app
