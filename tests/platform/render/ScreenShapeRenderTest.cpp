/*
 * Builds small canvases of images and text, draws them without a window, and judges the frame by
 * single pixels and by counting pixels inside or outside a rectangle. A test first calls
 * UseScreen, then adds its elements, then calls Draw, which stores the frame that Pixel, Near and
 * CountWhere read. Several tests change a property and draw again, so the first frame acts as a
 * control for the second.
 */
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestSupport.h"

#include <cstdlib>

using namespace platform;

namespace {

// Draws interface elements headless and reads the frame back (window pixels, top-left origin).
// The canvas's reference resolution is the game's area, so one interface unit is one pixel.
class ScreenShapeRenderTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        // The starting size is of no account: tests choose their own through UseScreen, and the
        // bars test asserts that the frame follows it.
        device = RenderDevice::CreateHeadless(64, 64, error);
        ASSERT_TRUE(device) << error;
        renderer = Engine::Get().AddSystem(std::make_unique<SceneRenderer>(*device));
    }
    void TearDown() override {
        Engine::Get().Reset(); // the renderer goes before its device
        device.reset();
        UiTest::TearDown();
    }
    void UseScreen(int width, int height, bool window) {
        if (window)
            Screen::SetWindowSize(width, height);
        else
            Screen::SetSize(width, height);
        // Read back after the size is set, because the game's area can be smaller than the window:
        // a 300x600 window leaves 300x225.
        canvas->GetComponent<CanvasScaler>()->referenceResolution = {float(Screen::width()),
                                                                     float(Screen::height())};
    }
    template <class G> G* Add(const std::string& name, glm::vec2 center, glm::vec2 size) {
        // The word template is needed because the type Element returns depends on G.
        return Element<G>(name, &canvas->sceneObject(), center, size)->template GetComponent<G>();
    }
    // Anchors at opposite corners with no size delta stretch the image over the whole canvas,
    // whatever size the canvas takes later. The zero centre and size passed to Add are
    // placeholders. Tests add it before other elements, which are expected to show on top of it.
    Image* Backdrop(Color color) {
        auto* image = Add<Image>("Backdrop", {0, 0}, {0, 0});
        UiRect& r = *image->rectTransform();
        r.SetAnchors({0, 0}, {1, 1});
        r.SetSizeDelta({0, 0});
        r.SetAnchoredPosition({0, 0});
        image->color = color;
        return image;
    }
    // Draws a frame and keeps it.
    void Draw() {
        Step();
        renderer->DrawNow();
        // The queries below read this copy, so a changed element shows up in them after the next
        // Draw and not before.
        frame = device->ReadPixels();
    }
    // The position must lie inside the kept frame. Alpha is left out.
    glm::ivec3 Pixel(int x, int y) const {
        const uint8_t* p = frame.At(x, y);
        return {p[0], p[1], p[2]};
    }
    // Whether the pixel is within 40 of the colour on every channel.
    bool Near(int x, int y, glm::ivec3 rgb) const {
        // The components are signed, so differences may be negative before abs. Against 255, a
        // reading of 215 passes and 214 fails.
        const glm::ivec3 d = glm::abs(Pixel(x, y) - rgb);
        return d.x <= 40 && d.y <= 40 && d.z <= 40;
    }
    // The rectangle is half-open: x0 and y0 belong to it, x1 and y1 do not. With inside false, the
    // rest of the frame is counted instead. For a 200x200 rectangle in a 400x400 frame, that is
    // 40000 pixels inside and 120000 outside.
    int CountWhere(int x0, int y0, int x1, int y1, bool inside, auto predicate) const {
        int n = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                if (in == inside && predicate(Pixel(x, y))) ++n;
            }
        return n;
    }

    std::unique_ptr<RenderDevice> device;
    SceneRenderer* renderer = nullptr;
    RgbaImage frame;
};

const glm::ivec3 kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};

TEST_F(ScreenShapeRenderTest, AWindowOutsideTheSupportedShapesShowsTheGameBetweenBars) {
    // The areas follow from the nearest supported shape, centred. At 1000x200, 21:9 allows 200 *
    // 21 / 9 = 467 columns, leaving about 266 on each side. At 300x600, 4:3 allows 225 rows,
    // leaving 187.5 above and below.
    struct Case {
        int width, height;
        int x0, y0, x1, y1; // the game's area in the window
    } cases[] = {
        {300, 600, 0, 187, 300, 412},  // portrait: 300x225 (4:3), bars above and below
        {1000, 200, 266, 0, 733, 200}, // beyond 21:9: 467x200, bars left and right
        {360, 180, 0, 0, 360, 180},    // 2:1 is inside the range: no bars
    };
    Backdrop(Color{1, 0, 0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        UseScreen(c.width, c.height, true);
        Draw();
        ASSERT_EQ(frame.width, c.width);
        ASSERT_EQ(frame.height, c.height);
        const int bars = CountWhere(c.x0, c.y0, c.x1, c.y1, false, [](glm::ivec3 p) { return p == kBlack; });
        const int red = CountWhere(c.x0, c.y0, c.x1, c.y1, true, [](glm::ivec3 p) { return p == kRed; });
        // One pixel of rounding at each edge of the area.
        const int area = (c.x1 - c.x0) * (c.y1 - c.y0), window = c.width * c.height;
        // The tolerance is the perimeter of the area: for 300x225 it is 1050 pixels, against 67500
        // expected red ones.
        EXPECT_NEAR(red, area, 2 * (c.x1 - c.x0 + c.y1 - c.y0));
        EXPECT_NEAR(bars, window - area, 2 * (c.x1 - c.x0 + c.y1 - c.y0));
    }
}

TEST_F(ScreenShapeRenderTest, ACroppedImageKeepsItsProportionsAndCoversItsRectangle) {
    UseScreen(400, 400, false);
    // On a black ground, a pixel that is not black outside the rectangle must come from the image,
    // and a black one inside it marks a gap.
    Backdrop(Color{0, 0, 0, 1});
    auto* image = Add<Image>("Bands", {200, 200}, {200, 200});
    image->sprite.path = "bands.svg";
    image->cropToFill = true;
    struct Probe {
        int x, y;
        glm::ivec3 rgb;
    };
    // Focus runs from 0 to 1 on each axis, with y = 1 keeping the top, while probes count y
    // downwards. To cover a 200x200 square, the 2:1 sprite is scaled to 400x200, so 200 columns
    // are cut: a focus of 0, 0.5 or 1 takes 0, 100 or 200 of them from the left.
    struct Case {
        const char* what;
        glm::vec2 size, focus;
        std::vector<Probe> probes;
    } cases[] = {
        // A square shows the middle half of the 2:1 sprite, at full height.
        {"square, centred",
         {200, 200},
         {0.5f, 0.5f},
         {{103, 103, kBlue}, {296, 103, kBlue}, {103, 296, kYellow}}},
        {"square, left edge kept", {200, 200}, {0.0f, 0.5f}, {{103, 150, kRed}, {296, 150, kBlue}}},
        {"square, right edge kept", {200, 200}, {1.0f, 0.5f}, {{103, 150, kBlue}, {296, 150, kGreen}}},
        // A 4:1 strip shows half the height at full width.
        {"strip, top kept",
         {400, 100},
         {0.5f, 1.0f},
         {{3, 153, kRed}, {200, 246, kBlue}, {396, 200, kGreen}}},
        {"strip, bottom kept",
         {400, 100},
         {0.5f, 0.0f},
         {{3, 153, kRed}, {200, 153, kYellow}, {396, 200, kGreen}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The centre stays at (200, 200), which the bounds below rely on: a 400x100 strip covers x
        // 0 to 400 and y 150 to 250.
        image->rectTransform()->SetSizeDelta(c.size);
        image->cropFocus = c.focus;
        Draw();
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Near(p.x, p.y, p.rgb)) << p.x << "," << p.y << " is " << Pixel(p.x, p.y).x << " "
                                               << Pixel(p.x, p.y).y << " " << Pixel(p.x, p.y).z;
        // Nothing is drawn outside the rectangle, and all of it is covered.
        const int x0 = 200 - int(c.size.x) / 2, y0 = 200 - int(c.size.y) / 2;
        const int x1 = x0 + int(c.size.x), y1 = y0 + int(c.size.y);
        EXPECT_EQ(CountWhere(x0, y0, x1, y1, false, [](glm::ivec3 p) { return p != kBlack; }), 0);
        // Inset by one pixel, as an edge pixel may be partly blended with the ground.
        EXPECT_EQ(CountWhere(x0 + 1, y0 + 1, x1 - 1, y1 - 1, true, [](glm::ivec3 p) { return p == kBlack; }),
                  0);
    }
}

TEST_F(ScreenShapeRenderTest, AnOutlineSetsLightLettersOffALightGround) {
    UseScreen(400, 200, false);
    Backdrop(Color{1, 1, 1, 1});
    auto* text = Add<Text>("Title", {200, 100}, {360, 160});
    text->text = "Hello";
    text->fontSize = 90;
    text->color = Color{1, 1, 1, 1};
    text->outlineColor = Color{0.1f, 0.05f, 0.2f, 1};
    // The outline colour is about (26, 13, 51), well under these limits, while the white letters
    // and ground are far above them.
    auto dark = [](glm::ivec3 p) { return p.x < 80 && p.y < 80 && p.z < 100; };
    Draw();
    EXPECT_EQ(CountWhere(0, 0, 400, 200, true, dark), 0) << "white on white without an outline";
    text->outlineWidth = 5;
    Draw();
    // The text's box: 360x160 around (200, 100).
    const int rim = CountWhere(20, 20, 380, 180, true, dark);
    EXPECT_GT(rim, 1500) << "the rim is drawn";
    EXPECT_EQ(CountWhere(20, 20, 380, 180, false, dark), 0) << "and stays in the text's box";
    // The letters themselves stay white inside the rim: some white pixel has dark ones on both sides.
    int enclosed = 0;
    // The margin of 30 keeps the samples 6 pixels to either side inside the frame. If the rim
    // covered the letters, no white would be left between dark pixels.
    for (int y = 30; y < 170; ++y)
        for (int x = 30; x < 370; ++x)
            if (Pixel(x, y) == glm::ivec3(255, 255, 255) && dark(Pixel(x - 6, y)) && dark(Pixel(x + 6, y)))
                ++enclosed;
    EXPECT_GT(enclosed, 20);
}

TEST_F(ScreenShapeRenderTest, BestFitShrinksATextIntoItsBox) {
    UseScreen(400, 200, false);
    Backdrop(Color{1, 1, 1, 1});
    auto* text = Add<Text>("Title", {200, 100}, {300, 80});
    text->text = "Fairy-tale Babies";
    text->fontSize = 150;
    text->wrap = false;
    text->color = Color{0, 0, 0, 1};
    auto dark = [](glm::ivec3 p) { return p.x < 100; };
    Draw();
    // Without this check, the zero expected after best fit could come from a text that had fitted
    // all along.
    ASSERT_GT(CountWhere(50, 60, 350, 140, false, dark), 500) << "the fixture overflows its box";
    text->bestFit = true;
    text->minFontSize = 8;
    Draw();
    EXPECT_EQ(CountWhere(50, 60, 350, 140, false, dark), 0);
    // Guards against passing with text that has shrunk to almost nothing or is not drawn.
    EXPECT_GT(CountWhere(50, 60, 350, 140, true, dark), 800);
    // With the outline counted in, the text still fits.
    text->outlineWidth = 6;
    // White letters vanish into the white ground, so dark pixels can now come from the outline
    // alone.
    text->color = Color{1, 1, 1, 1};
    Draw();
    EXPECT_EQ(CountWhere(50, 60, 350, 140, false, dark), 0);
}

} // namespace
