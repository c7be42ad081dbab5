// The program's command line run: help and version printed, an error told with its hint, the
// watched match played in its window (its JSON printed when the window closes), or the
// headless matches handed to the batch.
#include "program/run.h"

#include <QFileInfo>
#include <utility>

#include "batch/batch.h"
#include "cli/outputs.h"
#include "cli/session.h"
#include "media/sound_output.h"
#include "widgets/settings.h"

namespace kestrava::app {

int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    return RunCommandLine(ParseCommandLine(arguments), arguments, out, err);
}

int RunCommandLine(const TCommandLine& line, const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const QString program = QFileInfo(arguments.value(0, QStringLiteral("kestrava"))).fileName();
    // What was printed to standard output must have arrived: a full disk is a failure.
    const auto printed = [&](const char* what) {
        const QString failure = OutputFailure(out);
        if (failure.isEmpty()) return kExitOk;
        PrintError(err, program, QStringLiteral("writing %1 to standard output failed: %2").arg(what, failure));
        return kExitFailure;
    };
    if (line.action == TCommandLine::TAction::Help || line.action == TCommandLine::TAction::Version) {
        out << line.message;
        return printed(line.action == TCommandLine::TAction::Help ? "the help" : "the version");
    }
    if (line.action == TCommandLine::TAction::Error) {
        err << program << ": " << line.message << '\n';
        if (line.usageHint) err << "Try '" << program << " --help' for more information.\n";
        err << Qt::flush;
        return kExitUsage;
    }

    // The settings' notices (a value ignored, a file that cannot be written) go where this
    // run's messages go.
    widgets::SetSettingsNotices([&](const QString& text) { err << program << ": " << text << '\n' << Qt::flush; });
    struct TNoticesBack {
        ~TNoticesBack() { widgets::SetSettingsNotices({}); }
    } noticesBack;

    TSessionOptions options;
    options.headless = line.headless;
    options.speed = line.speed;
    options.zoom = line.zoom;
    options.tracePath = line.tracePath;
    options.recordPath = line.recordPath;
    options.soundtrackPath = line.soundtrackPath;
    // The window remembers the sound setting (the M key changes it too); a headless run plays
    // sound only when asked, so a batch of matches does not burst into noise.
    if (line.sound && !line.headless) StoreSoundEnabled(true);
    options.sound = line.sound || (!line.headless && StoredSoundEnabled());
    // Each notice is told once, however many matches (the missing audio output).
    QStringList told;
    options.onMessage = [&](const QString& message) {
        if (told.contains(message)) return;
        told << message;
        err << program << ": " << message << '\n' << Qt::flush;
    };
    options.host = line.host;
    options.squads = line.squads;
    options.userTeam = line.userTeam;
    options.closeAt = line.closeAt;
    options.provider = line.provider;
    options.highlightsPath = line.highlightsPath;
    options.saveMatchPath = line.saveMatchPath;
    options.chances = line.chances;
    options.chancesChartPath = line.chancesChartPath;
    if (line.replay) options.script = line.replay->actions;
    QString error;

    if (!line.headless) {
        // With --json the result is printed when the user has closed the window.
        TPlayedMatch match;
        match.seed = line.seed;
        options.seed = line.seed;
        if (!RunMatchSession(options, line.json ? &match.report : nullptr, &error)) {
            PrintError(err, program, error);
            return kExitFailure;
        }
        if (line.json) out << QString::fromUtf8(FormatJson({match}));
        return printed("the results");
    }

    return RunHeadless(line, options, program, out, err);
}

}  // namespace kestrava::app
