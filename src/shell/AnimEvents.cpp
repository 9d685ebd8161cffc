#include "shell/AnimEvents.h"

#include "platform/TypeBuilder.h"
#include "shell/SoundManager.h"
#include "shell/StageFallback.h"

namespace game {

REGISTER_TYPE(AnimEvents) {
    type.Base<platform::Component>()
        .Method("LoadScene", &AnimEvents::LoadScene)
        .Method("PlaySound", &AnimEvents::PlaySound)
        .Method("StopSound", &AnimEvents::StopSound);
}

void AnimEvents::LoadScene() {
    // The transition curtain covers the screen by now: a failure must not leave it there.
    LoadStageOrMainScene("LoadingScene");
}

void AnimEvents::PlaySound(AudioName name) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play_SoundFX(name);
}

void AnimEvents::StopSound(AudioName name) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Stop_Audio(name);
}

} // namespace game
