// The live sound: the mixer's samples to waveOut.
#include "sound_output.h"

#include <string>

namespace kestrava::win {

const app::SoundCue* FindCue(std::string_view name) {
    for (int i = 0; i < app::kSoundCueCount; ++i)
        if (name == app::kSoundCues[i].name) return &app::kSoundCues[i];
    return nullptr;
}

SoundOutput::~SoundOutput() {
    if (!device_) return;
    // The order matters: the flag and the event end Run, and the join makes sure that nothing
    // queues a buffer any more. The reset then takes back the buffers still queued, which must
    // happen before they are unprepared and the device closed.
    stop_ = true;
    SetEvent(done_);
    if (thread_.joinable()) thread_.join();
    waveOutReset(device_);
    for (WAVEHDR& h : headers_) waveOutUnprepareHeader(device_, &h, sizeof h);
    waveOutClose(device_);
    CloseHandle(done_);
}

bool SoundOutput::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) mixer_.Clear();
    // Switching off only empties the mixer; the device and its thread stay, so switching on again
    // costs nothing.
    return !enabled || Open();
}

void SoundOutput::Play(std::string_view name) {
    if (enabled_ && device_) mixer_.Start(FindCue(name));
}

bool SoundOutput::Open() {
    if (device_) return true;
    // One failed attempt is remembered, and the device is not tried again for this object's
    // lifetime.
    if (unavailable_) return false;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = app::kSoundRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = app::kSoundRate * 2;
    done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!done_ || waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done_), 0, CALLBACK_EVENT) !=
                      MMSYSERR_NOERROR) {
        device_ = nullptr;
        if (done_) CloseHandle(done_);
        done_ = nullptr;
        unavailable_ = true;
        return false;
    }
    for (int i = 0; i < kBuffers; ++i) {
        headers_[i].lpData = reinterpret_cast<LPSTR>(samples_[i]);
        headers_[i].dwBufferLength = sizeof samples_[i];
        waveOutPrepareHeader(device_, &headers_[i], sizeof headers_[i]);
        headers_[i].dwFlags |= WHDR_DONE;  // free: the thread fills it first
    }
    // Started last, because Run uses the device, the event and the headers at once.
    thread_ = std::thread([this] { Run(); });
    return true;
}

// Keeps every buffer queued: each one the device has played is filled again from the mixer
// (silence when nothing sounds) and sent back.
void SoundOutput::Run() {
    while (!stop_) {
        for (int i = 0; i < kBuffers; ++i) {
            if (!(headers_[i].dwFlags & WHDR_DONE)) continue;
            mixer_.Render(samples_[i], kBufferSamples);
            headers_[i].dwFlags &= ~DWORD(WHDR_DONE);
            waveOutWrite(device_, &headers_[i], sizeof headers_[i]);
        }
        // The event resets itself and several finished buffers may share one signal, so each wake
        // checks all the headers. The time limit also bounds how long a missed signal can delay
        // refilling.
        WaitForSingleObject(done_, 100);
    }
}

}  // namespace kestrava::win
