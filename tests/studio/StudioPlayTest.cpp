// Objects and the puzzle, played with the pointer.
#include "StudioTest.h"

#include "platform/ui/Button.h"

#include "studio/DynamicContentSize.h"
#include "studio/ObjectPanelEntry.h"

using namespace platform;
using namespace game;
using testing_support::kWhite;
using testing_support::StudioTest;

namespace {
// Returns null past the last entry or without a content object, so a loop can use it as its end
// condition.
SceneObject* Entry(SceneController* studio, int i) {
    SceneObject* content = SceneController::PanelContent(studio->objectsPanel.Get());
    return content && content->childCount() > i ? content->GetChild(i) : nullptr;
}
// Corners 0 and 2 lie opposite each other, so their mean is the centre wherever the pivot is. The
// result is in screen pixels, as Press and MoveTo take it.
glm::vec2 ScreenCentre(SceneObject* ui) {
    glm::vec3 c[4];
    UiRect::Of(ui)->GetWorldCorners(c);
    return glm::vec2(Camera::main()->WorldToScreenPoint((c[0] + c[2]) * 0.5f));
}
} // namespace

TEST_F(StudioTest, APieceDroppedNearItsPlaceSnapsAndTheLastOneSolvesThePuzzle) {
    // Variant 2 opens the picture in Puzzle mode; with variant 0 it opens for drawing.
    StartStudio(2);
    OpenPicture();
    ASSERT_EQ(studio->mode, SceneMode::Puzzle);
    ASSERT_TRUE(studio->gameEnabledNow());
    ASSERT_EQ(studio->puzzlePieces, 2);
    EXPECT_EQ(studio->puzzleHits, 0);
    SceneObject* door = Part("PuzzlePieces/Door");
    SceneObject* chimney = Part("PuzzlePieces/Chimney");
    EXPECT_FALSE(door->GetChild(0)->activeSelf()) << "the body waits for its copy";
    EXPECT_TRUE(door->FindChild("Slot")->activeSelf()) << "the place shows as an outline";
    // Entries run from the right end: the last piece first.
    SceneObject* doorEntry = nullptr;
    // Entries are matched by their target, so the test doesn't depend on their order in the row.
    SceneObject* chimneyEntry = nullptr;
    for (int i = 0; Entry(studio, i); ++i) {
        SceneObject* e = Entry(studio, i);
        if (e->GetComponent<ObjectPanelEntry>()->target == door) doorEntry = e;
        if (e->GetComponent<ObjectPanelEntry>()->target == chimney) chimneyEntry = e;
    }
    ASSERT_TRUE(doorEntry && chimneyEntry);
    // The placed entry is destroyed later, which would leave the plain pointer dangling; the Ref
    // turns empty and can be tested.
    Ref<SceneObject> chimneyEntryRef = chimneyEntry;
    // A wrong drop first: the copy stays where it was left.
    Press(ScreenCentre(chimneyEntry));
    // Pressing an entry creates a copy to drag and selects it. The piece in the picture stays
    // where it is and marks the place to reach.
    SceneObject* copy = studio->selectedGameObject.Get();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->FindChild("Body/Picture/TutorialPointer")->activeSelf());
    EXPECT_EQ(Tint(copy->FindChild("Body/Picture")), kWhite);
    const glm::vec3 far = chimney->transform().position() + glm::vec3(3.0f, -1.5f, 0.0f);
    MoveTo(ScreenOf(far), 5);
    Release();
    EXPECT_EQ(studio->puzzleHits, 0);
    EXPECT_EQ(studio->mode, SceneMode::Puzzle) << "no victory while a piece is missing";
    // The tolerance covers the way from world to screen pixels and back.
    EXPECT_NEAR(copy->transform().position().x, far.x, 0.02f);
    EXPECT_EQ(studio->selectedGameObject.Get(), copy) << "the copy stays selected";
    // Picked up again and put in its place.
    Press(ScreenOf(far));
    // Off by 0.1 on both axes, about 0.14 in all, which still counts as near; the earlier drop was
    // 3 units to the side.
    MoveTo(ScreenOf(chimney->transform().position() + glm::vec3(0.1f, 0.1f, 0.0f)), 5);
    Release();
    EXPECT_EQ(studio->puzzleHits, 1);
    EXPECT_TRUE(chimney->GetChild(0)->activeSelf());
    EXPECT_FALSE(chimney->FindChild("Slot")->activeSelf());
    EXPECT_TRUE(LogContains("Puzzle piece placed: Chimney (1 of 2)"));
    // Destruction takes effect at the end of the frame, so the entry is still there until one has
    // passed.
    Step();
    EXPECT_FALSE(chimneyEntryRef) << "a placed piece leaves the panel";
    Press(ScreenCentre(doorEntry));
    MoveTo(ScreenOf(door->transform().position()), 5);
    Release();
    EXPECT_TRUE(LogContains("Puzzle solved!"));
    EXPECT_EQ(studio->mode, SceneMode::Draw);
    // -1 means that no puzzle is set up, while 0 is a puzzle with nothing placed yet.
    EXPECT_EQ(studio->puzzleHits, -1);
    StepSeconds(2.5f);
    EXPECT_TRUE(studio->colorsPanel->activeSelf());
    EXPECT_TRUE(studio->gameEnabledNow());
    // The placed pieces are coloured like any region.
    TapPart("PuzzlePieces/Door/Body/Picture");
    EXPECT_NE(Tint(door->FindChild("Body/Picture")), kWhite);
}

TEST_F(StudioTest, ThePieceRowOpensAgainAfterEachDropWhilePiecesRemain) {
    StartStudio(2);
    OpenPicture();
    ASSERT_TRUE(studio->gameEnabledNow());
    ASSERT_TRUE(studio->objectsPanelOpen);
    SceneObject* chimney = Part("PuzzlePieces/Chimney");
    SceneObject* door = Part("PuzzlePieces/Door");
    auto entryOf = [&](SceneObject* piece) -> SceneObject* {
        for (int i = 0; Entry(studio, i); ++i)
            if (Entry(studio, i)->GetComponent<ObjectPanelEntry>()->target == piece) return Entry(studio, i);
        return nullptr;
    };
    struct Drop {
        SceneObject* piece;
        glm::vec3 offset; // from the piece's place
        bool placed;
        bool rowOpenAfter; // pieces remain: the row is back for the next one
    };
    const glm::vec3 wrong(3.0f, -1.5f, 0.0f), right(0.1f, 0.1f, 0.0f);
    for (const Drop& d : {Drop{chimney, wrong, false, true}, Drop{chimney, right, true, true},
                          Drop{door, right, true, false}}) {
        SCOPED_TRACE(d.piece->name + (d.placed ? " in its place" : " beside it"));
        // A new piece comes from its entry; the copy left beside its place is picked up again.
        SceneObject* entry = entryOf(d.piece);
        SceneObject* copy = studio->selectedGameObject.Get();
        Press(copy ? ScreenOf(copy->transform().position()) : ScreenCentre(entry));
        MoveTo(ScreenOf(d.piece->transform().position() + d.offset), 5);
        EXPECT_FALSE(studio->objectsPanelOpen) << "the row makes way for the drag";
        Release();
        EXPECT_EQ(d.piece->GetChild(0)->activeSelf(), d.placed);
        if (d.rowOpenAfter) {
            EXPECT_TRUE(studio->objectsPanelOpen) << "the row opens again on the drop";
        } else {
            EXPECT_TRUE(LogContains("Puzzle solved!"));
        }
        StepSeconds(0.6f);
    }
}

TEST_F(StudioTest, LeavingAnUnsolvedPuzzleForTheColoursShowsEveryPieceInPlace) {
    StartStudio(2);
    OpenPicture();
    ASSERT_EQ(studio->mode, SceneMode::Puzzle);
    SceneObject* door = Part("PuzzlePieces/Door");
    SceneObject* chimney = Part("PuzzlePieces/Chimney");
    // A copy of the door lies loose in the picture when the child goes for the colours.
    SceneObject* doorEntry = nullptr;
    for (int i = 0; Entry(studio, i); ++i)
        if (Entry(studio, i)->GetComponent<ObjectPanelEntry>()->target == door) doorEntry = Entry(studio, i);
    ASSERT_TRUE(doorEntry);
    Press(ScreenCentre(doorEntry));
    MoveTo(ScreenOf(door->transform().position() + glm::vec3(3.0f, 1.0f, 0.0f)), 5);
    Release();
    Ref<SceneObject> copy = studio->selectedGameObject;
    ASSERT_TRUE(copy);
    // The menu button, then the colours tool of the puzzle's group.
    SceneObject* menu =
        SceneObject::FindPath("Canvas/Menus/MainMenu/ButtonsHolder/AnimationHolder/MenuButton");
    menu->GetComponent<Button>()->Click();
    StepSeconds(0.5f);
    SceneObject* colours = SceneObject::FindPath("Canvas/Menus/MainMenu/ButtonsHolder/AnimationHolder/"
                                                 "ToolGroups/PuzzleButtonGroup/Holder/ButtonColours");
    ASSERT_TRUE(colours && colours->activeInHierarchy());
    colours->GetComponent<Button>()->Click();
    StepSeconds(2.5f);
    ASSERT_EQ(studio->mode, SceneMode::Draw);
    EXPECT_FALSE(LogContains("Puzzle solved!")) << "left, not solved";
    for (SceneObject* piece : {door, chimney}) {
        SCOPED_TRACE(piece->name);
        EXPECT_TRUE(piece->GetChild(0)->activeSelf()) << "its picture shows in its place";
        EXPECT_FALSE(piece->FindChild("Slot")->activeSelf()) << "no dashed outline is left";
    }
    EXPECT_FALSE(copy) << "the loose copy is gone";
    // Both can be coloured.
    ASSERT_TRUE(studio->gameEnabledNow());
    TapPart("PuzzlePieces/Door/Body/Picture");
    EXPECT_NE(Tint(door->FindChild("Body/Picture")), kWhite);
}

TEST_F(StudioTest, AReleaseBeforeThePuzzleTakesTouchesSolvesNothing) {
    StartStudio(2);
    studio->SelectScene(1);
    Step();
    studio->SelectEpisode(1);
    Step(3);
    EXPECT_EQ(studio->puzzleHits, -1);
    // Called directly, as a release would do, once before the set-up with hits at -1 and once
    // after it with hits at 0 while touches are still off. Neither may count as solved.
    studio->ProcessDeselection();
    StepSeconds(0.4f);
    EXPECT_EQ(studio->puzzleHits, 0) << "set up";
    EXPECT_FALSE(studio->gameEnabledNow()) << "still switching in";
    studio->ProcessDeselection();
    EXPECT_FALSE(LogContains("Puzzle solved!"));
    studio->Victory();
    EXPECT_TRUE(LogContains("Puzzle solved!")) << "Victory itself asks only for Puzzle mode";
    Log::ClearCapture();
    // The first call has already left Puzzle mode, so the second finds nothing to do.
    studio->Victory();
    EXPECT_FALSE(LogContains("Puzzle solved!")) << "outside Puzzle mode it changes nothing";
}

TEST_F(StudioTest, ObjectsAreDroppedInThePictureOrThrownBackOnThePanel) {
    StartStudio(0);
    OpenPicture();
    studio->SwitchToConstructMode();
    StepSeconds(2.5f);
    // The construct switch ends in Move mode, where objects can be dragged.
    ASSERT_EQ(studio->mode, SceneMode::Move);
    studio->LoadObjects();
    Step(2);
    ASSERT_EQ(studio->constructObjectPointers.size(), 2u);
    SceneObject* entry = Entry(studio, 0);
    ASSERT_TRUE(entry);
    // Dropped back on the panel: gone, nothing recorded.
    Press(ScreenCentre(entry));
    ASSERT_TRUE(studio->selectedGameObject);
    EXPECT_TRUE(studio->isSpawn);
    // 30 pixels sideways keeps the pointer on the row, so the release counts as a drop on the
    // panel and the new object is discarded.
    MoveTo(ScreenCentre(entry) + glm::vec2(30.0f, 0.0f));
    Release();
    EXPECT_EQ(undo->undoCount(), 0u);
    EXPECT_FALSE(studio->isSpawn);
    // Dropped in the picture: it stays and the placement is recorded.
    Press(ScreenCentre(entry));
    SceneObject* star = studio->selectedGameObject.Get();
    ASSERT_TRUE(star);
    EXPECT_FLOAT_EQ(star->transform().position().z, -6.6f);
    MoveTo(ScreenOf({1.0f, 0.5f, 0.0f}), 5);
    EXPECT_FALSE(studio->objectsPanelOpen) << "dragged above the panel, which closes";
    Release();
    ASSERT_EQ(undo->undoCount(), 1u);
    EXPECT_EQ(undo->PeekUndo()->type, game::Step::Placement);
    EXPECT_EQ(studio->buildModeSelected(), star) << "the control buttons still act on it";
    // Scaling, mirroring and depth.
    for (int i = 0; i < 15; ++i)
        studio->ObjCtrl_ScaleUp();
    EXPECT_NEAR(star->GetChild(0)->transform().localScale().x, 2.0f, 1e-4f);
    EXPECT_GE(star->GetChild(0)->transform().localScale().x, 2.0f)
        << "single-precision sums stop just above 2";
    studio->ObjCtrl_Flip();
    EXPECT_LT(star->GetChild(0)->transform().localScale().x, -1.99f);
    EXPECT_GT(star->GetChild(1)->transform().localScale().x, 0.0f) << "the front holder is not mirrored";
    // Shrinking keeps the sign: the mirrored body goes from -2 to -0.5, so the limits of 0.5 and 2
    // apply to the size and not to the signed value. The 15 and 20 calls are more than it takes to
    // reach them.
    for (int i = 0; i < 20; ++i)
        studio->ObjCtrl_ScaleDown();
    EXPECT_NEAR(star->GetChild(0)->transform().localScale().x, -0.5f, 1e-4f);
    studio->ObjCtrl_BringToFront();
    EXPECT_FLOAT_EQ(star->transform().localPosition().z, -6.6f) << "-6.6 is not above -4";
    // Each move adds 1 to the depth: -6.6 becomes -5.6, and the second call changes nothing
    // because that is already the rear limit.
    studio->ObjCtrl_MoveToBack();
    studio->ObjCtrl_MoveToBack();
    EXPECT_FLOAT_EQ(star->transform().localPosition().z, -5.6f) << "then no further";
    // Undo hides it, redo brings it back at depth -6.
    Step();
    undo->UndoLastStep();
    EXPECT_FALSE(star->activeSelf());
    Step();
    undo->RedoLastStep();
    EXPECT_TRUE(star->activeSelf());
    // Redo sets a depth of its own and does not restore the -5.6 the object had before the undo.
    EXPECT_FLOAT_EQ(star->transform().localPosition().z, -6.0f);
    // A mode switch leaves the control buttons with nothing to act on.
    studio->SwitchToDrawMode();
    StepSeconds(2.5f);
    EXPECT_EQ(studio->buildModeSelected(), nullptr);
}

TEST_F(StudioTest, ADraggedObjectStopsBelowTheTopButtons) {
    StartStudio(0);
    OpenPicture();
    studio->SwitchToConstructMode();
    StepSeconds(2.5f);
    studio->LoadObjects();
    Step(2);
    Press(ScreenCentre(Entry(studio, 0)));
    SceneObject* star = studio->selectedGameObject.Get();
    ASSERT_TRUE(star);
    // Aims above the permitted height, so only y is held back.
    MoveTo(ScreenOf({-2.0f, 4.9f, 0.0f}), 5);
    // The limit is half a unit below the blocker, and TopLimit gives how far the object reaches
    // above its own origin. With a blocker at 4.5 and a reach of 1, the line is at 4 and the
    // object stops at 3.
    const float top = studio->interactionBlocker->transform().position().y - 0.5f;
    const float limit = star->FindChild("Front/Limits/TopLimit")->transform().localPosition().y;
    EXPECT_NEAR(star->transform().position().y + limit, top, 1e-4f);
    EXPECT_NEAR(star->transform().position().x, -2.0f, 0.02f) << "x follows freely";
    Release();
}

TEST_F(StudioTest, AListChangedWhileItsRowIsClosedIsLaidOutWhenItOpens) {
    StartStudio(2);
    OpenPicture();
    SceneObject* content = SceneController::PanelContent(studio->objectsPanel.Get());
    ASSERT_EQ(content->childCount(), 2);
    // The row is open after the puzzle's set-up, so this first toggle closes it and the later one
    // opens it.
    studio->ObjectsPanelToggle(nullptr);
    StepSeconds(0.5f);
    ASSERT_FALSE(content->activeInHierarchy()) << "a closed row switches its entries off";
    SceneObject::Destroy(content->GetChild(0));
    // Asked for while the row is inactive and the destroyed entry has not yet left, so the right
    // layout can only come about once the row opens again.
    content->GetComponent<DynamicContentSize>()->SetSizeAndChildern();
    Step();
    studio->ObjectsPanelToggle(nullptr);
    Step(2);
    ASSERT_EQ(content->childCount(), 1);
    // A single entry sits at x = 0; a position kept from the two-entry row would show that the
    // layout was not redone.
    EXPECT_NEAR(content->GetChild(0)->transform().localPosition().x, 0.0f, 1e-3f)
        << "the one entry left is centred";
}
