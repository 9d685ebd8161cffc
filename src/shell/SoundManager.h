#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "shell/AudioName.h"

#include <string>

namespace platform {
class AudioSource;
}

namespace game {

// Plays every sound of the game by name: each sound is a child object of the manager, named like
// the sound, with one audio source. One manager persists for the whole run; a copy that comes
// with a later stage destroys its own object.
class SoundManager : public platform::Component {
public:
    // 1: allowed; any other value: muted.
    static inline int musicOn = 1;
    static inline int soundOn = 1;

    // The live manager; when none is recorded, the first one in the loaded stages (may be null).
    static SoundManager* Instance();

    // A sound effect, once from the start (a playing one restarts). Silent while effects are muted.
    void Play_SoundFX(AudioName name);
    void Play_SoundFX(const std::string& name);
    // A music track; by AudioName a track that already plays is left alone, so it never jumps.
    void Play_Music(AudioName name);
    void Play_Music(const std::string& name);
    // Stops a sound whatever the switches say.
    void Stop_Audio(AudioName name);
    void Stop_Audio(const std::string& name);
    // Pause and resume everything at the listener; positions are kept.
    void MuteAllSounds();
    void UnmuteAllSounds();

    void OnCreate() override;
    void OnStart() override;

private:
    // The audio source of the child named `name`, or null with a log line.
    platform::AudioSource* Lookup(std::string_view name) const;
    // Reads both switches if the store has them.
    friend class SoundSettings;
    static void LoadSwitches();

    static inline platform::Ref<SoundManager> instance;
};

} // namespace game
