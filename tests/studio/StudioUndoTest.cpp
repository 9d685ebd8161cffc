/*
 * Checks the undo and redo history of an opened picture. A step describes a change that has
 * already been made, so the tests usually alter the object by hand and then record it with
 * AddStep. UndoLastStep takes the newest step, puts the old state back and hands the step to the
 * redo side, and RedoLastStep reverses that. Paint and move steps exchange their stored value with
 * the object's, which lets them run in both directions repeatedly. In the construct variant the
 * history is also tied to the studio's mode.
 */
#include "StudioTest.h"

using namespace platform;
using namespace game;
using testing_support::kWhite;
using testing_support::StudioTest;

namespace {
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// The first colour is the one undo returns to, the second the one just painted. The renderer isn't
// touched here, so the caller sets its colour. The type is written game::Step because the tests
// also call Step() to run frames.
game::Step Paint(SceneObject* target, Color before, Color after) {
    game::Step s;
    s.type = game::Step::Paint;
    s.target = target;
    s.color = before;
    s.previewColor = after;
    return s;
}
// Fields other than the type and target keep their defaults, so a Move step still needs its
// position from the caller.
game::Step Of(int32_t type, SceneObject* target) {
    game::Step s;
    s.type = type;
    s.target = target;
    return s;
}
} // namespace

TEST_F(StudioTest, PaintStepsSwapTheirColourOnEveryUndoAndRedo) {
    StartStudio(0);
    OpenPicture();
    SceneObject* house = Part("AnimationHolder/House");
    auto* renderer = house->GetComponent<SpriteRenderer>();
    renderer->color = kRed;
    undo->AddStep(Paint(house, kWhite, kRed));
    renderer->color = kBlue;
    undo->AddStep(Paint(house, kRed, kBlue));
    // The colour goes blue, red, white over two undos, then red and blue again over two redos.
    // Paint steps can follow one another within a single frame, with no Step() between them.
    undo->UndoLastStep();
    EXPECT_EQ(renderer->color, kRed);
    undo->UndoLastStep();
    EXPECT_EQ(renderer->color, kWhite);
    EXPECT_EQ(Tint(Part("AnimationHolder/Window")), kWhite) << "the region's list goes with it";
    undo->RedoLastStep();
    EXPECT_EQ(renderer->color, kRed);
    EXPECT_TRUE(LogContains("Redo last step: 2 House"));
    undo->RedoLastStep();
    EXPECT_EQ(renderer->color, kBlue);
    undo->RedoLastStep();
    EXPECT_EQ(renderer->color, kBlue) << "nothing left to redo";
}

TEST_F(StudioTest, PlacementAndRemovalStepsHideAndShowTheirObject) {
    StartStudio(0);
    OpenPicture();
    SceneObject* placed = SceneObject::Create("Placed");
    placed->transform().SetLocalPosition({1.0f, 2.0f, -3.0f});
    undo->AddStep(Of(game::Step::Placement, placed));
    undo->UndoLastStep();
    EXPECT_FALSE(placed->activeSelf());
    EXPECT_TRUE(undo->doingWork) << "until the end of the frame";
    undo->UndoLastStep();
    EXPECT_EQ(undo->redoCount(), 1u) << "a second undo in the same frame is ignored";
    // The placement undo keeps doingWork set for the rest of its frame, so a frame has to pass
    // before the redo can take effect.
    Step();
    EXPECT_FALSE(undo->doingWork);
    undo->RedoLastStep();
    EXPECT_TRUE(placed->activeSelf());
    // Showing the object again keeps x and y but changes z from -3 to -6, so the depth it had
    // before isn't restored.
    EXPECT_EQ(placed->transform().localPosition(), glm::vec3(1.0f, 2.0f, -6.0f));
    Step();
    SceneObject* removed = SceneObject::Create("Removed");
    // A removal is the reverse of a placement: the object is already hidden when the step is
    // recorded, undo shows it and redo hides it again.
    removed->SetActive(false);
    undo->AddStep(Of(game::Step::Removal, removed));
    undo->UndoLastStep();
    EXPECT_TRUE(removed->activeSelf());
    EXPECT_EQ(removed->transform().localPosition().z, -6.0f);
    Step();
    undo->RedoLastStep();
    EXPECT_FALSE(removed->activeSelf());
}

TEST_F(StudioTest, MoveStepsSwapThePosition) {
    StartStudio(0);
    OpenPicture();
    SceneObject* moved = SceneObject::Create("Moved");
    moved->transform().SetLocalPosition({5.0f, 5.0f, 0.0f});
    game::Step s = Of(game::Step::Move, moved);
    // The step is given just the old position. The (5, 5) that redo returns to has to come from
    // the object itself, before undo moves it to (1, 1).
    s.position = {1.0f, 1.0f, 0.0f};
    undo->AddStep(s);
    undo->UndoLastStep();
    EXPECT_EQ(moved->transform().localPosition(), glm::vec3(1.0f, 1.0f, 0.0f));
    undo->RedoLastStep();
    EXPECT_EQ(moved->transform().localPosition(), glm::vec3(5.0f, 5.0f, 0.0f));
}

TEST_F(StudioTest, UndoPassesOverStepsOnHiddenTargets) {
    StartStudio(0);
    OpenPicture();
    SceneObject* house = Part("AnimationHolder/House");
    SceneObject* hiddenParent = SceneObject::Create("HiddenObject");
    SceneObject* hiddenPart = SceneObject::Create("HiddenPart", hiddenParent);
    hiddenPart->AddComponent<SpriteRenderer>()->color = kBlue;
    house->GetComponent<SpriteRenderer>()->color = kRed;
    undo->AddStep(Paint(house, kWhite, kRed));
    undo->AddStep(Paint(hiddenPart, kWhite, kBlue));
    // Only the parent is switched off, so a target counts as hidden through its ancestors too,
    // even though its own active flag is still set.
    hiddenParent->SetActive(false);
    undo->UndoLastStep();
    EXPECT_EQ(Tint(house), kWhite) << "the hidden part's step is passed over in the same call";
    EXPECT_EQ(hiddenPart->GetComponent<SpriteRenderer>()->color, kBlue);
    EXPECT_EQ(undo->undoCount(), 0u);
    // The skipped step isn't lost: both steps move to the redo side, though just the house's was
    // applied.
    EXPECT_EQ(undo->redoCount(), 2u);
}

TEST_F(StudioTest, ANewActionLeavesTheUndoneOneRedoable) {
    StartStudio(0);
    OpenPicture();
    SceneObject* house = Part("AnimationHolder/House");
    SceneObject* roof = Part("AnimationHolder/Roof");
    house->GetComponent<SpriteRenderer>()->color = kRed;
    undo->AddStep(Paint(house, kWhite, kRed));
    undo->UndoLastStep();
    roof->GetComponent<SpriteRenderer>()->color = kBlue;
    // Adding a step doesn't clear the redo side. After the redo the history reads roof, then
    // house, so the house is undone next although it was painted first.
    undo->AddStep(Paint(roof, kWhite, kBlue));
    undo->RedoLastStep();
    EXPECT_EQ(Tint(house), kRed);
    ASSERT_EQ(undo->undoCount(), 2u);
    EXPECT_EQ(undo->PeekUndo()->target.Get(), house) << "on top of the new action";
    auto preview = undo->GetPreviewSteps();
    ASSERT_EQ(preview.size(), 2u);
    EXPECT_EQ(preview[0].target.Get(), roof) << "oldest first";
}

TEST_F(StudioTest, ConstructVariantSwitchesToTheModeOfTheUndoneStep) {
    StartStudio(1);
    OpenPicture();
    ASSERT_EQ(studio->mode, SceneMode::Move) << "the construct variant opens on its objects";
    studio->SwitchToDrawMode();
    // A mode switch takes time, so the mode is checked after a wait, here and after the undo
    // below.
    StepSeconds(2.5f);
    ASSERT_EQ(studio->mode, SceneMode::Draw);
    SceneObject* placed = SceneObject::Create("Placed");
    undo->AddStep(Of(game::Step::Placement, placed));
    undo->UndoLastStep();
    EXPECT_FALSE(placed->activeSelf()) << "the step itself is applied at once";
    EXPECT_TRUE(LogContains("InterfaceModeSwitch Draw Move"));
    StepSeconds(2.5f);
    ASSERT_EQ(studio->mode, SceneMode::Move);
    // In this variant scene 1 opens episode 4, so that picture also needs a House at this path.
    SceneObject* house = Part("AnimationHolder/House");
    house->GetComponent<SpriteRenderer>()->color = kRed;
    undo->AddStep(Paint(house, kWhite, kRed));
    undo->UndoLastStep();
    EXPECT_EQ(Tint(house), kWhite);
    EXPECT_TRUE(LogContains("InterfaceModeSwitch Move Draw"));
}

TEST_F(StudioTest, CleanForgetsOnlyTheCurrentModesHistoryInTheConstructVariant) {
    StartStudio(1);
    OpenPicture();
    ASSERT_EQ(studio->mode, SceneMode::Move) << "the construct variant opens on its objects";
    studio->SwitchToDrawMode();
    StepSeconds(2.5f);
    ASSERT_EQ(studio->mode, SceneMode::Draw);
    SceneObject* placed = SceneObject::Create("Placed");
    SceneObject* house = Part("AnimationHolder/House");
    undo->AddStep(Of(game::Step::Placement, placed));
    undo->AddStep(Paint(house, kWhite, kRed));
    undo->AddStep(Paint(house, kRed, kBlue));
    // Cleaning in Draw mode drops the two paint steps and keeps the placement, which belongs to
    // Move mode.
    studio->Clean();
    ASSERT_EQ(undo->undoCount(), 1u);
    EXPECT_EQ(undo->PeekUndo()->type, game::Step::Placement);
    // Changing the variant without reloading works because Clean goes by its value at the time of
    // the call. TearDown sets it back to 2.
    GameController::gameMode = 0;
    studio->Clean();
    EXPECT_EQ(undo->undoCount(), 0u) << "other variants forget everything";
}

TEST_F(StudioTest, HistoryIsUnboundedAndLeavingThePictureEmptiesIt) {
    StartStudio(0);
    OpenPicture();
    SceneObject* house = Part("AnimationHolder/House");
    // Capture is off while the steps are added, so these 5000 calls leave nothing in the captured
    // log.
    Log::SetCapture(false);
    for (int i = 0; i < 5000; ++i)
        undo->AddStep(Paint(house, kWhite, kRed));
    Log::SetCapture(true);
    EXPECT_EQ(undo->undoCount(), 5000u);
    for (int i = 0; i < 5000; ++i)
        undo->UndoLastStep();
    EXPECT_EQ(undo->redoCount(), 5000u);
    studio->UnloadEpisode();
    EXPECT_EQ(undo->undoCount() + undo->redoCount(), 0u);
    // The count goes to -1 with no picture open, which differs from the 0 of a newly opened
    // puzzle.
    EXPECT_EQ(studio->puzzleHits, -1);
}
