// The live audio output and the sound setting (the M key is one of the watching keys, match_keys.cpp).
#include "sound_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <cstdio>
#include <cstring>
#include <vector>

#include "media/mixer_device.h"
#include "widgets/settings.h"

namespace kestrava::app {

namespace {

const QString kSoundKey = QStringLiteral("sound/enabled");

// Qt's audio backend warns on standard error when it finds no sound server; the program says
// so once in its own words instead, so Qt's messages are held back while the output opens.
class QuietQt {
public:
    QuietQt() : previous_(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {})) {}
    ~QuietQt() { qInstallMessageHandler(previous_); }
    QuietQt(const QuietQt&) = delete;
    QuietQt& operator=(const QuietQt&) = delete;

private:
    QtMessageHandler previous_;
};

}  // namespace

bool StoredSoundEnabled() { return widgets::ReadBoolSetting(kSoundKey, false); }

void StoreSoundEnabled(bool enabled) { widgets::WriteSetting(kSoundKey, enabled); }

// ---- The output -----------------------------------------------------------------------------
SoundOutput::SoundOutput(std::function<void(const QString&)> message, QObject* parent)
    : QObject(parent), message_(std::move(message)) {}

SoundOutput::~SoundOutput() { CloseSink(); }

void SoundOutput::Report(const QString& text) {
    if (message_)
        message_(text);
    else
        std::fprintf(stderr, "kestrava: %s\n", text.toLocal8Bit().constData());
}

bool SoundOutput::Open() {
    if (sink_) return true;
    if (unavailable_) return false;
    QuietQt quiet;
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
    device_ = std::make_unique<MixerDevice>(mixer_, format.sampleRate(), format.channelCount(), format.bytesPerSample(),
                                            format.sampleFormat() == QAudioFormat::Float);
    // Unbuffered: a buffered device would read ahead 16 KB, a third of a second of delay.
    device_->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    sink_ = new QAudioSink(device, format, this);
    sink_->setBufferSize(format.bytesForDuration(kSoundBufferMs * 1000));
    sink_->start(device_.get());
    if (sink_->error() != QAudio::NoError) {
        CloseSink();
        unavailable_ = true;
        Report(QStringLiteral("the audio output could not be opened; the match goes on without sound."));
        return false;
    }
    return true;
}

void SoundOutput::CloseSink() {
    if (sink_) {
        QuietQt quiet;
        sink_->stop();
        delete sink_;
        sink_ = nullptr;
    }
    device_.reset();
    mixer_.Clear();
}

void SoundOutput::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled)
        Open();
    else
        CloseSink();
}

bool SoundOutput::Playing() const { return sink_ && sink_->state() != QAudio::StoppedState; }

void SoundOutput::Play(const QString& name) {
    if (enabled_ && sink_) mixer_.Start(FindSoundCue(name));
}

}  // namespace kestrava::app
