// The result of one match as a program reads it: one compact JSON object with stable English
// keys and a schema number, written in a fixed key order. The same object is an element of
// --json's "matches" array and a line of a line-per-match output. docs/hosts.md lists every key.
#pragma once

#include <QByteArray>
#include <QString>

namespace kestrava::app {

struct PlayedMatch;

// Raised when a key is renamed or removed or its meaning changes; new keys keep the number.
constexpr int ResultSchema = 1;

// One match: one compact JSON object, no trailing newline. Without events it has no "events"
// key at all (--no-events: the lean line).
QByteArray FormatMatchJsonLine(const PlayedMatch& match, bool withEvents = true);

// The key of the report's k-th number (goals, penalties, penalty goals, shots, free kicks,
// corners, possession): "goals", "penalties", ... An empty string past the last.
QString FigureKey(int index);

}  // namespace kestrava::app
