#pragma once

#include "platform/Object.h"
#include "platform/ui/Button.h"

#include <functional>

namespace platform {
class SceneObject;
}

namespace game {

// What the menu manager needs of the main menu's cross-promotion panel: the panel itself and its
// two exit buttons (the offer wall's and the promotion interstitial's).
struct PromotionPanel {
    platform::Ref<platform::Object> panel;
    platform::Ref<platform::Button> offerWallExitButton;
    platform::Ref<platform::Button> interstitialExitButton;

    explicit operator bool() const { return static_cast<bool>(panel); }
};

// How the shell reaches the cross-promotion and rating prompts. Filled in by that subsystem; with
// the hooks empty there is no panel, no promotion interstitial and no rating answer.
struct PromotionHooks {
    // The panel on the scene object "CanvasPromotion", or an empty one.
    std::function<PromotionPanel(platform::SceneObject& canvasPromotion)> findPanel;
    // Asks the cross-promotion interstitial to show itself.
    std::function<void()> showInterstitial;
    // The rating prompt's already-rated flag (1: rated).
    std::function<int()> alreadyRated;

    static PromotionHooks& Current();

    static PromotionPanel FindPanel(platform::SceneObject& canvasPromotion);
    static void ShowInterstitial();
    // 0 without a rating prompt.
    static int AlreadyRated();
};

} // namespace game
