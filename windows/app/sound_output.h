// Sound through the system's own audio (winmm's waveOut): the cues of the built-in sound set
// (the same samples as the Linux program's) mixed live, so a click sounds over the goal's
// roar, and played a buffer at a time by a thread of its own. Without an audio device the
// match goes on silently.
#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <mmsystem.h>

#include <atomic>
#include <string_view>
#include <thread>

#include "media/sound_mixer.h"

namespace kestrava::win {

// The cue for an effect name ("Click", "Goal", "0".."8"); nullptr for any other.
const app::SoundCue* FindCue(std::string_view name);

class SoundOutput {
public:
    SoundOutput() = default;
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // On: opens the device the first time (false when there is none: then it stays silent).
    bool SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    void Play(std::string_view name);

private:
    bool Open();
    void Run();

    static constexpr int kBuffers = 4;
    static constexpr int kBufferSamples = app::kSoundRate / 40;  // 25 ms each, 100 ms queued
    bool enabled_ = false;
    bool unavailable_ = false;
    HWAVEOUT device_ = nullptr;
    HANDLE done_ = nullptr;
    WAVEHDR headers_[kBuffers]{};
    std::int16_t samples_[kBuffers][kBufferSamples]{};
    std::atomic<bool> stop_{false};
    std::thread thread_;
    app::SoundMixer mixer_;
};

}  // namespace kestrava::win
