#include "ads/BannerInset.h"

#include "ads/AdsManager.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/UiRect.h"

#include <functional>

namespace game {

using namespace platform;

REGISTER_TYPE(BannerInset) {
    type.Base<Component>();
}

void BannerInset::OnCreate() {
    if (UiRect* r = UiRect::Of(&sceneObject())) {
        pinned_ = r->anchorMin().y == r->anchorMax().y;
        authoredTop_ = pinned_ ? r->anchoredPosition().y : r->offsetMax().y;
        recorded_ = true;
    }
}

void BannerInset::OnEnable() {
    // An object that shows later still starts below the banner.
    Apply(AdsManager::bannerHeight);
}

void BannerInset::Apply(float bannerHeight) {
    UiRect* r = UiRect::Of(&sceneObject());
    if (!r || !recorded_) return;
    const float wanted = authoredTop_ - bannerHeight;
    if (pinned_) {
        // A rectangle pinned to one height (a button at the top) moves down whole.
        const glm::vec2 at = r->anchoredPosition();
        if (at.y != wanted) r->SetAnchoredPosition({at.x, wanted});
    } else {
        // A stretched one (a holder) gives up its top: what is pinned to its bottom stays.
        const glm::vec2 top = r->offsetMax();
        if (top.y != wanted) r->SetOffsetMax({top.x, wanted});
    }
}

void BannerInset::ApplyAll(float bannerHeight) {
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        if (auto* inset = o.GetComponent<BannerInset>()) inset->Apply(bannerHeight);
        for (int i = 0; i < o.childCount(); ++i)
            visit(*o.GetChild(i));
    };
    Engine& engine = Engine::Get();
    for (Stage* stage : {&engine.currentStage(), &engine.persistentStage()})
        for (const auto& root : stage->roots())
            visit(*root);
}

} // namespace game
