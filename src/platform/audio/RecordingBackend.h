#pragma once

#include "platform/History.h"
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

    // The events kept: over a long run the oldest go (see History); events()[0] is event number
    // firstEvent(), counted from the first after Clear.
    const std::vector<AudioEvent>& events() const { return events_.entries(); }
    size_t firstEvent() const { return events_.base(); }
    // A reader no longer asks about the events before `number`.
    void ForgetBefore(size_t number) { events_.ForgetBefore(number); }
    void Clear() { events_.Clear(); }
    static constexpr size_t kEventLimit = 20000;
    // How many of the events kept are of `kind` and name `clip`.
    int Count(AudioEventKind kind, const std::string& clip) const;

private:
    void Add(AudioEventKind kind, const AudioVoice* voice);
    History<AudioEvent> events_{kEventLimit};
};

const char* AudioEventKindName(AudioEventKind kind);

} // namespace platform
