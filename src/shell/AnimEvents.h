#pragma once

#include "platform/Component.h"
#include "shell/AudioName.h"

namespace game {

// The targets of authored animation events: open the loading stage, play or stop a sound.
class AnimEvents : public platform::Component {
public:
    // Opens "LoadingScene" at once.
    void LoadScene();
    // Both do nothing without a sound manager.
    void PlaySound(AudioName name);
    void StopSound(AudioName name);
};

} // namespace game
