// The sound set's declarations without Qt, for the Windows build: the build's generated
// table of cues (tools/make_sounds.cpp writes sound_set_data.cpp against
// "media/sound_set.h") and the mixer (src/media/sound_mixer.cpp) compile against this file
// on Windows, where there is no Qt. It declares what src/media/sound_set.h declares, less the
// lookup by a Qt string (the Windows program looks a cue up by a std::string_view,
// sound_output.h); keep the two in step.
#pragma once

#include <cstdint>

namespace kestrava::app {

constexpr int kSoundRate = 22050;

struct SoundCue {
    const char* name;
    const std::int16_t* samples;
    int count;
};

extern const SoundCue kSoundCues[];
extern const int kSoundCueCount;

constexpr std::int64_t SampleAt(std::int64_t ms) { return (ms * kSoundRate + 500) / 1000; }

}  // namespace kestrava::app
