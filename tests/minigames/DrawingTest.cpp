#include "tutorial/StageTest.h"

#include "../gallery/TempHome.h"
#include "gallery/Gallery.h"
#include "gallery/SaveMessage.h"
#include "platform/AtomicFile.h"
#include "platform/PngImage.h"

#include <cerrno>

#include "interaction/GameEventListener_Int.h"
#include "interaction/GameEvent_Int.h"
#include "minigames/Drawing/PopUpDrawing.h"
#include "platform/TexturePainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

using game::PopUpDrawing;
using platform::Rgba8;
using platform::SceneObject;
using platform::TexturePainter;

const std::string kPopUp = "Canvas/PopUps/PopUpDrawing";
const std::string kSheet = kPopUp + "/AnimationHolder/Easel/Sheet";
const std::string kColors = kPopUp + "/AnimationHolder/Colors/";
constexpr Rgba8 kWhite{255, 255, 255, 255};

class DrawingTest : public testing_support::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        LoadStage("MiniGameDrawing");
        Step(2);
        drawing = Get<PopUpDrawing>(kPopUp);
        ASSERT_NE(drawing, nullptr);
        painter = Get<TexturePainter>(kSheet);
        ASSERT_NE(painter, nullptr);
        StepSeconds(1.5f);
        listener = SceneObject::Create("HearDone");
        listener->SetActive(false);
        auto* l = listener->AddComponent<game::GameEventListener_Int>();
        l->gameEvent = drawing->miniGameDone;
        l->AddListener(listener, "Record", [this](int index) { raised.push_back(index); });
        listener->SetActive(true);
    }
    // A surface pixel's place on the screen.
    glm::vec2 ScreenOf(glm::vec2 pixel) const {
        const glm::vec2 topLeft = CentreOf(kSheet) - glm::vec2(512.0f, -380.0f);
        return topLeft + glm::vec2(pixel.x * 2.0f, -pixel.y * 2.0f);
    }
    Rgba8 Pixel(int x, int y) const { return painter->surface().GetPixel(x, y); }
    // Presses at `from`, jumps to each point in one frame, lets go.
    void Stroke(std::initializer_list<glm::vec2> pixels) {
        auto it = pixels.begin();
        PointerDown(ScreenOf(*it));
        for (++it; it != pixels.end(); ++it)
            PointerMove(ScreenOf(*it));
        PointerUp();
    }
    void Reopen() {
        Object(kPopUp)->SetActive(false);
        Object(kPopUp)->SetActive(true);
    }

    PopUpDrawing* drawing = nullptr;
    TexturePainter* painter = nullptr;
    SceneObject* listener = nullptr;
    std::vector<int> raised;
};

TEST_F(DrawingTest, EachOpeningStartsAWhiteSheetHalfASecondLaterWithTheRoundBrushInTheColourKept) {
    EXPECT_EQ(LogCount("Paint initialized"), 1);
    for (int opening = 0; opening < 2; ++opening) {
        EXPECT_EQ(painter->surface().Width(), 512);
        EXPECT_EQ(painter->surface().Height(), 380);
        for (auto [x, y] : {std::pair{0, 0}, {511, 379}, {256, 190}})
            EXPECT_EQ(Pixel(x, y), kWhite);
        EXPECT_TRUE(painter->drawingEnabled);
        EXPECT_TRUE(painter->pointerDrawingEnabled);
        EXPECT_EQ(painter->filter(), TexturePainter::FilterMode::Bilinear);
        EXPECT_EQ(painter->currentTool(), TexturePainter::Tool::VectorBrush);
        const platform::BrushOptions& brush = painter->brush();
        EXPECT_EQ(brush.width, 5.0f);
        EXPECT_EQ(brush.height, 5.0f);
        EXPECT_EQ(brush.pattern, nullptr);
        EXPECT_FALSE(brush.additive || brush.paintOverBlack || brush.useLockMask || brush.useBrushAlpha);
        if (opening == 1) {
            EXPECT_EQ(brush.color, (Rgba8{67, 160, 71, 255})) << "the colour chosen before was not kept";
            break;
        }
        // Draw, choose green, close and open again: the old picture stays for half a second.
        Stroke({{100, 100}, {300, 100}});
        ASSERT_NE(Pixel(200, 100), kWhite);
        Tap(kColors + "Color3");
        Reopen();
        StepSeconds(0.4f);
        EXPECT_NE(Pixel(200, 100), kWhite);
        EXPECT_EQ(LogCount("Paint initialized"), 1);
        StepSeconds(0.15f);
        EXPECT_EQ(LogCount("Paint initialized"), 2);
    }
}

TEST_F(DrawingTest, RedFirstAndAColourButtonHidesEveryMarkTakesItsColourAndShowsItsOwnMark) {
    EXPECT_EQ(drawing->color(), (platform::Color{1, 0, 0, 1}));
    EXPECT_EQ(painter->currentPaintColor(), (Rgba8{255, 0, 0, 255}));
    SceneObject* holder = Object(kPopUp + "/AnimationHolder/Colors");
    ASSERT_GE(holder->childCount(), 8);
    for (int pick : {5, 2, 5, 9}) {
        SCOPED_TRACE(pick);
        // Any marks shown beforehand go.
        for (int i = 0; i < holder->childCount(); ++i)
            holder->GetChild(i)->GetChild(0)->SetActive(i % 3 == 0);
        Tap(kColors + "Color" + std::to_string(pick));
        const platform::Color c = Get<platform::Image>(kColors + "Color" + std::to_string(pick))->color;
        EXPECT_EQ(drawing->color(), c);
        EXPECT_EQ(painter->currentPaintColor(), TexturePainter::ToRgba8(c));
        for (int i = 0; i < holder->childCount(); ++i)
            EXPECT_EQ(holder->GetChild(i)->GetChild(0)->activeSelf(), i == pick) << i;
        Stroke({{40, 40}, {60, 40}});
        EXPECT_EQ(Pixel(50, 40), TexturePainter::ToRgba8(c));
    }
}

TEST_F(DrawingTest, AFastFingerLeavesALineWithoutGapsAndTheBucketFillsInsideItWithoutLeaking) {
    // A closed box drawn in four frames, each a jump of 200 pixels or more.
    Stroke({{100, 80}, {400, 80}, {400, 300}, {100, 300}, {100, 80}});
    const Rgba8 red{255, 0, 0, 255};
    for (int x = 100; x <= 400; ++x) {
        ASSERT_EQ(Pixel(x, 80), red) << "a gap at " << x;
        ASSERT_EQ(Pixel(x, 300), red) << "a gap at " << x;
    }
    for (int y = 80; y <= 300; ++y)
        ASSERT_EQ(Pixel(100, y), red) << "a gap at " << y;
    // Blue in the bucket, tapped inside the box.
    Tap(kColors + "Color5");
    Tap(kPopUp + "/AnimationHolder/ButtonBucket");
    EXPECT_EQ(painter->currentTool(), TexturePainter::Tool::FloodFill);
    EXPECT_FALSE(painter->brush().paintOverBlack);
    const Rgba8 blue = TexturePainter::ToRgba8(Get<platform::Image>(kColors + "Color5")->color);
    Stroke({{250, 190}});
    EXPECT_EQ(Pixel(250, 190), blue);
    EXPECT_EQ(Pixel(110, 90), blue);
    EXPECT_EQ(Pixel(390, 290), blue);
    EXPECT_EQ(Pixel(50, 50), kWhite) << "the fill leaked out of the box";
    EXPECT_EQ(Pixel(450, 340), kWhite);
    EXPECT_EQ(Pixel(250, 80), red) << "the outline was painted over";
    // Back to the brush, in the chosen colour.
    Tap(kPopUp + "/AnimationHolder/ButtonBrush");
    EXPECT_EQ(painter->currentTool(), TexturePainter::Tool::VectorBrush);
    EXPECT_EQ(painter->brush().color, blue);
    EXPECT_EQ(painter->brush().width, 5.0f);
    Stroke({{20, 360}, {480, 360}});
    EXPECT_EQ(Pixel(250, 360), blue);
    // The clean sheet is white again.
    Tap(kPopUp + "/AnimationHolder/ButtonClear");
    for (auto [x, y] : {std::pair{250, 190}, {250, 80}, {250, 360}})
        EXPECT_EQ(Pixel(x, y), kWhite);
    EXPECT_EQ(painter->surface().Width(), 512);
}

TEST_F(DrawingTest, FinishingRaisesTheIndexOnceAndClosesThePopUp) {
    Tap(kPopUp + "/AnimationHolder/ButtonDone");
    Tap(kPopUp + "/AnimationHolder/ButtonDone");
    drawing->FinishDrawing();
    EXPECT_EQ(raised, std::vector<int>{drawing->miniGameIndex});
    StepSeconds(1.5f);
    EXPECT_FALSE(Object(kPopUp)->activeSelf());
    EXPECT_TRUE(Object("Canvas/Content/DoneMark")->activeSelf());
    // Each opening can be finished once more.
    Tap("Canvas/Content/ButtonOpen");
    StepSeconds(1.0f);
    ASSERT_TRUE(Object(kPopUp)->activeSelf());
    Tap(kPopUp + "/AnimationHolder/ButtonDone");
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(DrawingTest, WithoutAPainterOrAChannelEachStepSaysSoAndFinishingStillCloses) {
    drawing->painter = nullptr;
    drawing->miniGameDone = nullptr;
    for (const char* button : {"ButtonBrush", "ButtonBucket", "ButtonClear", "Colors/Color1"})
        Tap(kPopUp + "/AnimationHolder/" + button);
    Reopen();
    StepSeconds(0.6f);
    for (const char* op :
         {"SetVectorBrush", "SetFloodFill", "ClearAll", "ChangeDrawingColor", "InitializePaint"})
        EXPECT_TRUE(LogContains(std::string(op) + " needs a painter")) << op;
    drawing->ChangeDrawingColor(nullptr);
    EXPECT_TRUE(LogContains("ChangeDrawingColor without a button"));
    Tap(kPopUp + "/AnimationHolder/ButtonDone");
    EXPECT_TRUE(LogContains("nobody hears the end"));
    StepSeconds(1.5f);
    EXPECT_FALSE(Object(kPopUp)->activeSelf());
}

TEST_F(DrawingTest, SavingWritesTheSheetAloneAndADrawingGoesOnWhateverHappens) {
    testing_support::TempHome home;
    ASSERT_TRUE(home.ok());
    Stroke({{20, 100}, {480, 100}});
    auto* message = Get<game::SaveMessage>(kPopUp + "/AnimationHolder/SaveMessage");
    ASSERT_NE(message, nullptr);
    // A full disk first: the cross shows, the sheet and the pop-up stay as they are.
    platform::SetWriteFaultForTests([](const std::string&) { return ENOSPC; });
    Tap(kPopUp + "/AnimationHolder/ButtonSave");
    platform::SetWriteFaultForTests(nullptr);
    EXPECT_TRUE(message->showingNotSaved());
    EXPECT_TRUE(LogContains("Gallery: the picture could not be saved: "));
    EXPECT_TRUE(Object(kPopUp)->activeSelf());
    const Rgba8 red = Pixel(250, 100);
    EXPECT_NE(red, kWhite);
    // Then a save: the sheet itself, 512 x 380, as the painter holds it.
    Tap(kPopUp + "/AnimationHolder/ButtonSave");
    EXPECT_TRUE(message->showingSaved());
    const auto pictures =
        testing_support::TempHome::FilesIn(home.root() / "Pictures" / game::Gallery::kFolderName);
    ASSERT_EQ(pictures.size(), 1u);
    platform::RgbaImage saved;
    std::string error;
    ASSERT_TRUE(platform::PngImage::Load(
        (home.root() / "Pictures" / game::Gallery::kFolderName / pictures[0]).string(), 1 << 24, saved,
        error))
        << error;
    EXPECT_EQ(saved.width, 512);
    EXPECT_EQ(saved.height, 380);
    EXPECT_EQ(saved.At(250, 100)[0], red.r);
    EXPECT_EQ(saved.At(250, 300)[0], 255);
    EXPECT_TRUE(raised.empty()) << "saving does not finish the drawing";
    Stroke({{20, 300}, {480, 300}});
    EXPECT_NE(Pixel(250, 300), kWhite) << "the drawing goes on";
}

} // namespace
