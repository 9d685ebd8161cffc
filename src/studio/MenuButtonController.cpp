/*
 * Opens or closes the tool group that belongs to the studio's current mode and turns the icon to
 * match. Click reads the mode from the SceneController on "Main Camera", plays the group's
 * animation, reports the outcome in buttonGroupOpen and flips its own state last.
 */
#include "studio/MenuButtonController.h"

#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "shell/GameController.h"
#include "studio/SceneController.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

using namespace platform;

REGISTER_TYPE(MenuButtonController) {
    type.Base<Component>()
        .Field("constructButtonGroup", &MenuButtonController::constructButtonGroup)
        .Field("drawButtonGroup", &MenuButtonController::drawButtonGroup)
        .Field("puzzleButtonGroup", &MenuButtonController::puzzleButtonGroup)
        .Field("constructDrawButtonGroup", &MenuButtonController::constructDrawButtonGroup)
        .Field("icon", &MenuButtonController::icon)
        .Field("state", &MenuButtonController::state)
        .Method("Click", &MenuButtonController::Click);
}

namespace {
void Turn(SceneObject* object, float degrees) {
    if (object) object->transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}
} // namespace

// Matches the collapsed state, which Click also shows as 180 degrees.
void MenuButtonController::OnStart() {
    Turn(icon.Get(), 180.0f);
}

void MenuButtonController::Click() {
    SceneObject* camera = SceneObject::Find("Main Camera");
    SceneController* studio = camera ? camera->GetComponent<SceneController>() : nullptr;
    SceneObject* group = nullptr;
    // Without a studio the mode falls back to Menu, which picks no group; the icon and `state`
    // still flip.
    const SceneMode mode = studio ? studio->mode : SceneMode::Menu;
    switch (mode) {
    case SceneMode::Draw:
        group = GameController::gameMode == 1 ? constructDrawButtonGroup.Get() : drawButtonGroup.Get();
        break;
    case SceneMode::Move:
    case SceneMode::Construct:
        group = constructButtonGroup.Get();
        break;
    case SceneMode::Puzzle:
        group = puzzleButtonGroup.Get();
        break;
    case SceneMode::Menu:
        break;
    }
    if (group) {
        AnimationController* animator = group->GetComponent<AnimationController>();
        if (animator) animator->Play(state != 0 ? "Close" : "Open");
        // `state` still holds its value from before the click, so 0 means the group is opening
        // now. This has to run before the flip below.
        if (studio) studio->buttonGroupOpen = state == 0;
    }
    if (state != 0) {
        Turn(icon.Get(), 180.0f);
        state = 0;
    } else {
        Turn(icon.Get(), 0.0f);
        state = 1;
    }
}

} // namespace game
