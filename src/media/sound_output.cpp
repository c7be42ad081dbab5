// The live audio output and the sound setting (the M key is one of the watching keys, match_keys.cpp).
#include "sound_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <cstdio>
#include <cstring>
#include <vector>

#include "widgets/settings.h"

namespace kestrava::app {

namespace {

// The output's buffer, the most an effect can wait for its sound. Qt's PulseAudio output
// pulls 20 ms at a time and stalls when its buffer holds no whole number of those, so this is
// a few of them rather than as short as possible.
constexpr int kBufferMs = 100;

const QString kSoundKey = QStringLiteral("sound/enabled");

// Qt's audio backend warns on standard error when it finds no sound server; the program says
// so once in its own words instead, so Qt's messages are held back while the output opens.
class TQuietQt {
public:
    TQuietQt() : previous_(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {})) {}
    ~TQuietQt() { qInstallMessageHandler(previous_); }
    TQuietQt(const TQuietQt&) = delete;
    TQuietQt& operator=(const TQuietQt&) = delete;

private:
    QtMessageHandler previous_;
};

}  // namespace

bool StoredSoundEnabled() { return widgets::ReadBoolSetting(kSoundKey, false); }

void StoreSoundEnabled(bool enabled) { widgets::WriteSetting(kSoundKey, enabled); }

// ---- Mixer to output ------------------------------------------------------------------------
TMixerDevice::TMixerDevice(TSoundMixer& mixer, int rate, int channels, int bytesPerSample, bool floatSamples)
    : mixer_(mixer),
      rate_(rate),
      channels_(channels),
      bytesPerSample_(bytesPerSample),
      float_(floatSamples),
      step_(double(kSoundRate) / double(rate)) {}

qint64 TMixerDevice::bytesAvailable() const {
    // An endless stream: always a buffer's worth ready.
    return qint64(rate_) * channels_ * bytesPerSample_ * kBufferMs / 1000 + QIODevice::bytesAvailable();
}

qint64 TMixerDevice::readData(char* data, qint64 maxSize) {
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

// ---- The output -----------------------------------------------------------------------------
TSoundOutput::TSoundOutput(std::function<void(const QString&)> message, QObject* parent)
    : QObject(parent), message_(std::move(message)) {}

TSoundOutput::~TSoundOutput() { CloseSink(); }

void TSoundOutput::Report(const QString& text) {
    if (message_)
        message_(text);
    else
        std::fprintf(stderr, "kestrava: %s\n", text.toLocal8Bit().constData());
}

bool TSoundOutput::Open() {
    if (sink_) return true;
    if (unavailable_) return false;
    TQuietQt quiet;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        unavailable_ = true;
        Report(QStringLiteral("no audio output found; the match goes on without sound."));
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(kSoundRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        // Convert to what the output takes rather than give up on it.
        format = device.preferredFormat();
        if (format.sampleFormat() == QAudioFormat::Unknown) format.setSampleFormat(QAudioFormat::Int16);
    }
    device_ = std::make_unique<TMixerDevice>(mixer_, format.sampleRate(), format.channelCount(),
                                             format.bytesPerSample(), format.sampleFormat() == QAudioFormat::Float);
    // Unbuffered: a buffered device would read ahead 16 KB, a third of a second of delay.
    device_->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    sink_ = new QAudioSink(device, format, this);
    sink_->setBufferSize(format.bytesForDuration(kBufferMs * 1000));
    sink_->start(device_.get());
    if (sink_->error() != QAudio::NoError) {
        CloseSink();
        unavailable_ = true;
        Report(QStringLiteral("the audio output could not be opened; the match goes on without sound."));
        return false;
    }
    return true;
}

void TSoundOutput::CloseSink() {
    if (sink_) {
        TQuietQt quiet;
        sink_->stop();
        delete sink_;
        sink_ = nullptr;
    }
    device_.reset();
    mixer_.Clear();
}

void TSoundOutput::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled)
        Open();
    else
        CloseSink();
}

bool TSoundOutput::Playing() const { return sink_ && sink_->state() != QAudio::StoppedState; }

void TSoundOutput::Play(const QString& name) {
    if (enabled_ && sink_) mixer_.Start(FindSoundCue(name));
}

}  // namespace kestrava::app
