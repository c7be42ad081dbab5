// Kestrava's built-in sound set: one cue for every effect name the match plays through the
// host's effect hook ("0".."8", the score call-out digits spoken in Russian; "Click"; "Goal",
// the crowd's roar with the referee's whistle). The samples are made by the build
// (tools/make_sounds.cpp) and compiled in, so the program reads no sound files.
#pragma once

#include <QString>
#include <cstdint>

namespace kestrava::app {

// Every cue is 16-bit mono at this rate.
constexpr int kSoundRate = 22050;

struct SoundCue {
    const char* name;
    const std::int16_t* samples;
    int count;
};

// The whole set, in the generated source.
extern const SoundCue kSoundCues[];
extern const int kSoundCueCount;

// The cue for an effect name; nullptr for a name the set does not hold.
const SoundCue* FindSoundCue(const QString& name);

// The sample at which a moment `ms` milliseconds into a recording starts (rounded).
constexpr std::int64_t SampleAt(std::int64_t ms) { return (ms * kSoundRate + 500) / 1000; }

}  // namespace kestrava::app
