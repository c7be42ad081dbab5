// Saving and loading match files: bounded reads, whole writes.
#include "match_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <string>

namespace kestrava::app {

MatchFile MatchFileOf(const Match& m, const TSessionOptions& options) {
    MatchFile file;
    file.seed = m.Rng.SeedValue;
    const HostValues host = options.host.value_or(HostValues{});
    file.cup = host.competition == Competition::Cup;
    file.roundCode = host.round;
    file.team1Id = host.team1Id;
    file.team2Id = host.team2Id;
    file.userClubId = host.userClub;
    file.watched = host.watched;
    file.tactic1 = int(host.tactic1);
    file.tactic2 = int(host.tactic2);
    file.provider = options.provider == TProviderKind::Random ? MatchFile::Provider::Random : MatchFile::Provider::Zero;
    file.actions = m.Actions.done;
    return file;
}

bool SaveMatchFile(const QString& path, const Match& m, const TSessionOptions& options, QString* error) {
    // A match from the clock's seeds cannot be played again: its draws were never written down.
    if (!m.Rng.Seeded) {
        if (error) *error = QStringLiteral("cannot save a match seeded from the clock: give it a seed");
        return false;
    }
    const std::string text = WriteMatchFile(MatchFileOf(m, options));
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
        !out.commit()) {
        if (error) *error = QStringLiteral("writing %1 failed: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}

bool LoadMatchFile(const QString& path, MatchFile* file, QString* error) {
    QFile in(path);
    if (QFileInfo(path).isDir() || !in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: cannot read it: %2")
                         .arg(path, QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : in.errorString());
        return false;
    }
    // One byte more than a match file may have, so a larger one is told as such, and a
    // file that never ends (a device) is not read for ever.
    const QByteArray data = in.read(qint64(MatchFileMaxBytes) + 1);
    std::string message;
    if (in.error() != QFileDevice::NoError) {
        message = "cannot read it: " + in.errorString().toStdString();
    } else if (ReadMatchFile(std::string_view(data.constData(), std::size_t(data.size())), *file, message)) {
        return true;
    }
    if (error) *error = path + QStringLiteral(": ") + QString::fromStdString(message);
    return false;
}

HostValues HostValuesOf(const MatchFile& file) {
    HostValues host;
    host.competition = file.cup ? Competition::Cup : Competition::League;
    host.round = std::uint8_t(file.roundCode);
    host.team1Id = file.team1Id;
    host.team2Id = file.team2Id;
    host.userClub = std::uint8_t(file.userClubId);
    host.watched = file.watched;
    host.tactic1 = Tactic(file.tactic1);
    host.tactic2 = Tactic(file.tactic2);
    return host;
}

void ApplyMatchFile(const MatchFile& file, TSessionOptions* options) {
    options->seed = file.seed;
    options->host = HostValuesOf(file);
    options->provider = file.provider == MatchFile::Provider::Random ? TProviderKind::Random : TProviderKind::Zero;
    options->script = file.actions;
    options->substitutions.clear();
    options->closeAt = 0;
}

}  // namespace kestrava::app
