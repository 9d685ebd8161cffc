#include "platform/audio/RecordingBackend.h"

#include "platform/Engine.h"

namespace platform {

void RecordingBackend::Add(AudioEventKind kind, const AudioVoice* voice) {
    AudioEvent e{kind, {}, {}, Engine::Get().time(), 0.0f};
    if (voice) {
        e.clip = voice->clip ? voice->clip->name : std::string();
        e.source = voice->source;
        e.volume = voice->audibleVolume();
    }
    events_.Add(std::move(e));
}

void RecordingBackend::Start(AudioVoice& voice, bool /*listenerPaused*/) {
    Add(AudioEventKind::Play, &voice);
}
void RecordingBackend::Stop(AudioVoice& voice, bool ended) {
    Add(ended ? AudioEventKind::End : AudioEventKind::Stop, &voice);
}
void RecordingBackend::SetPaused(AudioVoice& voice, bool paused, bool /*listenerPaused*/) {
    Add(paused ? AudioEventKind::Pause : AudioEventKind::Resume, &voice);
}
// A volume change leaves no event of its own.
void RecordingBackend::ApplyVolume(AudioVoice& /*voice*/) {}
void RecordingBackend::SetListenerPaused(bool paused, std::span<AudioVoice> /*voices*/) {
    Add(paused ? AudioEventKind::ListenerPause : AudioEventKind::ListenerResume, nullptr);
}

int RecordingBackend::Count(AudioEventKind kind, const std::string& clip) const {
    int n = 0;
    for (const auto& e : events_.entries())
        n += e.kind == kind && e.clip == clip ? 1 : 0;
    return n;
}

const char* AudioEventKindName(AudioEventKind kind) {
    switch (kind) {
    case AudioEventKind::Play:
        return "play";
    case AudioEventKind::Stop:
        return "stop";
    case AudioEventKind::End:
        return "end";
    case AudioEventKind::Pause:
        return "pause";
    case AudioEventKind::Resume:
        return "resume";
    case AudioEventKind::ListenerPause:
        return "listener-pause";
    case AudioEventKind::ListenerResume:
        return "listener-resume";
    }
    return "?";
}

} // namespace platform
