#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "studio/Step.h"

#include <vector>

namespace game {

class SceneController;

// The history of the child's actions in a picture: a stack of steps that can be undone and one of
// steps that can be redone. Unbounded; pushing, undoing and redoing cost the same however long the
// history is (the stacks grow by doubling, so a long session allocates only now and then).
class UndoController : public platform::Component {
public:
    // True while an undo, redo or clear runs; further requests are ignored meanwhile.
    bool doingWork = false;

    void AddStep(Step step);
    void UndoLastStep();
    void RedoLastStep();
    // Construct variant: forgets the current mode's history only; otherwise all of it.
    void ClearSteps();
    void ExitClean();
    // The paint steps that can be undone, oldest first (the stacks are not changed).
    std::vector<Step> GetPreviewSteps() const;

    size_t undoCount() const { return steps.size(); }
    size_t redoCount() const { return redoSteps.size(); }
    const Step* PeekUndo() const { return steps.empty() ? nullptr : &steps.back(); }
    const Step* PeekRedo() const { return redoSteps.empty() ? nullptr : &redoSteps.back(); }

    void OnCreate() override;

private:
    enum class Direction { Undo, Redo };
    void Apply(Step& step, Direction direction);
    platform::Sequence PlacementSort();
    void Show(Step& step, bool visible);

    std::vector<Step> steps;     // top = back
    std::vector<Step> redoSteps; // top = back
    platform::Ref<SceneController> sceneController;
};

} // namespace game
