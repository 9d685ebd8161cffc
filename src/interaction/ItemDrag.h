#pragma once

#include "platform/CallbackList.h"
#include "platform/Component.h"
#include "platform/Sequence.h"
#include "platform/ui/PointerEvents.h"

#include <glm/glm.hpp>
#include <vector>

namespace platform {
class Collider;
class Image;
class Transform;
} // namespace platform

namespace game {

class TargetConditionBase;

// An interface item the child picks up, drags (smoothed, axis-locked, inside four limits) and
// works onto its targets: touching, staying on or rubbing each target's 2D collider, as the
// target's condition says. When enough targets are done the item locks, shows its check mark,
// glides home or onto the target and, after `waitBeforeItemDone`, invokes OnItemDone.
// The item's object carries a 2D collider and a rigid body; its contacts with the targets'
// colliders (one of each pair a trigger) drive the work.
class ItemDrag : public platform::Component,
                 public platform::BeginDragHandler,
                 public platform::DragHandler,
                 public platform::EndDragHandler {
public:
    bool isDraggable = true;
    platform::Ref<platform::SceneObject> ItemIdle;
    platform::Ref<platform::SceneObject> ItemDragged;
    platform::Ref<platform::Image> progressBar;
    platform::Ref<platform::SceneObject> checkMark;
    int targetsToBeDone = 0;
    std::vector<platform::Ref<platform::Collider>> targets;
    platform::Ref<platform::Transform> topLimitTransform, botLimitTransform, leftLimitTransform,
        rightLimitTransform;
    bool lepring = false;
    float lerpingSpeed = 0.0f;
    bool goToTargetsPosition = false;
    bool backToStartPosition = false;
    bool reparentWhenDragging = false;
    bool lockHorizontalMovement = false;
    bool lockVerticalMovement = false;
    float waitBeforeItemDone = 0.0f;
    platform::CallbackList<> OnItemDone;
    platform::CallbackList<> beginDragEvent;
    platform::CallbackList<> endDragEvent;

    // Lifecycle and pointer events.
    void OnStart() override;
    void OnBeginDrag(platform::PointerEventData& e) override;
    void OnDrag(platform::PointerEventData& e) override;
    void OnEndDrag(platform::PointerEventData& e) override;
    void OnContactBegin(platform::Collider& other) override;
    void OnContactEnd(platform::Collider& other) override;

    // Placement and the item-done sequence.
    void Initialize();
    void CallEndDrag();
    void ItemDone();
    void BackToStartPosition();
    void GoToTargetPosition();
    platform::Sequence LerpToTargetPos(glm::vec3 localTargetPos);
    void ClampToBorders();
    void ItemReset();

    // Work on targets.
    bool TargetHit(platform::Collider* other);
    void TargetDone();
    void DisconnectFromTarget();
    void DisableAllIndicators();
    void FillProgressBarByAmmount(TargetConditionBase* target);
    platform::Sequence FillProgressBarUpToAmmount(float ammount);
    platform::Sequence CTriggerStay(platform::Ref<TargetConditionBase> target);
    platform::Sequence CRub(platform::Ref<TargetConditionBase> target);
    int GetCurrentTargetIndex() const { return currentTargetIndex; }
    TargetConditionBase* GetCurrentTarget();
    void DecreseTargetsToBeDone();
    void ResetTargets();

    // Read-only views of the run-time state, for levels and tests.
    bool itemFinishedState() const { return itemFinished; }
    bool isDraggingState() const { return isDragging; }
    bool onTargetPlaceState() const { return onTargetPlace; }
    int targetsDoneCount() const { return targetsDone; }
    const glm::vec3& startPosition() const { return startPos; }
    TargetConditionBase* currentTargetCondition() const;

private:
    static constexpr glm::vec3 kUnrecorded{2000.0f, 2000.0f, 2000.0f};

    void ShowIndicator(platform::SceneObject& target, bool show);
    void SwapLooks(bool dragged);
    void StartWork(platform::Sequence sequence);
    void LeaveCurrentTarget();
    bool IsCurrentTarget(const platform::Collider& other) const;
    platform::Sequence CItemDone();

    platform::Ref<platform::Transform> startParent;
    glm::vec3 startPos = kUnrecorded;
    glm::vec3 targetMovePosition{0.0f};
    bool onTargetPlace = false;
    bool itemDoneCalled = false;
    bool itemFinished = false;
    bool isDragging = false;
    int startSiblingIndex = 0;
    glm::vec3 lastFramePointerPos{0.0f}, currentPointerPos{0.0f};
    platform::Ref<TargetConditionBase> currentTarget;
    int currentTargetIndex = 0;
    int targetsDone = 0;
    platform::SequenceHandle workSequence;
    platform::SequenceHandle itemDoneSequence;
    float periodOfTime = 0.0f, ammount = 0.0f;
    platform::PointerEventData* currentEventData = nullptr;
    glm::vec3 glideTarget_{0.0f}; // where the running LerpToTargetPos goes
};

} // namespace game
