/*
 * Takes a bottle from press to pour and back, and gives mission slots the same index and used
 * state. OnPress claims the bottle and enables its collider; touching the cauldron starts
 * PouringSequence, which moves the bottle to the pouring spot, tints the liquid and reports its
 * index to the manager. The pouring flag covers one bottle, while the manager's
 * pouringSequenceStarted locks them all. Movement is shared with PotionDragScript, whose speed is
 * set to zero during a pour so the two do not compete.
 */
#include "minigames/MagicPotion/PotionScript.h"

#include "minigames/MagicPotion/MagicPotionManager.h"
#include "minigames/MagicPotion/PotionDragScript.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace game {

using platform::Log;

REGISTER_TYPE(PotionScript) {
    type.Base<platform::Component>()
        .Field("potionIndex", &PotionScript::potionIndex)
        .Field("potion", &PotionScript::potion)
        .Method("GoToPouringPositionAndPour", &PotionScript::GoToPouringPositionAndPour);
}

namespace {

MagicPotionManager* Manager() {
    return MagicPotionManager::magicPotionManager.Get();
}

void PlayFromStart(platform::Component& self, const char* state) {
    if (auto* anim = self.GetComponent<platform::AnimationController>()) anim->Play(state, 0, 0.0f);
}

} // namespace

void PotionScript::OnCreate() {
    startPosition = transform().localPosition();
    // Keeps the authored speed before the first press replaces it with the manager's; OnRelease
    // and the end of a pour put it back.
    if (auto* drag = GetComponent<PotionDragScript>()) startSpeed = drag->draggingSpeed;
    if (potion && !GetComponent<platform::BoxCollider>())
        Log::Warning("PotionScript on " + sceneObject().Path() +
                     ": a bottle without a BoxCollider can never pour");
}

void PotionScript::OnEnable() {
    MagicPotionManager* manager = Manager();
    // A bottle switched off on its way home would otherwise reappear there. Before the first
    // mission its position is left alone.
    if (manager && manager->firstTimeStarted) transform().SetLocalPosition(startPosition);
}

void PotionScript::SetTrigger(bool on) {
    if (auto* box = GetComponent<platform::BoxCollider>()) box->SetEnabled(on);
}

// A refused press leaves holdingThisPotion false, which PotionDragScript reads as the sign not to
// pick the bottle up.
void PotionScript::OnPress() {
    MagicPotionManager* manager = Manager();
    if (!potion || !manager || manager->pouringSequenceStarted) return;
    if (auto* drag = GetComponent<PotionDragScript>()) drag->draggingSpeed = manager->potionsDraggingSpeed;
    holdingThisPotion = true;
    SetTrigger(true);
}

void PotionScript::OnRelease() {
    // Lifting the finger during a pour must not restore the drag speed, so the release is ignored
    // here; PouringSequence calls this method again when it is done.
    if (!potion || pouring) return;
    holdingThisPotion = false;
    SetTrigger(false);
    if (auto* drag = GetComponent<PotionDragScript>()) {
        drag->isHoldingItem = false;
        drag->draggingSpeed = startSpeed;
    }
}

void PotionScript::OnContactBegin(platform::Collider& other) {
    MagicPotionManager* manager = Manager();
    if (!potion || other.sceneObject().name != "Cauldron" || !manager || manager->pouringSequenceStarted)
        return;
    pouring = true;
    if (auto* drag = GetComponent<PotionDragScript>()) {
        // With speed 0 the return is armed but does not start until the pour restores the speed.
        drag->draggingSpeed = 0.0f;
        drag->isHoldingItem = false;
        drag->returningToStartPosition = true;
    }
    SetTrigger(false);
    GoToPouringPositionAndPour();
}

void PotionScript::GoToPouringPositionAndPour() {
    StartSequence("GoToPouringPositionAndPour", PouringSequence());
}

platform::Sequence PotionScript::PouringSequence() {
    MagicPotionManager* manager = Manager();
    // The shared flag is not set yet, so only this bottle's own state has to be undone.
    if (!manager || !manager->potionPouringPosition) {
        Log::Error("PotionScript on " + sceneObject().Path() +
                   ": no magic potion manager with a pouring position");
        pouring = false;
        OnRelease();
        co_return;
    }
    // The manager and the spot can disappear during a wait, so they are held as Refs and tested
    // again before use.
    platform::Ref<MagicPotionManager> owner = manager;
    platform::Ref<platform::SceneObject> spot = manager->potionPouringPosition;
    manager->pouringSequenceStarted = true;
    PotionDragScript* drag = GetComponent<PotionDragScript>();
    if (drag) drag->draggingSpeed = 0.0f;
    // Compares x and y only, because the bottle keeps its own z. It dereferences spot, so callers
    // test that first.
    auto distance = [&] {
        const glm::vec3 a = transform().position(), b = spot->transform().position();
        return glm::distance(glm::vec2(a), glm::vec2(b));
    };
    while (spot && distance() >= 0.05f) {
        const glm::vec3 here = transform().position();
        const glm::vec3 goal(glm::vec2(spot->transform().position()), here.z);
        // Closes 7 * dt of the gap per pass: with a dt of 0.02 that is 0.14, so a distance of 1.0
        // drops below 0.05 after 20 passes.
        const float t = std::clamp(platform::Time::deltaTime() * 7.0f, 0.0f, 1.0f);
        transform().SetPosition(here + (goal - here) * t);
        co_await platform::WaitForSeconds(0.01f);
        // Once close enough, the bottle is set exactly on the spot, which also ends the loop.
        if (spot && distance() <= 0.05f)
            transform().SetPosition(
                glm::vec3(glm::vec2(spot->transform().position()), transform().position().z));
    }
    PlayFromStart(*this, "PotionPour");
    platform::Image* colour = nullptr;
    if (sceneObject().childCount() > 0) colour = sceneObject().GetChild(0)->GetComponent<platform::Image>();
    if (!colour)
        Log::Error("PotionScript on " + sceneObject().Path() +
                   ": child 0 has no Image with the potion's colour");
    if (owner && colour) owner->ChangeLiquidColor(colour->color);
    co_await platform::WaitForSeconds(0.32f);
    // Either frees the other bottles or starts a mission swap that frees them later.
    if (owner) owner->CheckIfPotionIsMission(potionIndex);
    PlayFromStart(*this, "PotionIdle");
    if (drag) drag->draggingSpeed = startSpeed;
    // Has to be cleared before OnRelease, which returns early while it is set and would leave the
    // bottle marked as held.
    pouring = false;
    OnRelease();
}

} // namespace game
