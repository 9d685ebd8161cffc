#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

#include <glm/glm.hpp>

namespace platform {
class Transform;
}

namespace game {

// Holding one potion bottle: it follows the pointer (offset from the finger, inside four optional
// limits) while held and glides back to where it started when released.
// The press reaches the bottle's PotionScript first, as a press on its collider would.
class PotionDragScript : public platform::Component,
                         public platform::PointerDownHandler,
                         public platform::PointerUpHandler {
public:
    float draggingSpeed = 0.0f; // interpolation speed of following and of returning
    bool isHoldingItem = false;
    glm::vec3 startPosition{0.0f}; // local, when created
    glm::vec3 offsetVector{0.0f};  // screen pixels added to the pointer
    platform::Ref<platform::Transform> topLimitTransform, botLimitTransform, leftLimitTransform,
        rightLimitTransform;
    glm::vec3 topLimit{0.0f}, botLimit{0.0f}, leftLimit{0.0f}, rightLimit{0.0f};
    bool scaleWhenGrabbed = false;
    glm::vec3 scaleVector{1.0f};
    bool returnToStartPosition = true;
    bool returningToStartPosition = false;

    void SetItemBorders();
    void ClampToBorders();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPause(bool paused) override;
    void OnPointerDown(platform::PointerEventData& e) override;
    void OnPointerUp(platform::PointerEventData& e) override;

private:
    void Release(bool restoreSibling);

    int startSiblingIndex = 0;
    glm::vec3 screenPoint{0.0f};
    glm::vec3 targetVector{0.0f};
};

} // namespace game
