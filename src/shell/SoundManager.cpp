/*
 * Plays and stops sounds through the audio sources of the manager's child objects, found by name
 * in Lookup. The play methods first check the static switches, which SoundSettings also reads and
 * changes. OnCreate settles which manager is the live one, and OnStart then makes that one
 * persistent and loads the stored switches.
 */
#include "shell/SoundManager.h"

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Device.h"
#include "shell/StageSearch.h"

namespace game {

using platform::AudioSource;

// Names with two overloads need the cast to pick one; scene callbacks get the AudioName versions.
REGISTER_TYPE(SoundManager) {
    using SM = SoundManager;
    type.Base<platform::Component>()
        .Method("Play_SoundFX", static_cast<void (SM::*)(AudioName)>(&SM::Play_SoundFX))
        .Method("Play_Music", static_cast<void (SM::*)(AudioName)>(&SM::Play_Music))
        .Method("Stop_Audio", static_cast<void (SM::*)(AudioName)>(&SM::Stop_Audio))
        .Method("MuteAllSounds", &SM::MuteAllSounds)
        .Method("UnmuteAllSounds", &SM::UnmuteAllSounds);
}

// Searches only while no manager is recorded, so a call made before OnCreate has run can still
// find one.
SoundManager* SoundManager::Instance() {
    if (!instance) instance = FindFirstInStages<SoundManager>();
    return instance.Get();
}

void SoundManager::OnCreate() {
    // The first manager to get here, or one Instance has already recorded, stays; a different one
    // destroys its whole object.
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        platform::SceneObject::Destroy(&sceneObject());
}

void SoundManager::OnStart() {
    // A copy on its way out must not take over the switches or become persistent.
    if (instance.Get() != this) return;
    platform::SceneObject::MakePersistent(&sceneObject());
    LoadSwitches();
    platform::Device::SetKeepAwake(true);
}

void SoundManager::LoadSwitches() {
    using platform::Preferences;
    // SoundOn stands for both keys: without it the switches keep their present values. If it is
    // stored but MusicOn is not, music reads as 0 and is muted.
    if (!Preferences::HasKey("SoundOn")) return;
    musicOn = Preferences::GetInt("MusicOn", 0);
    soundOn = Preferences::GetInt("SoundOn", 0);
}

AudioSource* SoundManager::Lookup(std::string_view name) const {
    platform::SceneObject* child = name.empty() ? nullptr : sceneObject().FindChild(name);
    AudioSource* source = child ? child->GetComponent<AudioSource>() : nullptr;
    if (!source) platform::Log::Warning("Missing audio in sound manager: " + std::string(name));
    return source;
}

void SoundManager::Play_SoundFX(AudioName name) {
    Play_SoundFX(std::string(NameOf(name)));
}

void SoundManager::Play_SoundFX(const std::string& name) {
    if (soundOn != 1) return;
    if (AudioSource* source = Lookup(name)) source->Play();
}

// The switch is tested before the lookup, so muted music causes no missing-audio warning.
void SoundManager::Play_Music(AudioName name) {
    if (musicOn != 1) return;
    const std::string text(NameOf(name));
    AudioSource* source = Lookup(text);
    if (!source) return;
    if (source->IsPlaying())
        platform::Log::Info("Music is allready playing: " + text);
    else
        source->Play();
}

// Unlike the AudioName version, this calls Play even on a track that is already playing.
void SoundManager::Play_Music(const std::string& name) {
    if (musicOn != 1) return;
    if (AudioSource* source = Lookup(name)) source->Play();
}

void SoundManager::Stop_Audio(AudioName name) {
    Stop_Audio(std::string(NameOf(name)));
}

void SoundManager::Stop_Audio(const std::string& name) {
    if (AudioSource* source = Lookup(name)) source->Stop();
}

void SoundManager::MuteAllSounds() {
    platform::AudioListener::SetPaused(true);
}

void SoundManager::UnmuteAllSounds() {
    platform::AudioListener::SetPaused(false);
}

} // namespace game
