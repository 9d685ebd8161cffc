#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Object.h"

#include <string>

namespace game {

// A picture part that always takes its own colour when tapped.
class ColorizeDefault : public platform::Component {
public:
    platform::Color interactionColor;
    std::string audioName; // carried; no sound is played on a fill
    bool dontPaint = false;

    // Tints `root`'s sprite with interactionColor, if it has one.
    void Paint(platform::Transform* root);

    void OnStart() override;
    void OnPress() override;

private:
    platform::Ref<platform::SceneObject> interactionParticles;
};

} // namespace game
