// Adding cues together, live and offline.
#include "sound_mixer.h"

#include <algorithm>

namespace kestrava::app {

namespace {
std::int16_t Clamp16(int v) { return std::int16_t(std::clamp(v, -32768, 32767)); }
}  // namespace

std::vector<std::int16_t> MixCues(const std::vector<PlacedCue>& cues, std::int64_t length) {
    // Sums stay in int and are clamped once at the end, so 30000 + 10000 - 15000 gives 25000, not
    // a value clipped halfway.
    std::vector<int> sum(size_t(std::max<std::int64_t>(0, length)), 0);
    for (const PlacedCue& placed : cues) {
        if (!placed.cue) continue;
        const std::int64_t from = std::max<std::int64_t>(0, placed.at);
        // A cue of 100 samples at -30 on a track of 50 fills positions 0 to 49 with its samples 30
        // to 79.
        const std::int64_t to = std::min<std::int64_t>(length, placed.at + placed.cue->count);
        for (std::int64_t i = from; i < to; ++i) sum[size_t(i)] += placed.cue->samples[i - placed.at];
    }
    std::vector<std::int16_t> track(sum.size());
    std::transform(sum.begin(), sum.end(), track.begin(), Clamp16);
    return track;
}

void SoundMixer::Start(const SoundCue* cue) {
    // Render reads a voice's sample before checking its end, so an empty cue must not become a
    // voice.
    if (!cue || cue->count <= 0) return;
    const std::lock_guard lock(mutex_);
    // Voices stay in starting order, so the first is the oldest.
    if (int(voices_.size()) >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back({cue, 0});
}

void SoundMixer::Render(std::int16_t* out, int count) {
    const std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i) {
        int sum = 0;
        for (Voice& v : voices_) sum += v.cue->samples[v.position++];
        out[i] = Clamp16(sum);
        // Ended voices go before the next sample is read, which keeps `position` inside the cue.
        if (!voices_.empty()) std::erase_if(voices_, [](const Voice& v) { return v.position >= v.cue->count; });
    }
}

void SoundMixer::Clear() {
    const std::lock_guard lock(mutex_);
    voices_.clear();
}

int SoundMixer::Voices() const {
    const std::lock_guard lock(mutex_);
    return int(voices_.size());
}

}  // namespace kestrava::app
