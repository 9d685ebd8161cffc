/*
 * Moves an item with the pointer while it is held and eases it back to its starting place
 * afterwards. Pointer events only change flags, scale and sibling order; OnFrame does the moving,
 * in world space while held and in local space on the way back. On a bottle, PotionScript decides
 * whether a press counts, and it steers this component by writing draggingSpeed, isHoldingItem and
 * returningToStartPosition.
 */
#include "minigames/MagicPotion/PotionDragScript.h"

#include "minigames/MagicPotion/PotionScript.h"
#include "platform/Format.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace game {

using platform::Log;

REGISTER_TYPE(PotionDragScript) {
    type.Base<platform::Component>()
        .Field("draggingSpeed", &PotionDragScript::draggingSpeed)
        .Field("offsetVector", &PotionDragScript::offsetVector)
        .Field("topLimitTransform", &PotionDragScript::topLimitTransform)
        .Field("botLimitTransform", &PotionDragScript::botLimitTransform)
        .Field("leftLimitTransform", &PotionDragScript::leftLimitTransform)
        .Field("rightLimitTransform", &PotionDragScript::rightLimitTransform)
        .Field("scaleWhenGrabbed", &PotionDragScript::scaleWhenGrabbed)
        .Field("scaleVector", &PotionDragScript::scaleVector)
        .Field("returnToStartPosition", &PotionDragScript::returnToStartPosition)
        .Method("SetItemBorders", &PotionDragScript::SetItemBorders)
        .Method("ClampToBorders", &PotionDragScript::ClampToBorders);
}

namespace {

std::string FormatVector(const glm::vec3& v) {
    return "(" + platform::FormatFloat(v.x) + ", " + platform::FormatFloat(v.y) + ", " +
           platform::FormatFloat(v.z) + ")";
}

// The limit's world position, from its transform or from the scene object of that name.
bool ReadLimit(platform::Ref<platform::Transform>& limit, glm::vec3& position, const char* name) {
    // A limit found by name is stored in the caller's field, which is also what makes
    // ClampToBorders apply it. Without one the position is left untouched and false is returned.
    if (!limit)
        if (platform::SceneObject* found = platform::SceneObject::Find(name)) limit = &found->transform();
    if (!limit) return false;
    position = limit->position();
    return true;
}

} // namespace

void PotionDragScript::OnCreate() {
    startPosition = transform().localPosition();
}

void PotionDragScript::OnStart() {
    SetItemBorders();
}

// The limits are copied as world positions, so a limit that moves later takes effect only after
// another call.
void PotionDragScript::SetItemBorders() {
    if (!ReadLimit(topLimitTransform, topLimit, "TopLimit"))
        Log::Warning("There is no 'TopLimit' game object on the scene!");
    ReadLimit(botLimitTransform, botLimit, "BotLimit");
    ReadLimit(leftLimitTransform, leftLimit, "LeftLimit");
    ReadLimit(rightLimitTransform, rightLimit, "RightLimit");
}

// Limits that were not found are skipped, leaving that side open. With a top limit of 3, a target
// y of 5 becomes 3. If limits cross, the later test wins: bottom over top, right over left.
void PotionDragScript::ClampToBorders() {
    Log::Info(FormatVector(topLimit));
    if (topLimitTransform) targetVector.y = std::min(targetVector.y, topLimit.y);
    if (botLimitTransform) targetVector.y = std::max(targetVector.y, botLimit.y);
    if (leftLimitTransform) targetVector.x = std::max(targetVector.x, leftLimit.x);
    if (rightLimitTransform) targetVector.x = std::min(targetVector.x, rightLimit.x);
}

void PotionDragScript::OnPointerDown(platform::PointerEventData&) {
    // The press on the bottle's collider comes first, as a world press would.
    PotionScript* potion = GetComponent<PotionScript>();
    // Must run before the test below, since OnPress sets holdingThisPotion when it accepts the
    // press and also replaces draggingSpeed.
    if (potion) potion->OnPress();
    // A bottle that may not be picked up now (a pour or a swap is under way) stays where it is.
    if (potion && potion->potion && !potion->holdingThisPotion) return;
    Log::Info("Draging speed " + platform::FormatFloat(draggingSpeed));
    isHoldingItem = true;
    if (scaleWhenGrabbed) transform().SetLocalScale(scaleVector);
    // Read before the move to the end, which would otherwise overwrite the place that Release
    // restores.
    startSiblingIndex = transform().GetSiblingIndex();
    transform().SetAsLastSibling();
}

void PotionDragScript::OnPointerUp(platform::PointerEventData&) {
    if (PotionScript* potion = GetComponent<PotionScript>()) potion->OnRelease();
    Release(true);
}

// Lets go on both values of the argument. It can reach an item that was never pressed, whose
// startSiblingIndex is still 0, so sibling order is left alone.
void PotionDragScript::OnPause(bool) {
    Release(false);
}

// Arms the return but moves nothing itself; OnFrame does that. The scale goes back to 1, not to a
// remembered value.
void PotionDragScript::Release(bool restoreSibling) {
    isHoldingItem = false;
    if (scaleWhenGrabbed) transform().SetLocalScale(glm::vec3(1.0f));
    returningToStartPosition = true;
    if (restoreSibling) transform().SetSiblingIndex(startSiblingIndex);
}

void PotionDragScript::OnFrame() {
    const float dt = platform::Time::deltaTime();
    if (isHoldingItem) {
        screenPoint = glm::vec3(platform::Input::pointerPosition(), 100.0f) + offsetVector;
        const glm::vec2 world = platform::PhysicsWorld::ScreenToWorld(glm::vec2(screenPoint));
        const glm::vec3 here = transform().position();
        // The bottle stays in its canvas's plane: only x and y follow the finger.
        targetVector = glm::vec3(world, here.z);
        ClampToBorders();
        // The share of the gap closed this frame: speed 10 with a dt of 0.02 gives 0.2. The clamp
        // prevents overshooting on long frames, and speed 0 holds the item still.
        const float t = std::clamp(draggingSpeed * dt, 0.0f, 1.0f);
        transform().SetPosition(here + (targetVector - here) * t);
        return;
    }
    if (!returnToStartPosition || !returningToStartPosition) return;
    const glm::vec3 goal(startPosition.x, startPosition.y, startPosition.z);
    const glm::vec3 here = transform().localPosition();
    // Returns at two thirds of the following speed. PotionScript sets the speed to 0 during a
    // pour, so a return armed then waits until the speed is restored.
    const float t = std::clamp(draggingSpeed * dt / 1.5f, 0.0f, 1.0f);
    const glm::vec3 next = here + (goal - here) * t;
    // Steps that shrink with the gap would approach the goal without quite arriving, so the last
    // 0.2 units are jumped and the return ends.
    if (glm::distance(next, goal) < 0.2f) {
        transform().SetLocalPosition(goal);
        returningToStartPosition = false;
    } else {
        transform().SetLocalPosition(next);
    }
}

} // namespace game
