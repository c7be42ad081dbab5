// The live mixer as the stream an audio output reads: every cue sounding, converted to the
// output's rate, channels and sample format (Qt Core only; the output itself: sound_output.h).
#pragma once

#include <QIODevice>
#include <cstdint>

#include "media/sound_mixer.h"

namespace kestrava::app {

// The output's buffer, the most an effect can wait for its sound. Qt's PulseAudio output
// pulls 20 ms at a time and stalls when its buffer holds no whole number of those, so this is
// a few of them rather than as short as possible.
constexpr int kSoundBufferMs = 100;

// Feeds the audio output from a mixer, converting to whatever format the output takes.
class MixerDevice : public QIODevice {
    Q_OBJECT
public:
    MixerDevice(SoundMixer& mixer, int rate, int channels, int bytesPerSample, bool floatSamples);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    SoundMixer& mixer_;
    int rate_, channels_, bytesPerSample_;
    bool float_;
    double step_;       // source samples per output frame
    double phase_ = 0;  // position between `previous_` and `next_`
    std::int16_t previous_ = 0, next_ = 0;
};

}  // namespace kestrava::app
