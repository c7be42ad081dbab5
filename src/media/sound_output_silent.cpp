// The sound output of a program without audio (the command line program): it never opens an
// output, says so once if sound is turned on, and keeps no setting.
#include "sound_output.h"

#include <cstdio>

#include "media/mixer_device.h"

namespace kestrava::app {

bool StoredSoundEnabled() { return false; }

void StoreSoundEnabled(bool) {}

SoundOutput::SoundOutput(std::function<void(const QString&)> message, QObject* parent)
    : QObject(parent), message_(std::move(message)) {}

SoundOutput::~SoundOutput() = default;

void SoundOutput::Report(const QString& text) {
    if (message_)
        message_(text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

bool SoundOutput::Open() {
    if (!unavailable_) Report(QStringLiteral("this program plays no sound; the match goes on without it."));
    unavailable_ = true;
    return false;
}

void SoundOutput::CloseSink() { mixer_.Clear(); }

void SoundOutput::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled) Open();
}

bool SoundOutput::Playing() const { return false; }

void SoundOutput::Play(const QString&) {}

}  // namespace kestrava::app
