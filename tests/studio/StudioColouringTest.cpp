/*
 * Drives the colouring side of the studio: rebuilding the row of colours, tapping regions of an
 * open picture, and the undo steps those taps leave. The tapping tests keep the default colour or
 * pick one by palette index, tap a part by its path and compare its tint. Log lines stand in for
 * steps with no state to read, so the capture is cleared before checks that an earlier line would
 * satisfy.
 */
#include "StudioTest.h"

#include "studio/ColorizeDefault.h"
#include "studio/ComplexDrawable.h"

using namespace platform;
using namespace game;
using testing_support::kWhite;
using testing_support::StudioTest;

namespace {
// Red is the palette's default and blue is what SetColor(1) picks. Both are built as byte / 255,
// so they can be compared exactly with a tint.
const Color kRed{232 / 255.0f, 65 / 255.0f, 60 / 255.0f, 1.0f};
const Color kBlue{90 / 255.0f, 160 / 255.0f, 232 / 255.0f, 1.0f};
} // namespace

TEST_F(StudioTest, TheColoursPanelIsRebuiltOverSixFrames) {
    StartStudio(0);
    OpenPicture();
    SceneObject* content = SceneController::PanelContent(studio->colorsPanel.Get());
    ASSERT_EQ(content->childCount(), 4);
    // A colour other than the default, so that the change back to red shows when the refresh makes
    // its selection.
    studio->currentColor = kBlue;
    Log::ClearCapture();
    studio->RefreshDrawingColors();
    int frames = 0;
    // The log line marks the end of the refresh; the limit of 20 frames turns a refresh that never
    // ends into a failed count instead of a hang.
    while (!LogContains("Osvezene boje") && frames < 20) {
        Step();
        ++frames;
        if (frames == 1) {
            EXPECT_EQ(content->childCount(), 0) << "the old entries are gone at the end of the first frame";
        }
        // The old choice must outlive its entry: from frame 1 the row is empty, yet the current
        // colour holds through frame 4.
        if (frames < 5) {
            EXPECT_EQ(studio->currentColor, kBlue);
        }
    }
    EXPECT_EQ(frames, 5) << "find, destroy, create, lay out, settle, then select";
    EXPECT_EQ(content->childCount(), 4);
    EXPECT_EQ(studio->currentColor, kRed) << "the palette's default";
    EXPECT_EQ(UiRect::Of(content->GetChild(0))->anchoredPosition().y, 20.0f)
        << "the chosen entry stands out of the row";
    // A second refresh ends a running one: one "Osvezene boje" per finished refresh.
    Log::ClearCapture();
    studio->RefreshDrawingColors();
    // Two frames in, the first refresh has destroyed the entries but is short of the five frames
    // it needs, so the second call lands in the middle of it. Were both to finish, there would be
    // two log lines.
    Step(2);
    studio->RefreshDrawingColors();
    Step(10);
    EXPECT_EQ(LogCount("Osvezene boje"), 1);
    EXPECT_EQ(content->childCount(), 4);
}

TEST_F(StudioTest, ColourEntriesShowTheirColourInEightBitChannels) {
    StartStudio(0);
    // Channels are cut down to whole bytes: 0.5 * 255 = 127.5 becomes 127, and the shown value is
    // 127 / 255. The alpha of 0.3 is not carried over; the entry shows opaque.
    studio->palette = {Color{0.5f, 0.5f, 0.5f, 0.3f}};
    studio->RefreshDrawingColors();
    // Three frames are enough for the entries to exist; the rest of the refresh is not needed
    // here.
    Step(3);
    SceneObject* content = SceneController::PanelContent(studio->colorsPanel.Get());
    ASSERT_EQ(content->childCount(), 1);
    Color shown = content->GetChild(0)->FindChild("Color")->GetComponent<Image>()->color;
    EXPECT_EQ(shown, (Color{127 / 255.0f, 127 / 255.0f, 127 / 255.0f, 1.0f}));
}

TEST_F(StudioTest, TheFirstTapWithTheDefaultColourOpensThePanelAndPaints) {
    StartStudio(0);
    OpenPicture();
    // Closed by hand, so that finding it open later can only be the tap's doing.
    studio->colorsPanelOpen = false;
    ASSERT_TRUE(studio->firstClickNow());
    TapPart("AnimationHolder/House");
    EXPECT_TRUE(LogContains("Jel prvi klik? True"));
    EXPECT_TRUE(studio->colorsPanelOpen);
    EXPECT_FALSE(studio->firstClickNow());
    EXPECT_EQ(Tint(Part("AnimationHolder/House")), kRed);
    EXPECT_EQ(Tint(Part("AnimationHolder/Window")), kRed) << "listed by the house's ComplexDrawable";
    EXPECT_TRUE(LogContains("Add step: 2 House color: RGBA(1.000, 1.000, 1.000, 1.000)"));
    Log::ClearCapture();
    TapPart("AnimationHolder/House");
    EXPECT_TRUE(LogContains("Jel prvi klik? False"));
    EXPECT_FALSE(LogContains("Add step")) << "the same colour again records nothing";
    // One tap tinted both the house and its window but left a single step, and the repeated tap
    // added none.
    EXPECT_EQ(undo->undoCount(), 1u);
}

TEST_F(StudioTest, SkyIsNeverFilledButSpendsTheFirstTap) {
    StartStudio(0);
    OpenPicture();
    SceneObject* sky = Part("AnimationHolder/Sky");
    TapWorld(sky->transform().position() + glm::vec3(-2.0f, 0.5f, 0.0f));
    EXPECT_EQ(Tint(sky), kWhite);
    EXPECT_FALSE(studio->firstClickNow());
    EXPECT_EQ(undo->undoCount(), 0u);
}

TEST_F(StudioTest, ARegionKeepsItsFixedColourPartsUntilResetToWhite) {
    StartStudio(0);
    OpenPicture();
    studio->SetColor(1);
    TapPart("AnimationHolder/Tree");
    EXPECT_EQ(Tint(Part("AnimationHolder/Tree")), kBlue);
    EXPECT_EQ(Tint(Part("AnimationHolder/Trunk")), kBlue);
    // Read from the component, so the check follows the content if the colour there changes.
    const Color pink = Part("AnimationHolder/Flower")->GetComponent<ColorizeDefault>()->interactionColor;
    EXPECT_EQ(Tint(Part("AnimationHolder/Flower")), pink) << "its own colour";
    // A single undo is enough for both: the flower has no step of its own and follows the tree
    // back to white.
    undo->UndoLastStep();
    EXPECT_EQ(Tint(Part("AnimationHolder/Tree")), kWhite);
    EXPECT_EQ(Tint(Part("AnimationHolder/Flower")), kWhite) << "white with the region";
}

TEST_F(StudioTest, AFixedColourPartTakesItsColourOnlyWhileDrawing) {
    StartStudio(0);
    OpenPicture();
    SceneObject* sun = Part("AnimationHolder/Sun");
    const Color yellow = sun->GetComponent<ColorizeDefault>()->interactionColor;
    studio->SetModeMove();
    TapPart("AnimationHolder/Sun");
    EXPECT_EQ(Tint(sun), kWhite) << "not in Move mode";
    studio->SetModeDraw();
    Step(8);
    studio->SetColor(1);
    TapPart("AnimationHolder/Sun");
    EXPECT_EQ(Tint(sun), yellow);
    ASSERT_EQ(undo->undoCount(), 1u);
    // The step keeps both ends of the change: the colour to go back to and the one that was
    // applied.
    EXPECT_EQ(undo->PeekUndo()->color, kWhite);
    EXPECT_EQ(undo->PeekUndo()->previewColor, yellow);
    auto* animator = sun->GetComponent<AnimationController>();
    EXPECT_EQ(animator->GetCurrentState(1).name, "OnClick");
    Log::ClearCapture();
    TapPart("AnimationHolder/Sun");
    EXPECT_EQ(undo->undoCount(), 1u) << "already its colour: no step";
    EXPECT_EQ(animator->GetCurrentState(1).name, "OnClick") << "but it plays again";
}

TEST_F(StudioTest, ComplexDrawableFillListAndClearList) {
    StartStudio(0);
    OpenPicture();
    auto* house = Part("AnimationHolder/House")->GetComponent<ComplexDrawable>();
    house->ClearList();
    EXPECT_TRUE(LogContains("Clearing list"));
    EXPECT_TRUE(house->objects.empty());
    // As a substring, an empty keyword would match every name; it is turned down instead and the
    // list stays empty.
    house->FillList("");
    EXPECT_TRUE(LogContains("Keyword string is null or empty!"));
    EXPECT_TRUE(house->objects.empty());
    // The search starts at the picture's AnimationHolder, not at the house, and takes a match
    // anywhere in the name. The root itself counts, which is why AnimationHolder heads the list.
    house->FillList("o");
    EXPECT_TRUE(LogContains("Filling list with keyword: o"));
    EXPECT_TRUE(LogContains("Root name: AnimationHolder"));
    std::vector<std::string> names;
    for (const auto& o : house->objects)
        names.push_back(o->name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"AnimationHolder", "Ground", "House", "Roof", "Window", "Flower"}))
        << "depth first, case-sensitive (not \"Sky\", \"Sun\", \"Tree\", \"Trunk\")";
}
