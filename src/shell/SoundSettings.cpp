/*
 * Keeps the sound indicator, the two static switches in SoundManager and the stored preferences in
 * step. The start-up path loads the switches and sets the indicator; a press flips both switches,
 * starts or stops the gameplay music and saves.
 */
#include "shell/SoundSettings.h"

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "shell/SoundManager.h"

namespace game {

REGISTER_TYPE(SoundSettings) {
    type.Base<platform::Component>()
        .Field("soundOnOff", &SoundSettings::soundOnOff)
        .Method("InitialiseSoundSettings", &SoundSettings::InitialiseSoundSettings)
        .Method("SoundOnOff", &SoundSettings::SoundOnOff);
}

void SoundSettings::ShowIndicator(bool show) {
    if (soundOnOff) soundOnOff->SetActive(show);
}

// Only turns the indicator on; with sound on it stays as the scene has it.
void SoundSettings::InitialiseSoundSettings() {
    SoundManager::LoadSwitches();
    if (SoundManager::soundOn == 0) ShowIndicator(true);
}

void SoundSettings::SoundOnOff() {
    SoundManager* sounds = SoundManager::Instance();
    // Heard only when sound was on before the press.
    if (sounds) sounds->Play_SoundFX(AudioName::ButtonClick);
    // soundOn alone decides the direction, and music follows it. Any value other than 1 counts as
    // off, so the press turns both on.
    if (SoundManager::soundOn == 1) {
        if (sounds) sounds->Stop_Audio(AudioName::GameplayMusic);
        SoundManager::soundOn = 0;
        SoundManager::musicOn = 0;
        ShowIndicator(true);
        platform::Log::Info("iskljui muziku");
    } else {
        // Set before Play_Music, which returns without playing while musicOn is not 1.
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
        ShowIndicator(false);
        if (sounds) sounds->Play_Music(AudioName::GameplayMusic);
        platform::Log::Info("ukljuci muziku");
    }
    platform::Preferences::SetInt("SoundOn", SoundManager::soundOn);
    platform::Preferences::SetInt("MusicOn", SoundManager::musicOn);
    platform::Preferences::Save();
}

} // namespace game
