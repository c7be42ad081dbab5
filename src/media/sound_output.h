// Playing the sound set live through the machine's audio output (Qt Multimedia), the
// sound-on setting kept between runs. (The M key that turns it on and off is one of the
// watching keys: MatchScreen::WatchKey, through MatchScreen::ToggleSound.)
//
// The output opens once, when sound is first turned on, and then streams a mix of every cue
// that is sounding (silence between cues), so a cue starts within one short buffer of its
// effect and cues may overlap. Nothing in the match waits on it: playing an effect only adds
// a voice to the mix. On a machine with no audio output it says so once (through the message
// callback) and stays silent; the match is the same either way.
#pragma once

#include <QIODevice>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "media/sound_mixer.h"

class QAudioSink;

namespace kestrava::app {

// The sound-on setting, in the program's settings file; off unless stored on.
bool StoredSoundEnabled();
void StoreSoundEnabled(bool enabled);

// Feeds the audio output from a mixer, converting to whatever format the output takes.
class TMixerDevice : public QIODevice {
    Q_OBJECT
public:
    TMixerDevice(TSoundMixer& mixer, int rate, int channels, int bytesPerSample, bool floatSamples);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    TSoundMixer& mixer_;
    int rate_, channels_, bytesPerSample_;
    bool float_;
    double step_;       // source samples per output frame
    double phase_ = 0;  // position between `previous_` and `next_`
    std::int16_t previous_ = 0, next_ = 0;
};

class TSoundOutput : public QObject {
    Q_OBJECT
public:
    // `message` receives the one "no audio output" notice (default: standard error).
    explicit TSoundOutput(std::function<void(const QString&)> message = {}, QObject* parent = nullptr);
    ~TSoundOutput() override;

    // Turning sound on opens the audio output (once it has been found missing, it is not
    // looked for again); turning it off stops it and drops what is sounding.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    // True while an audio output is actually streaming.
    bool Playing() const;

    // Starts the cue of an effect name when sound is on; anything else is ignored.
    void Play(const QString& name);

    TSoundMixer& Mixer() { return mixer_; }

private:
    bool Open();
    void CloseSink();
    void Report(const QString& text);

    std::function<void(const QString&)> message_;
    TSoundMixer mixer_;
    std::unique_ptr<TMixerDevice> device_;
    QAudioSink* sink_ = nullptr;
    bool enabled_ = false;
    bool unavailable_ = false;
};

}  // namespace kestrava::app
