// The program's command line run in the test process: the exit code and what it printed.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/cli.h"
#include "engine/match.h"
#include "screens/current_match.h"

namespace kestrava::testing {

struct TRun {
    int code = -1;
    QString out;
    QString err;
};

// Runs `options` as the command line of a program called "kestrava", from a clean match state.
inline TRun RunLine(const QStringList& options) {
    ClearMatchState(CurrentMatch());
    TRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = app::RunCommandLine(QStringList{QStringLiteral("kestrava")} + options, out, err);
    return run;
}

}  // namespace kestrava::testing
