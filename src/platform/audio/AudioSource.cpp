/*
 * Turns a component's clip, volume, mute and loop fields into one voice of the AudioSystem. Play
 * resolves the clip and starts or restarts the voice, while the other controls pass the stored
 * handle on. A handle whose voice has ended is ignored by the system, so it may be kept here.
 * OnFrame carries later field changes over, and disabling or destroying the component stops the
 * voice.
 */
#include "platform/audio/AudioSource.h"

#include "platform/Log.h"
#include "platform/TypeBuilder.h"

namespace platform {

AudioSource::~AudioSource() {
    Stop();
}

// The clip is looked up again only when the field names another file.
std::shared_ptr<const AudioClip> AudioSource::Resolve() {
    AudioSystem* system = Engine::Get().GetSystem<AudioSystem>();
    if (!system || clip.empty()) return nullptr;
    if (!resolved_ || resolvedName_ != clip) {
        resolved_ = system->Clip(clip);
        resolvedName_ = clip;
    }
    return resolved_;
}

void AudioSource::Play() {
    AudioSystem* system = Engine::Get().GetSystem<AudioSystem>();
    if (!system) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Cannot play audio source " + name() + ": it is disabled or inactive");
        return;
    }
    auto c = Resolve();
    // A missing clip also silences whatever this source was playing before.
    if (!c) {
        Stop();
        return;
    }
    // The same clip keeps its voice and handle, even when paused. Volume and loop are set first
    // because the backend may read them when Restart begins the clip again.
    if (system->IsPlaying(voice_) && playingClip_ == c.get()) {
        system->SetVolume(voice_, volume, mute);
        system->SetLoop(voice_, loop);
        system->Restart(voice_);
        return;
    }
    // The old voice must end before its handle is overwritten, or it would play on with nothing
    // here able to stop it.
    Stop();
    voice_ = system->Start(c, name(), volume, mute, loop);
    playingClip_ = c.get();
}

void AudioSource::Stop() {
    if (AudioSystem* system = Engine::Get().GetSystem<AudioSystem>()) system->Stop(voice_);
    voice_ = {};
    playingClip_ = nullptr;
}

void AudioSource::Pause() {
    if (AudioSystem* system = Engine::Get().GetSystem<AudioSystem>()) system->SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* system = Engine::Get().GetSystem<AudioSystem>()) system->SetPaused(voice_, false);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* system = Engine::Get().GetSystem<AudioSystem>();
    // To the system a paused voice still counts as playing, hence the second test.
    return system && system->IsPlaying(voice_) && !system->IsPaused(voice_);
}

bool AudioSource::isPaused() const {
    AudioSystem* system = Engine::Get().GetSystem<AudioSystem>();
    return system && system->IsPaused(voice_);
}

float AudioSource::playbackTime() const {
    AudioSystem* system = Engine::Get().GetSystem<AudioSystem>();
    return system ? static_cast<float>(system->Position(voice_)) : 0.0f;
}

float AudioSource::clipLength() const {
    return resolved_ ? static_cast<float>(resolved_->length) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnCreate) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// Volume, mute and loop are plain fields: changes reach the playing voice once a frame.
void AudioSource::OnFrame() {
    // Generation 0 means that no voice has been started since the last Stop.
    if (voice_.generation == 0) return;
    AudioSystem* system = Engine::Get().GetSystem<AudioSystem>();
    if (!system) return;
    system->SetVolume(voice_, volume, mute);
    system->SetLoop(voice_, loop);
}

REGISTER_TYPE(AudioSource) {
    type.Base<Component>()
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnCreate", &AudioSource::playOnCreate)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

} // namespace platform
