// The match's soundtrack: every effect the match plays, placed at its moment on the match's
// timeline and mixed into one WAV file (16-bit mono at the sound set's rate). The timeline is
// the one the screens run on, so the track lines up with a GIF recorded in the same run
// whether the match was watched, fast-forwarded or played headless.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "media/sound_mixer.h"
#include "platform/output_file.h"

namespace kestrava::app {

// One effect as it was played: the timeline moment (ms) and the effect name.
struct TimedEffect {
    std::int64_t at = 0;
    QString name;
};

class SoundtrackWriter {
public:
    // Creates the file at once, so a path that cannot be written fails before the match.
    bool Open(const QString& path, QString* error);
    bool IsOpen() const { return file_.IsOpen(); }

    // Notes an effect played at `atMs`; a name the sound set does not hold adds silence.
    void Add(std::int64_t atMs, const QString& name);
    const std::vector<TimedEffect>& Effects() const { return effects_; }

    // Mixes the noted effects into a track `lengthMs` long, writes it and closes the file.
    bool Close(std::int64_t lengthMs, QString* error);

private:
    OutputFile file_;
    std::vector<TimedEffect> effects_;
};

// The bytes of a WAV file holding `samples` as 16-bit mono PCM at kSoundRate.
QByteArray WavBytes(const std::vector<std::int16_t>& samples);

}  // namespace kestrava::app
