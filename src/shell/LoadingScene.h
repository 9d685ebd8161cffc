#pragma once

#include "platform/Component.h"
#include "platform/Sequence.h"

#include <string>

namespace game {

// The stage between two stages: after a second it opens the main menu, the character choice
// (while no character is chosen) or the stage that was asked for.
class LoadingScene : public platform::Component {
public:
    void OnStart() override;

    // The stage to open, from GlobalVariables.sceneToLoad and selectedCharacter.
    static std::string NextStage();

private:
    platform::Sequence LoadNext();
};

} // namespace game
