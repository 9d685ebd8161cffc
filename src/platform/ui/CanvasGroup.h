#pragma once

#include "platform/Component.h"

namespace platform {

// Applies to its whole subtree: `alpha` multiplies the alpha of everything drawn below it,
// `interactable` off makes the buttons below ignore clicks, `blocksRaycasts` off lets the
// pointer pass through the elements below to whatever is behind them.
// Only enabled groups on active objects count.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The product of the alphas of the groups on the object and above it.
    static float AlphaAt(const SceneObject& object);
    static bool InteractableAt(const SceneObject& object);
    static bool BlocksRaycastsAt(const SceneObject& object);
};

} // namespace platform
