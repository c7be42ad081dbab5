// Match files on disk (the format is engine/match_file.h): what a session saves when its
// match has closed, and reading one to play it again, with the file's values put into a
// session's options.
#pragma once

#include <QString>

#include "cli/session.h"
#include "engine/match.h"
#include "engine/match_file.h"

namespace kestrava::app {

// The file of a match that has been played: its seed (the match must be seeded), the host
// values and provider it was played with, and the user's actions as the engine recorded them.
MatchFile MatchFileOf(const Match& m, const TSessionOptions& options);

// Writes the file whole or not at all (a stop in the middle leaves no half file). False with
// `error` saying why.
bool SaveMatchFile(const QString& path, const Match& m, const TSessionOptions& options, QString* error);

// Reads and checks a match file. False with `error` (one line, naming the file) when it
// cannot be read or is not a match this program can play.
bool LoadMatchFile(const QString& path, MatchFile* file, QString* error);

// The session options that play the file's match again.
void ApplyMatchFile(const MatchFile& file, TSessionOptions* options);
HostValues HostValuesOf(const MatchFile& file);

}  // namespace kestrava::app
