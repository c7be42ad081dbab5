// The desktop program's command line run: a line that needs no window runs as the command line
// program's does (program/headless_run.h); the watched match is played in its window, its
// JSON printed when the window closes.
#include "program/run.h"

#include "cli/outputs.h"
#include "cli/session.h"
#include "media/sound_output.h"
#include "program/headless_run.h"
#include "widgets/settings.h"
#include "widgets/window.h"

namespace kestrava::app {

static_assert(kMinZoom == widgets::kMinZoom && kMaxZoom == widgets::kMaxZoom, "--zoom takes the window's zooms");

int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    return RunCommandLine(ParseCommandLine(arguments), arguments, out, err);
}

int RunCommandLine(const CommandLine& line, const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (!NeedsDisplay(line)) return RunHeadlessCommandLine(line, arguments, out, err);
    const QString program = ProgramName(arguments);

    // The settings' notices (a value ignored, a file that cannot be written) go where this
    // run's messages go.
    widgets::SetSettingsNotices([&](const QString& text) { err << program << ": " << text << '\n' << Qt::flush; });
    struct NoticesBack {
        ~NoticesBack() { widgets::SetSettingsNotices({}); }
    } noticesBack;

    SessionOptions options = SessionOptionsOf(line);
    // The window remembers the sound setting (the M key changes it too); a headless run plays
    // sound only when asked, so a batch of matches does not burst into noise.
    if (line.sound) StoreSoundEnabled(true);
    options.sound = line.sound || StoredSoundEnabled();
    // Each notice is told once (the missing audio output).
    QStringList told;
    options.onMessage = [&](const QString& message) {
        if (told.contains(message)) return;
        told << message;
        err << program << ": " << message << '\n' << Qt::flush;
    };
    // With --json the result is printed when the user has closed the window.
    PlayedMatch match;
    match.seed = line.seed;
    options.seed = line.seed;
    QString error;
    if (!RunMatchSession(options, line.json ? &match.report : nullptr, &error)) {
        PrintError(err, program, error);
        return kExitFailure;
    }
    if (line.json) out << QString::fromUtf8(FormatJson({match}, line.events));
    return PrintedTo(out, err, program, "the results");
}

}  // namespace kestrava::app
