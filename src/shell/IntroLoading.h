#pragma once

#include "platform/Component.h"
#include "platform/Sequence.h"

namespace game {

// The intro stage's driver: shows the intro for three seconds, then opens "Splash".
class IntroLoading : public platform::Component {
public:
    void OnStart() override;

private:
    platform::Sequence LoadSplash();
};

} // namespace game
