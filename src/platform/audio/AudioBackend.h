#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// One sound being played by a source. The audio system owns these and keeps their playback
// position on the game clock; a backend only turns the changes into sound (or into a record).
struct AudioVoice {
    std::shared_ptr<const AudioClip> clip;
    std::string source; // the playing source's object name
    float volume = 1.0f;
    bool muted = false;
    bool loop = false;
    bool paused = false; // paused by its source (not by the listener)
    double position = 0.0;
    double mark = 0.0; // game time up to which `position` is brought
    int channel = -1;  // the backend's own slot
    uint32_t generation = 0;
    bool inUse = false;

    float audibleVolume() const {
        return muted ? 0.0f : volume < 0.0f ? 0.0f : volume > 1.0f ? 1.0f : volume;
    }
};

// Where sound goes: the sound device or a recording.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // From the beginning of the clip.
    virtual void Start(AudioVoice& voice, bool listenerPaused) = 0;
    // `ended`: the clip played to its end rather than being stopped.
    virtual void Stop(AudioVoice& voice, bool ended) = 0;
    virtual void SetPaused(AudioVoice& voice, bool paused, bool listenerPaused) = 0;
    virtual void ApplyVolume(AudioVoice& voice) = 0;
    // Pauses or resumes every voice in use (voices paused by their source stay paused).
    virtual void SetListenerPaused(bool paused, std::span<AudioVoice> voices) = 0;
};

} // namespace platform
