#pragma once

#include "platform/Engine.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/RecordingBackend.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// Names one voice of the audio system; stale handles (stopped, ended, or from an earlier
// system) are recognised and ignored.
struct VoiceHandle {
    uint32_t index = 0;
    uint32_t generation = 0; // 0: none
    uint64_t system = 0;
};

// Owns the sound output and every playing voice. Playback positions run on the game clock in
// both backends (the mixer reports no positions of its own), so a headless run and a run with a
// device agree on what is playing when.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // Adds the system to the engine: a recording when headless, else the sound device, falling
    // back to a recording (with one log line) when the device cannot be opened.
    static AudioSystem* Install(bool headless);

    AudioBackend& backend() { return *backend_; }
    // The recording backend, or null when playing through the device.
    RecordingBackend* recording() { return recording_; }
    // What the recording holds (empty on the device).
    const std::vector<AudioEvent>& events() const;

    // The clip for a `clip` field: "ButtonClick" tries audio/ButtonClick.ogg then .wav;
    // "ButtonClick.wav" names the file. Null (logged once per name) when missing or unreadable.
    std::shared_ptr<const AudioClip> Clip(std::string_view name);

    VoiceHandle Start(std::shared_ptr<const AudioClip> clip, const std::string& source, float volume,
                      bool muted, bool loop);
    // Back to the beginning of its clip.
    void Restart(VoiceHandle handle);
    void Stop(VoiceHandle handle);
    void SetPaused(VoiceHandle handle, bool paused);
    void SetVolume(VoiceHandle handle, float volume, bool muted);
    void SetLoop(VoiceHandle handle, bool loop);
    bool IsPlaying(VoiceHandle handle) const { return Find(handle) != nullptr; }
    bool IsPaused(VoiceHandle handle) const;
    double Position(VoiceHandle handle) const;
    int playingCount() const;

    // The listener's pause of everything: positions are kept and resume from where they were.
    void SetListenerPaused(bool paused);
    bool listenerPaused() const { return gamePaused_; }
    // The application in the background is silent too, whatever the game asked for; coming back
    // restores the game's own choice.
    void SetApplicationPaused(bool paused);

    // Brings every voice to the game time of this frame and ends the clips that are over.
    void Animate(float dt) override;

private:
    AudioVoice* Find(VoiceHandle handle);
    const AudioVoice* Find(VoiceHandle handle) const;
    bool Running(const AudioVoice& v) const { return !v.paused && !listenerPaused_; }
    void Sync(AudioVoice& v) const;
    void Release(AudioVoice& v, bool ended);
    void ApplyPause();
    std::shared_ptr<const AudioClip> LoadClip(std::string_view name);

    std::unique_ptr<AudioBackend> backend_;
    RecordingBackend* recording_ = nullptr;
    std::vector<AudioVoice> voices_;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
    bool listenerPaused_ = false; // what the voices see: the game's pause or the background's
    bool gamePaused_ = false;
    bool applicationPaused_ = false;
    uint64_t serial_;
};

// The listener: one switch that pauses all audio output of the game.
class AudioListener {
public:
    static void SetPaused(bool paused);
    static bool paused();
};

} // namespace platform
