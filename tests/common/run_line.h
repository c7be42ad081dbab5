// The program's command line run in the test process: the exit code and what it printed.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/options.h"
#include "cli/outputs.h"
#include "program/run.h"

namespace kestrava::testing {

struct LineRun {
    int code = -1;
    QString out;
    QString err;
};

// Runs `options` as the command line of a program called "kestrava" (every match it plays
// is a match of its own).
inline LineRun RunLine(const QStringList& options) {
    LineRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = app::RunCommandLine(QStringList{QStringLiteral("kestrava")} + options, out, err);
    return run;
}

}  // namespace kestrava::testing
