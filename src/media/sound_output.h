// Playing the sound set live through the machine's audio output (Qt Multimedia), the
// sound-on setting kept between runs. (The M key that turns it on and off is one of the
// watching keys: MatchScreen::WatchKey, through MatchScreen::ToggleSound.)
//
// The output opens once, when sound is first turned on, and then streams a mix of every cue
// that is sounding (silence between cues), so a cue starts within one short buffer of its
// effect and cues may overlap. Nothing in the match waits on it: playing an effect only adds
// a voice to the mix. On a machine with no audio output it says so once (through the message
// callback) and stays silent; the match is the same either way.
//
// The desktop program links this output (sound_output.cpp); the command line program, which
// keeps no settings and links no audio library, links sound_output_silent.cpp instead.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "media/sound_mixer.h"

class QAudioSink;

namespace kestrava::app {

class MixerDevice;

// The sound-on setting, in the program's settings file; off unless stored on.
bool StoredSoundEnabled();
void StoreSoundEnabled(bool enabled);

class SoundOutput : public QObject {
    Q_OBJECT
public:
    // `message` receives the one "no audio output" notice (default: standard error).
    explicit SoundOutput(std::function<void(const QString&)> message = {}, QObject* parent = nullptr);
    ~SoundOutput() override;

    // Turning sound on opens the audio output (once it has been found missing, it is not
    // looked for again); turning it off stops it and drops what is sounding.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    // True while an audio output is actually streaming.
    bool Playing() const;

    // Starts the cue of an effect name when sound is on; anything else is ignored.
    void Play(const QString& name);

    SoundMixer& Mixer() { return mixer_; }

private:
    bool Open();
    void CloseSink();
    void Report(const QString& text);

    std::function<void(const QString&)> message_;
    SoundMixer mixer_;
    std::unique_ptr<MixerDevice> device_;
    QAudioSink* sink_ = nullptr;
    bool enabled_ = false;
    bool unavailable_ = false;
};

}  // namespace kestrava::app
