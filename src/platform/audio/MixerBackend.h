#pragma once

#include "platform/audio/AudioBackend.h"

#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace platform {

// Plays through the sound device with SDL2_mixer. Every clip is decoded whole into a chunk
// (music included: the tracks are short loops), and each playing voice owns one mixer channel
// until it stops, so a channel is never shared by two voices.
class MixerBackend : public AudioBackend {
public:
    // Opens the device; on failure returns null and says why in `error`.
    static std::unique_ptr<MixerBackend> Open(std::string& error);
    ~MixerBackend() override;

    void Start(AudioVoice& voice, bool listenerPaused) override;
    void Stop(AudioVoice& voice, bool ended) override;
    void SetPaused(AudioVoice& voice, bool paused, bool listenerPaused) override;
    void ApplyVolume(AudioVoice& voice) override;
    void SetListenerPaused(bool paused, std::span<AudioVoice> voices) override;

private:
    MixerBackend() = default;
    Mix_Chunk* Chunk(const AudioClip& clip);
    int TakeChannel();

    std::unordered_map<std::string, Mix_Chunk*> chunks_; // null: could not be decoded (logged once)
    std::vector<bool> channelBusy_;
};

} // namespace platform
