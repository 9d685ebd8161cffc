#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

namespace game {

// The settings button: one press switches music and sound effects off or on together, and the
// choice is stored at once.
class SoundSettings : public platform::Component {
public:
    // Shown while sound is off.
    platform::Ref<platform::SceneObject> soundOnOff;

    void InitialiseSoundSettings();
    void SoundOnOff();

    void OnStart() override { InitialiseSoundSettings(); }

private:
    void ShowIndicator(bool show);
};

} // namespace game
