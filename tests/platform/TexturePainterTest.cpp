#include "Harness.h"

#include "platform/AutomationTargets.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/TexturePainter.h"
#include "platform/ui/Screen.h"

using namespace platform;

namespace {

// The fixture's painting is 512 x 380 reference units on a 1920 x 1080 screen: one screen pixel
// per surface pixel, so the pointer can be aimed at surface pixels directly.
class TexturePainterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1920, 1080);
        ASSERT_TRUE(Stages::Load("RenderFixture"));
        Step(2);
        painter = SceneObject::FindPath("Canvas/Painting")->GetComponent<TexturePainter>();
        ASSERT_NE(painter, nullptr);
        centre = *ScreenCentreOf(painter->sceneObject());
        BrushOptions brush;
        brush.color = {20, 40, 200, 255};
        brush.width = brush.height = 9;
        brush.paintOverBlack = false;
        brush.useBrushAlpha = false;
        painter->SelectVectorBrush(brush);
    }
    // Surface pixel -> screen pixel (the surface's row 0 is its top).
    glm::vec2 At(float x, float y) const { return centre + glm::vec2(x - 256.0f, 190.0f - y); }
    void Stroke(glm::vec2 from, glm::vec2 to) {
        Input::SetPointerPosition(from);
        Input::SetPointerPressed(true);
        Step();
        Input::SetPointerPosition(to); // one fast move: the stroke must still be whole
        Step();
        Input::SetPointerPressed(false);
        Step();
    }
    void Tap(glm::vec2 at) {
        Input::SetPointerPosition(at);
        Input::SetPointerPressed(true);
        Step();
        Input::SetPointerPressed(false);
        Step();
    }
    Rgba8 PixelAt(int x, int y) const { return painter->surface().GetPixel(x, y); }
    TexturePainter* painter = nullptr;
    glm::vec2 centre{0.0f};
};

const Rgba8 kWhite{255, 255, 255, 255};

TEST_F(TexturePainterTest, AFastStrokeLeavesNoGapAndKeepsTheOutline) {
    uint64_t before = painter->version();
    // From 196 pixels left of the centre to 204 right of it, 110 below.
    Stroke(At(60, 300), At(460, 300));
    EXPECT_GT(painter->version(), before) << "the renderer is told the surface changed";
    const PaintSurface& s = painter->surface();
    // The samples stay 10 pixels inside both ends of the stroke.
    for (int x = 70; x <= 450; x += 5) {
        Rgba8 p = s.GetPixel(x, 300);
        if (PaintSurface::IsBlack(p)) continue; // the circle's outline stays as it was
        EXPECT_EQ(p, (Rgba8{20, 40, 200, 255})) << "x = " << x;
    }
    // A 9-pixel brush on row 300 reaches about 4 rows either way, so row 310 is clear of it.
    EXPECT_EQ(s.GetPixel(256, 310), (Rgba8{255, 255, 255, 255})) << "the stroke is only as wide as the brush";
}

TEST_F(TexturePainterTest, NothingIsPaintedUnlessBothSwitchesAreOn) {
    for (bool* switchOff : {&painter->drawingEnabled, &painter->pointerDrawingEnabled}) {
        // Both go back on first, so each switch is shown to stop the stroke alone.
        painter->drawingEnabled = painter->pointerDrawingEnabled = true;
        *switchOff = false;
        Stroke(At(60, 30), At(460, 30));
        EXPECT_EQ(painter->surface().GetPixel(256, 30), (Rgba8{255, 255, 255, 255}));
    }
}

TEST_F(TexturePainterTest, ReplacingTheSurfaceStartsAFreshSheet) {
    Stroke(At(60, 300), At(460, 300));
    painter->ReplaceSurface(TexturePainter::GenerateColoredTex(512, 380, {255, 255, 255, 255}),
                            TexturePainter::FilterMode::Bilinear);
    // This pixel lay on the stroke.
    EXPECT_EQ(painter->surface().GetPixel(200, 300), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(painter->surface().Width(), 512);
}

TEST_F(TexturePainterTest, TheBucketFillsTheRegionPressedAndStopsAtTheOutline) {
    const Rgba8 orange{255, 128, 0, 255}, green{0, 160, 0, 255};
    painter->SelectFloodFill(orange, false);
    EXPECT_EQ(painter->currentTool(), TexturePainter::Tool::FloodFill);
    Tap(At(256, 190)); // inside the circle
    EXPECT_EQ(PixelAt(256, 190), orange);
    EXPECT_EQ(PixelAt(200, 190), orange);
    EXPECT_EQ(PixelAt(3, 3), kWhite) << "outside the circle's outline";
    painter->SelectFloodFill(green, false);
    Tap(At(3, 3));
    EXPECT_EQ(PixelAt(3, 3), green);
    EXPECT_EQ(PixelAt(508, 376), green) << "the whole outside, to the far corner";
    EXPECT_EQ(PixelAt(256, 190), orange);
    // Pressing and holding does not fill again on every frame, and a drag does not stroke.
    const uint64_t before = painter->version();
    Stroke(At(256, 190), At(300, 190));
    EXPECT_LE(painter->version(), before + 1) << "only the press fills; holding and moving do not";
}

TEST_F(TexturePainterTest, TheBrushIsRoundAndItsColourCanChangeBetweenStrokes) {
    Tap(At(256, 190)); // a dot: 9 x 9, so a radius of 4.5
    const Rgba8 blue{20, 40, 200, 255};
    EXPECT_EQ(PixelAt(256, 190), blue);
    EXPECT_EQ(PixelAt(259, 190), blue);
    EXPECT_EQ(PixelAt(256, 193), blue);
    EXPECT_EQ(PixelAt(260, 194), kWhite) << "the square's corner is outside the circle";
    EXPECT_EQ(PixelAt(262, 190), kWhite);

    const Rgba8 red{230, 20, 20, 255};
    painter->SetPaintColor(red);
    EXPECT_EQ(painter->currentPaintColor(), red);
    Stroke(At(100, 120), At(400, 120));
    EXPECT_EQ(PixelAt(250, 120), red);
    EXPECT_EQ(PixelAt(256, 190), blue) << "the earlier dot keeps its colour";
}

TEST_F(TexturePainterTest, ColoursBecomeEightBitChannelsRoundedAndClamped) {
    struct Case {
        float value;
        uint8_t byte;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{1.0f, 255}, Case{0.5f, 128}, Case{0.2f, 51}, Case{1.5f, 255},
                          Case{-0.2f, 0}, Case{0.998f, 254}}) {
        const Rgba8 got = TexturePainter::ToRgba8(Color{c.value, c.value, c.value, c.value});
        EXPECT_EQ(got, (Rgba8{c.byte, c.byte, c.byte, c.byte})) << c.value;
    }
}

TEST_F(TexturePainterTest, AStrokeBegunOffTheSheetPaintsNothingAndOneLeavingItIsClipped) {
    Stroke(At(-40, 60), At(200, 60));
    EXPECT_EQ(PixelAt(100, 60), kWhite) << "a press beside the sheet starts no stroke";
    Stroke(At(100, 60), At(700, 60));
    EXPECT_NE(PixelAt(505, 60), kWhite) << "the stroke runs to the edge";
    EXPECT_NE(PixelAt(100, 60), kWhite);
}

} // namespace
