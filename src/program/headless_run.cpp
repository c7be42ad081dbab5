// The command line run without a window: help, version, errors and headless matches.
#include "program/headless_run.h"

#include <QFileInfo>

#include "batch/batch.h"
#include "cli/outputs.h"

namespace kestrava::app {

// The fallback covers an empty argument list, and only the last path part is kept:
// /usr/bin/kestrava-cli gives kestrava-cli.
QString ProgramName(const QStringList& arguments) {
    return QFileInfo(arguments.value(0, QStringLiteral("kestrava"))).fileName();
}

// `what` is put into the middle of the failure sentence, so it has to read as a noun phrase ("the
// help", "the results"). The returned code serves the callers as their exit code.
int PrintedTo(QTextStream& out, QTextStream& err, const QString& program, const char* what) {
    // What was printed to standard output must have arrived: a full disk is a failure.
    const QString failure = OutputFailure(out);
    if (failure.isEmpty()) return kExitOk;
    PrintError(err, program, QStringLiteral("writing %1 to standard output failed: %2").arg(what, failure));
    return kExitFailure;
}

// The seed and onMessage are not set here. The watched run in RunCommandLine adds both, and
// replaces `sound` with the line's choice or the stored setting.
SessionOptions SessionOptionsOf(const CommandLine& line) {
    SessionOptions options;
    options.headless = line.headless;
    options.speed = line.speed;
    options.zoom = line.zoom;
    options.tracePath = line.tracePath;
    options.recordPath = line.recordPath;
    options.soundtrackPath = line.soundtrackPath;
    options.sound = line.sound;
    options.host = line.host;
    options.squads = line.squads;
    options.userTeam = line.userTeam;
    options.closeAt = line.closeAt;
    options.provider = line.provider;
    options.highlightsPath = line.highlightsPath;
    options.saveMatchPath = line.saveMatchPath;
    options.chances = line.chances;
    options.chancesChartPath = line.chancesChartPath;
    options.heatmapPath = line.heatmapPath;
    // Without a replay there is nothing to dereference, and the script keeps its default.
    if (line.replay) options.script = line.replay->actions;
    return options;
}

int RunHeadlessCommandLine(const CommandLine& line, const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const QString program = ProgramName(arguments);
    if (line.action == CommandLine::Action::Help || line.action == CommandLine::Action::Version) {
        out << line.message;
        return PrintedTo(out, err, program, line.action == CommandLine::Action::Help ? "the help" : "the version");
    }
    // The desktop program comes here only with NeedsDisplay false, so the window message is met by
    // the program that has no window.
    if (line.action == CommandLine::Action::Error || NeedsDisplay(line)) {
        err << program << ": " << (NeedsDisplay(line) ? QStringLiteral("this program shows no window.") : line.message)
            << '\n';
        if (line.usageHint) err << "Try '" << program << " --help' for more information.\n";
        err << Qt::flush;
        return kExitUsage;
    }
    SessionOptions options = SessionOptionsOf(line);
    // Each notice is told once, however many matches (the missing audio output).
    QStringList told;
    // The callback holds `told`, `err` and `program` by reference, so `options` must not be used
    // after this function returns. Only identical texts count as repeats.
    options.onMessage = [&](const QString& message) {
        if (told.contains(message)) return;
        told << message;
        err << program << ": " << message << '\n' << Qt::flush;
    };
    return RunHeadless(line, options, program, out, err);
}

}  // namespace kestrava::app
