#include "minigames/PopUpFade.h"

#include "platform/ui/CanvasGroup.h"

namespace game {

platform::Sequence FadeInGroup(platform::Ref<platform::CanvasGroup> group) {
    if (!group) co_return;
    group->alpha = 0.0f;
    while (group && group->alpha < 1.0f) {
        group->alpha += 0.04f;
        co_await platform::WaitForSeconds(0.01f);
    }
}

platform::Sequence FadeOutGroup(platform::Ref<platform::CanvasGroup> group) {
    if (!group) co_return;
    group->alpha = 1.0f;
    while (group && group->alpha > 0.0f) {
        group->alpha -= 0.02f;
        co_await platform::WaitForSeconds(0.01f);
    }
}

} // namespace game
