// Looking up a cue of the built-in sound set by its effect name.
#include "sound_set.h"

namespace kestrava::app {

const SoundCue* FindSoundCue(const QString& name) {
    for (int i = 0; i < kSoundCueCount; ++i)
        if (name == QLatin1String(kSoundCues[i].name)) return &kSoundCues[i];
    return nullptr;
}

}  // namespace kestrava::app
