#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

#include <memory>
#include <vector>

namespace platform {
class Image;
class Transform;
} // namespace platform

namespace game {

class GameEvent;

// The castle pop-up: the child designs one storey of the sand castle by choosing its base, its
// towers, its roofs and its decorations. The tabs choose the category; a choice button shows its
// choice in its child "ItemImage", and pressing it puts that picture on the castle. The confirm
// button raises `actionDoneInPhase` and closes the pop-up. Choices stay on the castle's images,
// so a pop-up opened again shows the storey as it was left.
class PopUpCastleBuild : public platform::Component {
public:
    // Authored.
    std::shared_ptr<GameEvent> actionDoneInPhase;
    platform::Ref<platform::Transform> categoriesHolder; // the category panels, in category order 0 to 3
    platform::Ref<platform::Image> castleBase;
    std::vector<platform::Ref<platform::Image>> castleTowers;
    std::vector<platform::Ref<platform::Image>> castleRoofs;
    std::vector<platform::Ref<platform::Image>> decorations;

    // A category tab: opens the panel of the tab's sibling index.
    void SelectCategory();
    // A choice button: its picture goes onto the castle part of the open category.
    void SelectItem();
    // The confirm button.
    void CastleDone();

    // The open category (0 until a tab is pressed).
    int currentCategory() const { return currentCategoryIndex; }

private:
    int currentCategoryIndex = 0;
};

} // namespace game
