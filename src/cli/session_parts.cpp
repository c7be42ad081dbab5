// The tick log file.
#include "session_parts.h"

#include <string>

#include "cli/session_options.h"
#include "engine/tick_log.h"

namespace kestrava::app {

// Puts a match's tick log into a file: Open must succeed first and writes the header line, Write
// then appends one newline-ended line per call, and Close tells whether the file could be
// finished.
bool TraceWriter::Open(const QString& path, QString* error) {
    QString reason;
    if (!file_.Open(path, OutputFile::Keep::Streamed, &reason, QIODevice::Text)) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(OutputName(path), reason);
        return false;
    }
    const std::string header = TickLogHeader() + '\n';
    file_.Write(header.data(), qint64(header.size()));
    return true;
}

void TraceWriter::Write(const Match& m, long tick) {
    std::string line;
    AppendTickLogLine(line, m, tick);
    line += '\n';
    file_.Write(line.data(), qint64(line.size()));
}

bool TraceWriter::Close(QString* error) {
    // Read before closing, so the failure message does not depend on what Close leaves behind.
    const QString name = file_.Name();
    QString reason;
    const bool ok = file_.Close(&reason);
    if (!ok && error) *error = QStringLiteral("writing %1 failed: %2").arg(name, reason);
    return ok;
}

}  // namespace kestrava::app
