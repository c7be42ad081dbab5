// Collecting the match's effects and writing them as one WAV file.
#include "soundtrack.h"

#include <QtEndian>

namespace kestrava::app {

namespace {

void PutLe32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void PutLe16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

}  // namespace

QByteArray WavBytes(const std::vector<std::int16_t>& samples) {
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray out;
    out.reserve(int(44 + dataBytes));
    out += "RIFF";
    PutLe32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutLe32(out, 16);
    PutLe16(out, 1);  // PCM
    PutLe16(out, 1);  // mono
    PutLe32(out, kSoundRate);
    PutLe32(out, kSoundRate * 2);  // bytes per second
    PutLe16(out, 2);               // bytes per frame
    PutLe16(out, 16);
    out += "data";
    PutLe32(out, dataBytes);
    for (std::int16_t v : samples) PutLe16(out, quint16(v));
    return out;
}

bool SoundtrackWriter::Open(const QString& path, QString* error) {
    effects_.clear();
    QString reason;
    if (!file_.Open(path, OutputFile::Keep::Streamed, &reason)) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(OutputName(path), reason);
        return false;
    }
    return true;
}

void SoundtrackWriter::Add(std::int64_t atMs, const QString& name) { effects_.push_back({atMs, name}); }

bool SoundtrackWriter::Close(std::int64_t lengthMs, QString* error) {
    std::vector<PlacedCue> cues;
    cues.reserve(effects_.size());
    for (const TimedEffect& e : effects_) cues.push_back({SampleAt(e.at), FindSoundCue(e.name)});
    const QByteArray bytes = WavBytes(MixCues(cues, SampleAt(lengthMs)));
    // A full disk shows up on the write or on the last flush: the output file keeps the first
    // reason.
    file_.Write(bytes.constData(), bytes.size());
    QString reason;
    const bool ok = file_.Close(&reason);
    if (!ok && error) *error = QStringLiteral("writing %1 failed: %2").arg(file_.Name(), reason);
    return ok;
}

}  // namespace kestrava::app
