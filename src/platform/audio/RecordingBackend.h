#pragma once

#include "platform/audio/AudioBackend.h"

#include <vector>

namespace platform {

enum class AudioEventKind { Play, Stop, End, Pause, Resume, ListenerPause, ListenerResume };

// One thing that happened to the sound output. Listener events name no clip or source.
struct AudioEvent {
    AudioEventKind kind;
    std::string clip;
    std::string source;
    double time;
    float volume; // audible volume at the time (0 when muted)
};

// The backend of headless runs and tests: no sound device, every change written down.
class RecordingBackend : public AudioBackend {
public:
    void Start(AudioVoice& voice, bool listenerPaused) override;
    void Stop(AudioVoice& voice, bool ended) override;
    void SetPaused(AudioVoice& voice, bool paused, bool listenerPaused) override;
    void ApplyVolume(AudioVoice& voice) override;
    void SetListenerPaused(bool paused, std::span<AudioVoice> voices) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }
    // How many events of `kind` name `clip`.
    int Count(AudioEventKind kind, const std::string& clip) const;

private:
    void Add(AudioEventKind kind, const AudioVoice* voice);
    std::vector<AudioEvent> events_;
};

const char* AudioEventKindName(AudioEventKind kind);

} // namespace platform
