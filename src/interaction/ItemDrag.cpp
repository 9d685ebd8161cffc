#include "interaction/ItemDrag.h"

#include "interaction/FixedStepWait.h"
#include "interaction/TargetConditionBase.h"
#include "platform/Engine.h"
#include "platform/Format.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListLayout.h"

#include <algorithm>

namespace game {

using platform::Log;
using platform::SceneObject;

REGISTER_TYPE(ItemDrag) {
    type.Base<platform::Component>()
        .Field("isDraggable", &ItemDrag::isDraggable)
        .Field("ItemIdle", &ItemDrag::ItemIdle)
        .Field("ItemDragged", &ItemDrag::ItemDragged)
        .Field("progressBar", &ItemDrag::progressBar)
        .Field("checkMark", &ItemDrag::checkMark)
        .Field("targetsToBeDone", &ItemDrag::targetsToBeDone)
        .Field("targets", &ItemDrag::targets)
        .Field("topLimitTransform", &ItemDrag::topLimitTransform)
        .Field("botLimitTransform", &ItemDrag::botLimitTransform)
        .Field("leftLimitTransform", &ItemDrag::leftLimitTransform)
        .Field("rightLimitTransform", &ItemDrag::rightLimitTransform)
        .Field("lepring", &ItemDrag::lepring)
        .Field("lerpingSpeed", &ItemDrag::lerpingSpeed)
        .Field("goToTargetsPosition", &ItemDrag::goToTargetsPosition)
        .Field("backToStartPosition", &ItemDrag::backToStartPosition)
        .Field("reparentWhenDragging", &ItemDrag::reparentWhenDragging)
        .Field("lockHorizontalMovement", &ItemDrag::lockHorizontalMovement)
        .Field("lockVerticalMovement", &ItemDrag::lockVerticalMovement)
        .Field("waitBeforeItemDone", &ItemDrag::waitBeforeItemDone)
        .Field("OnItemDone", &ItemDrag::OnItemDone)
        .Field("beginDragEvent", &ItemDrag::beginDragEvent)
        .Field("endDragEvent", &ItemDrag::endDragEvent)
        .Method("Initialize", &ItemDrag::Initialize)
        .Method("CallEndDrag", &ItemDrag::CallEndDrag)
        .Method("ItemDone", &ItemDrag::ItemDone)
        .Method("BackToStartPosition", &ItemDrag::BackToStartPosition)
        .Method("GoToTargetPosition", &ItemDrag::GoToTargetPosition)
        .Method("ClampToBorders", &ItemDrag::ClampToBorders)
        .Method("ItemReset", &ItemDrag::ItemReset)
        .Method("ResetTargets", &ItemDrag::ResetTargets)
        .Method("DecreseTargetsToBeDone", &ItemDrag::DecreseTargetsToBeDone)
        .Method("DisableAllIndicators", &ItemDrag::DisableAllIndicators)
        .Method("TargetDone", &ItemDrag::TargetDone)
        .Method("DisconnectFromTarget", &ItemDrag::DisconnectFromTarget);
}

namespace {

// Whatever moves or reparents the item before the next frame is included in the recorded start.
// Until then startPos is kUnrecorded, and BackToStartPosition starts no glide.
platform::Sequence InitializeNextFrame(ItemDrag* item) {
    co_await platform::WaitForNextFrame();
    item->Initialize();
}

void SetOwnPhysics(platform::Component& self, bool on) {
    if (auto* collider = self.GetComponent<platform::Collider>()) collider->SetEnabled(on);
    if (auto* body = self.GetComponent<platform::RigidBody>()) body->SetSimulated(on);
}

} // namespace

void ItemDrag::OnStart() {
    // An item that counts no targets (a jigsaw piece, which its slot takes) is finished by
    // something else; only one that must count targets and has none is stuck.
    if (targets.empty() && targetsToBeDone > 0)
        Log::Warning("ItemDrag " + sceneObject().Path() +
                     ": targets is empty, so the item can never be done");
    StartSequence("Initialize", InitializeNextFrame(this));
}

void ItemDrag::Initialize() {
    platform::Transform& t = transform();
    startPos = t.localPosition();
    startParent = t.parent();
    startSiblingIndex = t.GetSiblingIndex();
    targetsDone = 0;
    // Only the top limit is looked up by name when unset; a limit that stays null leaves its side
    // open in ClampToBorders.
    if (!topLimitTransform) {
        SceneObject* top = SceneObject::Find("TopLimit");
        if (!top) {
            Log::Warning("There is no 'TopLimit' game object on the scene!");
            return;
        }
        topLimitTransform = &top->transform();
    }
}

void ItemDrag::OnBeginDrag(platform::PointerEventData& e) {
    currentEventData = &e;
    Log::Info("Begin drag");
    if (!isDraggable || itemFinished) return;
    isDragging = true;
    if (reparentWhenDragging) {
        if (SceneObject* canvas = SceneObject::Find("Canvas")) {
            sceneObject().SetParent(canvas, true);
            // Sibling order counts within the current parent, so this follows the reparenting;
            // done earlier, it would only make the item last among its old siblings.
            transform().SetAsLastSibling();
        } else {
            Log::Warning("ItemDrag " + sceneObject().name + ": there is no 'Canvas' to raise the item above");
        }
    }
    // Gives CRub its first reference point, so the first rubbing step measures movement within
    // this drag and not the jump from where the last one ended.
    lastFramePointerPos = glm::vec3(platform::Input::pointerPosition(), 0.0f);
    for (const auto& target : targets)
        if (target && target->enabled()) ShowIndicator(target->sceneObject(), true);
    SwapLooks(true);
    beginDragEvent.Invoke();
}

void ItemDrag::OnDrag(platform::PointerEventData& e) {
    if (!isDraggable || itemFinished || !isDragging) return;
    currentEventData = &e;
    const glm::vec2 world = platform::PhysicsWorld::ScreenToWorld(e.position);
    const glm::vec3 current = transform().position();
    targetMovePosition = glm::vec3(world.x, world.y, 90.0f);
    // A locked axis keeps the item's present coordinate, but the clamp comes afterwards, so an
    // item outside a limit is still brought back on that axis.
    if (lockHorizontalMovement) targetMovePosition.x = current.x;
    if (lockVerticalMovement) targetMovePosition.y = current.y;
    ClampToBorders();
    if (!lepring) {
        transform().SetPosition(targetMovePosition);
        return;
    }
    // The share of the remaining way covered by this drag event: a lerpingSpeed of 15 with a 0.02
    // s step gives 15 * 0.02 / 1.5 = 0.2, a fifth. The clamp keeps a high speed from overshooting
    // the goal; a speed of 0 leaves the item where it is.
    const float t = std::clamp(lerpingSpeed * platform::Time::fixedDeltaTime() / 1.5f, 0.0f, 1.0f);
    transform().SetPosition(current + (targetMovePosition - current) * t);
}

// Works on targetMovePosition, not on the transform, so it must run before the position is set.
// Each limit contributes one world coordinate. If opposite limits cross, the later test wins:
// bottom over top, right over left.
void ItemDrag::ClampToBorders() {
    glm::vec3& p = targetMovePosition;
    if (topLimitTransform && p.y > topLimitTransform->position().y) p.y = topLimitTransform->position().y;
    if (botLimitTransform && p.y < botLimitTransform->position().y) p.y = botLimitTransform->position().y;
    if (leftLimitTransform && p.x < leftLimitTransform->position().x) p.x = leftLimitTransform->position().x;
    if (rightLimitTransform && p.x > rightLimitTransform->position().x)
        p.x = rightLimitTransform->position().x;
}

void ItemDrag::OnEndDrag(platform::PointerEventData&) {
    // Cleared before the return below, so an item finished in mid-drag does not stay marked as
    // dragged.
    isDragging = false;
    Log::Info("OnEndDrag called");
    if (itemFinished) return;
    if (backToStartPosition) {
        // Replacing the pending call means two ends in a row give one return. The short delay lets
        // ItemDone still cancel it when a target completes just after the release.
        CancelInvoke("BackToStartPosition");
        Invoke("BackToStartPosition", 0.05f);
    }
    DisableAllIndicators();
    endDragEvent.Invoke();
}

void ItemDrag::CallEndDrag() {
    platform::EventSystem* events = platform::Engine::Get().GetSystem<platform::EventSystem>();
    // The event system sends the end of a drag that has begun itself; otherwise it is run here.
    const bool systemEnds =
        events && events->pointer().pointerDrag.Get() == &sceneObject() && events->pointer().dragging;
    if (!systemEnds) {
        // OnEndDrag does not read its argument, so an empty event will do when no drag has
        // supplied one.
        platform::PointerEventData none;
        OnEndDrag(currentEventData ? *currentEventData : none);
    }
    platform::EventSystem::CancelDrag(&sceneObject());
}

void ItemDrag::BackToStartPosition() {
    if (reparentWhenDragging && startParent) {
        // The parent comes back first because startPos and the sibling index are both relative to
        // it.
        sceneObject().SetParent(startParent->sceneObject(), true);
        Log::Info("StartSiblingIndex: " + std::to_string(startSiblingIndex));
        transform().SetSiblingIndex(startSiblingIndex);
    }
    // The exact comparison works because kUnrecorded is assigned, never computed. Under a
    // ListLayout no glide is started either, so at most the parent and the order are restored.
    if (startPos == kUnrecorded || GetComponentInParent<platform::ListLayout>()) return;
    if (sceneObject().activeInHierarchy())
        StartSequence("LerpToTargetPos", LerpToTargetPos(startPos));
    else
        transform().SetLocalPosition(startPos);
}

void ItemDrag::GoToTargetPosition() {
    // currentTargetIndex outlives DisconnectFromTarget, which clears only currentTarget; that is
    // how ItemDone, called from TargetDone after the disconnect, still finds the target to go to.
    if (currentTargetIndex < 0 || currentTargetIndex >= static_cast<int>(targets.size()) ||
        !targets[static_cast<size_t>(currentTargetIndex)]) {
        Log::Warning("ItemDrag " + sceneObject().name + ": targets has no target at index " +
                     std::to_string(currentTargetIndex) + " to go to");
        return;
    }
    platform::Collider* target = targets[static_cast<size_t>(currentTargetIndex)].Get();
    // As a child of the target, the item reaches the target's own origin at local position zero.
    sceneObject().SetParent(&target->sceneObject(), true);
    StartSequence("LerpToTargetPos", LerpToTargetPos(glm::vec3(0.0f)));
}

platform::Sequence ItemDrag::LerpToTargetPos(glm::vec3 localTargetPos) {
    // Kept for ItemReset, which puts the item here if it has to stop the glide.
    glideTarget_ = localTargetPos;
    for (;;) {
        FIXED_STEP_WAIT();
        platform::Transform& t = transform();
        // With a 0.02 s step k is 0.4, so 60% of the distance remains after each step: 100 units
        // become 60, then 36, and fall below 1 on the tenth step. k stays at or below 1 for steps
        // up to 0.05 s.
        const float k = platform::Time::fixedDeltaTime() * 30.0f / 1.5f;
        const glm::vec3 from = t.localPosition();
        t.SetLocalPosition(from + (localTargetPos - from) * k);
        if (glm::distance(t.localPosition(), localTargetPos) < 1.0f) {
            // The dragged look lasts through the glide and changes back on arrival.
            SwapLooks(false);
            t.SetLocalPosition(localTargetPos);
            co_return;
        }
    }
}

void ItemDrag::ItemDone() {
    CancelInvoke("BackToStartPosition");
    // Keeps TargetDone from starting a second completion while this one is waiting to invoke
    // OnItemDone.
    itemDoneCalled = true;
    Log::Info("Item is done: " + sceneObject().name);
    // Contacts are switched off before the item moves, so gliding onto or across a target does not
    // start new work.
    SetOwnPhysics(*this, false);
    isDraggable = false;
    itemFinished = true;
    if (checkMark) checkMark->SetActive(true);
    if (goToTargetsPosition) {
        CancelInvoke("BackToStartPosition");
        GoToTargetPosition();
    } else if (backToStartPosition) {
        CancelInvoke("BackToStartPosition");
        Invoke("BackToStartPosition", 0.06f);
    }
    // DecreseTargetsToBeDone can call ItemDone again during the wait; restarting the wait keeps it
    // to one OnItemDone call.
    if (itemDoneSequence.Valid()) StopSequence(itemDoneSequence);
    itemDoneSequence = StartSequence("CItemDone", CItemDone());
}

platform::Sequence ItemDrag::CItemDone() {
    co_await platform::WaitForSeconds(waitBeforeItemDone);
    OnItemDone.Invoke();
    // Cleared after the callbacks, so a target that completes inside one of them does not re-enter
    // ItemDone through TargetDone.
    itemDoneCalled = false;
}

void ItemDrag::ItemReset() {
    Log::Info("ItemReset " + sceneObject().name + " " + platform::FormatFloat(platform::Time::time()));
    SetOwnPhysics(*this, true);
    itemFinished = false;
    isDraggable = true;
    if (progressBar) progressBar->fillAmount = 0.0f;
    platform::Transform& t = transform();
    // A glide under way is finished first, so the start recorded is where the item was going,
    // not a point half-way there.
    if (IsRunning("LerpToTargetPos")) {
        StopSequence("LerpToTargetPos");
        // The stopped glide can no longer restore the idle look itself.
        SwapLooks(false);
        t.SetLocalPosition(glideTarget_);
    }
    // The item is not sent back: the place it has now becomes the new start.
    startPos = t.localPosition();
    startParent = t.parent();
    startSiblingIndex = t.GetSiblingIndex();
    targetsDone = 0;
}

void ItemDrag::SwapLooks(bool dragged) {
    // Both looks are needed for a swap; an item with only an idle look keeps showing it while
    // dragged.
    if (!ItemIdle || !ItemDragged) return;
    ItemIdle->SetActive(!dragged);
    ItemDragged->SetActive(dragged);
}

} // namespace game
