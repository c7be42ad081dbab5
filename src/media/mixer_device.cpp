// The mixer's stream for an audio output.
#include "mixer_device.h"

#include <cstring>
#include <vector>

namespace kestrava::app {

MixerDevice::MixerDevice(SoundMixer& mixer, int rate, int channels, int bytesPerSample, bool floatSamples)
    : mixer_(mixer),
      rate_(rate),
      channels_(channels),
      bytesPerSample_(bytesPerSample),
      float_(floatSamples),
      step_(double(kSoundRate) / double(rate)) {}

qint64 MixerDevice::bytesAvailable() const {
    // An endless stream: always a buffer's worth ready.
    return qint64(rate_) * channels_ * bytesPerSample_ * kSoundBufferMs / 1000 + QIODevice::bytesAvailable();
}

qint64 MixerDevice::readData(char* data, qint64 maxSize) {
    const qint64 frameBytes = qint64(channels_) * bytesPerSample_;
    const qint64 frames = maxSize / frameBytes;
    // The source samples this read takes, counted exactly as the loop below takes them and
    // rendered in one go, so none is dropped between reads.
    size_t needed = 0;
    for (double phase = phase_, f = 0; f < double(frames); ++f)
        for (phase += step_; phase >= 1.0; phase -= 1.0) ++needed;
    std::vector<std::int16_t> source(needed);
    mixer_.Render(source.data(), int(source.size()));
    size_t used = 0;
    char* out = data;
    for (qint64 f = 0; f < frames; ++f) {
        phase_ += step_;
        while (phase_ >= 1.0 && used < source.size()) {
            previous_ = next_;
            next_ = source[used++];
            phase_ -= 1.0;
        }
        // Linear interpolation between the two source samples around this output frame.
        const double v = previous_ + (next_ - previous_) * phase_;
        for (int c = 0; c < channels_; ++c, out += bytesPerSample_) {
            if (float_) {
                const float s = float(v / 32768.0);
                std::memcpy(out, &s, sizeof s);
            } else if (bytesPerSample_ == 4) {
                const std::int32_t s = std::int32_t(v * 65536.0);
                std::memcpy(out, &s, sizeof s);
            } else if (bytesPerSample_ == 2) {
                const std::int16_t s = std::int16_t(v);
                std::memcpy(out, &s, sizeof s);
            } else {
                *reinterpret_cast<unsigned char*>(out) = static_cast<unsigned char>(int(v) / 256 + 128);
            }
        }
    }
    return frames * frameBytes;
}

}  // namespace kestrava::app
