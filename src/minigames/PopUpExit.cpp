#include "minigames/PopUpExit.h"

#include "minigames/PopUpGame.h"
#include "platform/TypeBuilder.h"
#include "shell/SoundManager.h"

namespace game {

REGISTER_TYPE(PopUpExit) {
    type.Base<platform::Component>().Method("Close", &PopUpExit::Close);
}

void PopUpExit::Close() {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play_SoundFX(AudioName::ButtonClick);
    CloseOwnPopUp(*this);
}

} // namespace game
