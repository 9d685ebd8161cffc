/*
 * Forwards each call to the matching function in one shared set of hooks, or gives a neutral
 * answer when that hook is empty.
 */
#include "shell/PromotionHooks.h"

namespace game {

// Built on the first call and returned by reference, so hooks filled in through it are seen by
// later calls.
PromotionHooks& PromotionHooks::Current() {
    static PromotionHooks hooks;
    return hooks;
}

PromotionPanel PromotionHooks::FindPanel(platform::SceneObject& canvasPromotion) {
    const PromotionHooks& h = Current();
    return h.findPanel ? h.findPanel(canvasPromotion) : PromotionPanel{};
}

void PromotionHooks::ShowInterstitial() {
    if (Current().showInterstitial) Current().showInterstitial();
}

int PromotionHooks::AlreadyRated() {
    const PromotionHooks& h = Current();
    return h.alreadyRated ? h.alreadyRated() : 0;
}

} // namespace game
