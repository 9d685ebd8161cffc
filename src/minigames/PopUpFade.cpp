#include "minigames/PopUpFade.h"

#include "minigames/PopUpGame.h"
#include "platform/ui/CanvasGroup.h"

namespace game {

platform::Sequence FadeInGroup(platform::Ref<platform::CanvasGroup> group) {
    if (!group) co_return;
    group->alpha = 0.0f;
    co_await FadeCanvasGroup(group, kFadeIn);
}

platform::Sequence FadeOutGroup(platform::Ref<platform::CanvasGroup> group) {
    if (!group) co_return;
    group->alpha = 1.0f;
    co_await FadeCanvasGroup(group, kFadeOut);
}

} // namespace game
