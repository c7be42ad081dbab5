// Mixing cues of the sound set into one stream: live, as voices that start when an effect
// is played and run until their cue ends (so a click can sound over the goal's roar), and
// offline, as cues laid at given sample positions on a silent track (the soundtrack).
// Mixing is plain addition with the sum held inside the 16-bit range.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "media/sound_set.h"

namespace kestrava::app {

// A cue placed on a track: its first sample lands at `at`.
struct PlacedCue {
    std::int64_t at = 0;
    const SoundCue* cue = nullptr;
};

// The track of `length` samples with every cue added at its place; the parts of cues that
// would fall outside the track are left out.
std::vector<std::int16_t> MixCues(const std::vector<PlacedCue>& cues, std::int64_t length);

// Live mixing. Start() may be called from the user-interface thread while the audio output
// pulls samples with Render() from wherever its backend runs.
class SoundMixer {
public:
    // At most this many cues sound at once; a new one beyond it replaces the oldest (only
    // reachable when cues come much faster than a person could click).
    static constexpr int kMaxVoices = 16;

    void Start(const SoundCue* cue);
    // Writes the next `count` mono samples at kSoundRate (silence when nothing sounds).
    void Render(std::int16_t* out, int count);
    void Clear();
    int Voices() const;

private:
    struct Voice {
        const SoundCue* cue;
        int position;
    };
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
};

}  // namespace kestrava::app
