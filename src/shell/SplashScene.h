#pragma once

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Sequence.h"

#include <memory>
#include <string>

namespace game {

// The splash stage: counts the start, asks the ads manager to initialise and, after about a
// second, opens the main menu.
class SplashScene : public platform::Component {
public:
    int appStartedNumber = 0;
    std::shared_ptr<platform::AsyncLoad> progress;
    float myProgress = 0.0f;
    std::string sceneToLoad;

    void OnStart() override;

private:
    platform::Sequence LoadingProgress();
};

} // namespace game
