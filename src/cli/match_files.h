// Match files on disk (the format is engine/match_file.h): what a session saves when its
// match has closed, and reading one to play it again, with the file's values put into a
// session's options.
#pragma once

#include <QString>

#include "cli/session_options.h"
#include "engine/host_values.h"
#include "engine/match.h"
#include "engine/match_file.h"
#include "platform/output_file.h"

namespace kestrava::app {

// The file of a match that has been played: its seed (the match must be seeded), the host
// values and provider it was played with, and the user's actions as the engine recorded them.
MatchFile MatchFileOf(const Match& m, const SessionOptions& options);

// The match file a session saves: opened before the match, so a file that cannot be written
// is told before anything is played, and written when the match has closed. A regular file
// is written whole or not at all (a temporary file in the same folder, renamed over the
// file: a stop or a failure in the middle leaves no half file); a FIFO, a device or standard
// output ("-") is written directly (platform/output_file.h).
class MatchFileSaver {
public:
    // False with `error` saying why the file cannot be written.
    bool Open(const QString& path, QString* error);
    bool IsOpen() const { return out_.IsOpen(); }
    // Writes the match's file and puts it in place. False with `error` saying why.
    bool Save(const Match& m, const SessionOptions& options, QString* error);

private:
    OutputFile out_;
};

// Reads and checks a match file, reading it once, so a pipe or FIFO plays like a file; "-" is
// standard input. False with `error` (one line, naming the file) when it cannot be read or
// is not a match this program can play.
bool LoadMatchFile(const QString& path, MatchFile* file, QString* error);

// The session options that play the file's match again.
void ApplyMatchFile(const MatchFile& file, SessionOptions* options);

}  // namespace kestrava::app
