/*
 * Drives a painting with a simulated pointer and reads the painted pixels back. The fixture loads
 * a stage, finds its painter and selects a 9 x 9 blue brush. Strokes are given in surface pixels,
 * turned into screen positions, and played over several frames so that the painter sees the
 * pointer go down, move and lift.
 */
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
        // Black pixels keep their colour, which is why the stroke test skips them.
        brush.paintOverBlack = false;
        brush.useBrushAlpha = false;
        painter->SelectVectorBrush(brush);
    }
    // Surface pixel -> screen pixel (the surface's row 0 is its top).
    glm::vec2 At(float x, float y) const { return centre + glm::vec2(x - 256.0f, 190.0f - y); }
    // A frame runs after every pointer change; without the one after the press, the painter would
    // not see the stroke begin at `from`.
    void Stroke(glm::vec2 from, glm::vec2 to) {
        Input::SetPointerPosition(from);
        Input::SetPointerPressed(true);
        Step();
        Input::SetPointerPosition(to); // one fast move: the stroke must still be whole
        Step();
        Input::SetPointerPressed(false);
        Step();
    }
    TexturePainter* painter = nullptr;
    glm::vec2 centre{0.0f};
};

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

} // namespace
