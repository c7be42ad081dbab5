// Saving and loading match files: bounded reads, whole writes.
#include "match_files.h"

#include <QFile>
#include <QFileInfo>
#include <string>

#include "report/fill_report.h"

namespace kestrava::app {

MatchFile MatchFileOf(const Match& m, const SessionOptions& options) {
    return PlayedMatchFile(m, options.host.value_or(HostValues{}), options.provider, options.userTeam, options.squads);
}

bool MatchFileSaver::Open(const QString& path, QString* error) {
    QString reason;
    if (!out_.Open(path, OutputFile::Keep::Whole, &reason)) {
        if (error) *error = QStringLiteral("writing %1 failed: %2").arg(OutputName(path), reason);
        return false;
    }
    return true;
}

bool MatchFileSaver::Save(const Match& m, const SessionOptions& options, QString* error) {
    if (!out_.IsOpen()) return false;
    const QString name = out_.Name();
    // A match from the clock's seeds cannot be played again: its draws were never written down.
    if (!m.Rng.Seeded) {
        if (error) *error = QStringLiteral("cannot save a match seeded from the clock: give it a seed");
        out_.Drop();
        return false;
    }
    const std::string text = WriteMatchFile(MatchFileOf(m, options));
    QString reason;
    out_.Write(text.data(), qint64(text.size()));
    if (!out_.Close(&reason)) {
        if (error) *error = QStringLiteral("writing %1 failed: %2").arg(name, reason);
        return false;
    }
    return true;
}

bool LoadMatchFile(const QString& path, MatchFile* file, QString* error) {
    const bool standardInput = path == QLatin1String("-");
    const QString name = standardInput ? QStringLiteral("standard input") : path;
    QFile in(path);
    const bool folder = !standardInput && QFileInfo(path).isDir();
    if (folder || !(standardInput ? in.open(stdin, QIODevice::ReadOnly) : in.open(QIODevice::ReadOnly))) {
        if (error)
            *error = QStringLiteral("%1: cannot read it: %2")
                         .arg(name, folder ? QStringLiteral("it is a folder") : in.errorString());
        return false;
    }
    // Read once to its end, however it comes (a pipe gives it in pieces), as far as the reader
    // needs to see: the reader itself judges what it got, on the page as here.
    const qint64 limit = qint64(MatchFileReadBytes);
    QByteArray data(limit, Qt::Uninitialized);
    qint64 size = 0;
    qint64 got = 0;
    while (size < limit && (got = in.read(data.data() + size, limit - size)) > 0) size += got;
    data.truncate(size);
    std::string message;
    if (got < 0) {
        message = "cannot read it: " + in.errorString().toStdString();
    } else if (ReadMatchFile(std::string_view(data.constData(), std::size_t(data.size())), *file, message)) {
        return true;
    }
    if (error) *error = name + QStringLiteral(": ") + QString::fromStdString(message);
    return false;
}

void ApplyMatchFile(const MatchFile& file, SessionOptions* options) {
    options->seed = file.seed;
    options->host = HostValuesOf(file);
    options->provider = file.provider == MatchFile::Provider::Random ? ProviderKind::Random : ProviderKind::Zero;
    options->squads = {file.squad1, file.squad2};
    options->userTeam = file.userTeam;
    options->script = file.actions;
    options->substitutions.clear();
    options->closeAt = 0;
}

}  // namespace kestrava::app
