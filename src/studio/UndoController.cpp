#include "studio/UndoController.h"

#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "shell/GameController.h"
#include "studio/RegionPaint.h"
#include "studio/SceneController.h"

#include <algorithm>

namespace game {

using namespace platform;

REGISTER_TYPE(UndoController) {
    type.Base<Component>()
        .Method("UndoLastStep", &UndoController::UndoLastStep)
        .Method("RedoLastStep", &UndoController::RedoLastStep)
        .Method("ClearSteps", &UndoController::ClearSteps)
        .Method("ExitClean", &UndoController::ExitClean);
}

namespace {
// Room for a long session before the first growth of either stack.
constexpr size_t kReservedSteps = 1024;
} // namespace

void UndoController::OnCreate() {
    sceneController = GetComponent<SceneController>();
    steps.reserve(kReservedSteps);
    redoSteps.reserve(kReservedSteps);
}

// The step is logged before it is moved onto the stack, because its contents must not be read
// afterwards.
void UndoController::AddStep(Step step) {
    SceneObject* target = step.target.Get();
    Log::Info("Add step: " + std::to_string(step.type) + " " + (target ? target->name : std::string("null")) +
              " color: " + FormatColor(step.color));
    steps.push_back(std::move(step));
}

void UndoController::UndoLastStep() {
    // Passed-over steps (targets inside hidden objects) are undone in the same call: a loop, so
    // a long run of them cannot exhaust the stack.
    while (!doingWork && !steps.empty()) {
        // Apply clears this at once for a move or a paint, so the loop may go on. After a
        // placement or removal it stays set until the frame ends, which stops the loop even though
        // undoing a placement has just hidden its target.
        doingWork = true;
        Step p = std::move(steps.back());
        steps.pop_back();
        Apply(p, Direction::Undo);
        SceneObject* target = p.target.Get();
        // Read after Apply, which may have changed the visibility. An inactive target means the
        // child saw nothing happen, so the next step is tried as well.
        const bool active = target && target->activeInHierarchy();
        redoSteps.push_back(std::move(p));
        if (active) break;
    }
}

void UndoController::RedoLastStep() {
    while (!doingWork && !redoSteps.empty()) {
        doingWork = true;
        Step p = std::move(redoSteps.back());
        redoSteps.pop_back();
        SceneObject* target = p.target.Get();
        Log::Info("Redo last step: " + std::to_string(p.type) + " " +
                  (target ? target->name : std::string("null")));
        Apply(p, Direction::Redo);
        const bool active = target && target->activeInHierarchy();
        steps.push_back(std::move(p));
        if (active) break;
    }
}

// Hides or shows the target instead of destroying or creating it, so the step's reference stays
// usable in both directions.
void UndoController::Show(Step& step, bool visible) {
    SceneController* studio = sceneController.Get();
    if (GameController::gameMode == 1 && studio && studio->mode == SceneMode::Draw)
        studio->SwitchToConstructMode();
    if (SceneObject* target = step.target.Get()) {
        target->SetActive(visible);
        if (visible) {
            // A shown object keeps its x and y but returns at depth -6: (2, 1, -3) becomes (2, 1,
            // -6).
            glm::vec3 p = target->transform().localPosition();
            target->transform().SetLocalPosition({p.x, p.y, -6.0f});
        }
    }
    // Started even when the target is gone, since this sequence is what releases doingWork.
    StartSequence("PlacementSort", PlacementSort());
}

void UndoController::Apply(Step& step, Direction direction) {
    SceneObject* target = step.target.Get();
    switch (step.type) {
    case Step::Placement:
        Show(step, direction == Direction::Redo);
        return;
    case Step::Removal:
        Show(step, direction == Direction::Undo);
        return;
    case Step::Move:
        if (target) {
            glm::vec3 current = target->transform().localPosition();
            target->transform().SetLocalPosition(step.position);
            step.position = current;
        }
        doingWork = false;
        return;
    case Step::Paint: {
        SceneController* studio = sceneController.Get();
        if (target && target->activeInHierarchy()) {
            if (GameController::gameMode == 1 && studio &&
                (studio->mode == SceneMode::Move || studio->mode == SceneMode::Construct))
                studio->SwitchToDrawMode();
            SwapPaint(step);
        }
        doingWork = false;
        return;
    }
    default:
        Log::Warning("UndoController: a step of unknown type " + std::to_string(step.type) +
                     " is passed over");
        doingWork = false;
        return;
    }
}

Sequence UndoController::PlacementSort() {
    // Placed objects keep the depths the child gave them: no re-numbering.
    co_await WaitForEndOfFrame();
    doingWork = false;
}

void UndoController::ClearSteps() {
    doingWork = true;
    SceneController* studio = sceneController.Get();
    if (GameController::gameMode == 1 && studio) {
        const bool drawing = studio->mode == SceneMode::Draw;
        // Matches paint steps while drawing and all other steps otherwise. In Draw mode a Paint
        // gives true == true and is erased, while a Move gives false == true and stays.
        auto forget = [drawing](const Step& s) { return (s.type == Step::Paint) == drawing; };
        std::erase_if(steps, forget);
        std::erase_if(redoSteps, forget);
    } else {
        steps.clear();
        redoSteps.clear();
    }
    doingWork = false;
}

// Empties both stacks whatever the mode, unlike ClearSteps, which may keep the other tool's steps.
void UndoController::ExitClean() {
    steps.clear();
    redoSteps.clear();
}

std::vector<Step> UndoController::GetPreviewSteps() const {
    std::vector<Step> out;
    for (const Step& s : steps)
        if (s.type == Step::Paint) out.push_back(s);
    return out;
}

} // namespace game
