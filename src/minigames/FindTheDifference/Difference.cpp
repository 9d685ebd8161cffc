#include "minigames/FindTheDifference/Difference.h"

#include "minigames/FindTheDifference/FindTheDifferenceGameManager.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Image.h"

namespace game {

REGISTER_TYPE(Difference) {
    type.Base<platform::Component>();
}

void Difference::OnPointerClick(platform::PointerEventData&) {
    if (!enabled()) return;
    platform::SceneObject* circle = sceneObject().childCount() > 0 ? sceneObject().GetChild(0) : nullptr;
    if (auto* image = circle ? circle->GetComponent<platform::Image>() : nullptr) {
        image->SetEnabled(true);
        image->color = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    if (FindTheDifferenceGameManager* game = FindTheDifferenceGameManager::Instance())
        game->FoundDifference();
    else
        platform::Log::Error("Difference on " + sceneObject().Path() + ": there is no game to tell");
    SetEnabled(false);
}

} // namespace game
