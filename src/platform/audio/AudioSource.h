#pragma once

#include "platform/Component.h"
#include "platform/audio/AudioSystem.h"

#include <string>

namespace platform {

// Plays one clip on its object. Needs an AudioSystem installed; without one it stays silent.
class AudioSource : public Component {
public:
    std::string clip;    // "ButtonClick" (tries .ogg, then .wav) or "ButtonClick.wav"
    float volume = 1.0f; // 0..1
    bool loop = false;
    bool mute = false;         // plays on, silently
    bool playOnCreate = false; // starts whenever the component becomes enabled

    // From the beginning; a source that is already playing restarts.
    void Play();
    void Stop();
    // Holds the position; IsPlaying is false until UnPause.
    void Pause();
    void UnPause();
    // Playing and not paused by Pause (the listener's pause does not count).
    bool IsPlaying() const;
    bool isPaused() const;
    // Seconds into the clip.
    float playbackTime() const;
    // Seconds; 0 when the clip is missing.
    float clipLength() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    ~AudioSource() override;

private:
    std::shared_ptr<const AudioClip> Resolve();

    VoiceHandle voice_;
    std::string resolvedName_;
    std::shared_ptr<const AudioClip> resolved_;
    const AudioClip* playingClip_ = nullptr;
};

} // namespace platform
