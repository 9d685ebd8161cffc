/*
 * Checks how a window's size shapes what is shown in it. The window gives a game area, with bars
 * where its shape is out of range, the area gives the canvas its size in interface units, and a
 * box gives an image the part of its sprite to show. Screen is shared static state, so the fixture
 * tests set a size before they read anything back. The crop test works on plain values and needs
 * no fixture.
 */
#include "UiTestSupport.h"

#include "platform/ui/Image.h"

using namespace platform;

namespace {

class ScreenShapeTest : public testing_support::UiTest {};

TEST_F(ScreenShapeTest, AWindowOfAnUnsupportedShapeGetsTheNearestSupportedArea) {
    // The area keeps the window's full extent on one axis and is centred on the other. For
    // 1080x1920 the height is 1080 * 3/4 = 810 and the offset (1920 - 810) / 2 = 555; for
    // 3840x1080 the width is 1080 * 21/9 = 2520 and the offset 660.
    struct Case {
        int windowWidth, windowHeight;
        int width, height, offsetX, offsetY;
    } cases[] = {
        {1920, 1080, 1920, 1080, 0, 0},   // 16:9
        {1440, 1080, 1440, 1080, 0, 0},   // 4:3, the narrowest
        {2520, 1080, 2520, 1080, 0, 0},   // 21:9, the widest
        {1080, 1920, 1080, 810, 0, 555},  // portrait: letterboxed at 4:3
        {1000, 1000, 1000, 750, 0, 125},  // square
        {3840, 1080, 2520, 1080, 660, 0}, // 32:9: pillarboxed at 21:9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
        Screen::SetWindowSize(c.windowWidth, c.windowHeight);
        EXPECT_EQ(Screen::width(), c.width);
        EXPECT_EQ(Screen::height(), c.height);
        EXPECT_EQ(Screen::offset(), glm::ivec2(c.offsetX, c.offsetY));
        EXPECT_EQ(Screen::windowWidth(), c.windowWidth);
        EXPECT_EQ(Screen::windowHeight(), c.windowHeight);
        EXPECT_EQ(Screen::hasBars(), c.width != c.windowWidth || c.height != c.windowHeight);
        // The game area's top-left window pixel is the screen's top-left; the window's top-left
        // corner lies on a bar, outside the screen, whenever there are bars.
        EXPECT_EQ(Screen::FromWindow({float(c.offsetX), float(c.offsetY)}), glm::vec2(0.0f, float(c.height)));
        // Window y runs down and screen y runs up, so the area's bottom-right pixel maps to height
        // 0.
        EXPECT_EQ(Screen::FromWindow({float(c.offsetX + c.width), float(c.offsetY + c.height)}),
                  glm::vec2(float(c.width), 0.0f));
        // Points on a bar are not clamped: the 1080x1920 window's corner gives (0, 1365), above
        // the screen's height of 810.
        EXPECT_EQ(Screen::FromWindow({0.0f, 0.0f}),
                  glm::vec2(float(-c.offsetX), float(c.height + c.offsetY)));
    }
}

TEST_F(ScreenShapeTest, ResizingTheWindowChangesTheScreenVersionOnlyWhenSomethingChanged) {
    Screen::SetWindowSize(1000, 1000);
    const uint32_t version = Screen::version();
    Screen::SetWindowSize(1000, 1000);
    EXPECT_EQ(Screen::version(), version);
    // The area stays 1000x750 but its offset goes from 125 to (1200 - 750) / 2 = 225. The version
    // has to change even so, because window points now map to other screen points.
    Screen::SetWindowSize(1000, 1200); // the same game area, placed lower
    EXPECT_NE(Screen::version(), version);
    EXPECT_EQ(Screen::offset(), glm::ivec2(0, 225));
}

TEST_F(ScreenShapeTest, ScreenMatchModesSizeTheCanvas) {
    using Mode = CanvasScaler::ScreenMatchMode;
    // Expand divides by the smaller of width/1920 and height/1080, so the canvas is never below
    // the reference: 1440x1080 uses 0.75 and gives 1920x1440. Shrink takes the larger: 2520x1080
    // uses 1.3125 and gives 1920x822.857.
    struct Case {
        Mode mode;
        int width, height;
        glm::vec2 units; // the canvas's size in interface units (reference 1920x1080)
    } cases[] = {
        {Mode::Expand, 1920, 1080, {1920, 1080}},
        {Mode::Expand, 960, 540, {1920, 1080}},
        {Mode::Expand, 1440, 1080, {1920, 1440}},
        {Mode::Expand, 1024, 768, {1920, 1440}},
        {Mode::Expand, 2520, 1080, {2520, 1080}},
        {Mode::Expand, 1260, 540, {2520, 1080}},
        {Mode::Shrink, 1440, 1080, {1440, 1080}},
        {Mode::Shrink, 2520, 1080, {1920, 822.857f}},
        {Mode::MatchWidthOrHeight, 1440, 1080, {1440, 1080}},
    };
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.width << "x" << c.height);
        scaler->screenMatchMode = c.mode;
        Screen::SetSize(c.width, c.height);
        // The size is read straight after the change, before Sync, so it must already reflect the
        // new mode and screen.
        EXPECT_NEAR(canvas->size().x, c.units.x, 0.05f);
        EXPECT_NEAR(canvas->size().y, c.units.y, 0.05f);
        // The canvas's rect follows.
        canvas->Sync();
        EXPECT_NEAR(canvas->rectTransform().rect().width, c.units.x, 0.05f);
    }
}

TEST(ImageCrop, TheVisiblePartKeepsTheSpritesShapeAndItsFocus) {
    // The visible fraction is the ratio of the two shapes, and the focus shares out what is cut. A
    // 4:3 box shows 0.75 of a 16:9 sprite's width; the spare 0.25 times focus 0.5 starts the part
    // at 0.125, and focus 1 starts it at 0.25.
    struct Case {
        glm::vec2 box;
        float aspect;
        glm::vec2 focus;
        Image::VisiblePart part;
    } cases[] = {
        {{1920, 1080}, 16.0f / 9.0f, {0.5f, 0.5f}, {{0, 0}, {1, 1}}},           // its own shape: all of it
        {{1440, 1080}, 16.0f / 9.0f, {0.5f, 0.5f}, {{0.125f, 0}, {0.875f, 1}}}, // 4:3: the sides go
        {{2520, 1080},
         16.0f / 9.0f,
         {0.5f, 0.5f},
         {{0, 0.1190476f}, {1, 0.8809524f}}},                                  // 21:9: top and bottom
        {{2520, 1080}, 16.0f / 9.0f, {0.5f, 0.0f}, {{0, 0}, {1, 0.7619048f}}}, // the bottom kept
        {{1440, 1080}, 16.0f / 9.0f, {1.0f, 0.5f}, {{0.25f, 0}, {1, 1}}},      // the right side kept
        {{1440, 1080}, 16.0f / 9.0f, {-3.0f, 9.0f}, {{0, 0}, {0.75f, 1}}},     // focus held within 0..1
        {{0, 1080}, 16.0f / 9.0f, {0.5f, 0.5f}, {{0, 0}, {1, 1}}},             // no box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.box.x << "x" << c.box.y << " focus " << c.focus.x << "," << c.focus.y);
        const Image::VisiblePart part = Image::CropToAspect(c.box, c.aspect, c.focus);
        EXPECT_NEAR(part.min.x, c.part.min.x, 1e-5f);
        EXPECT_NEAR(part.min.y, c.part.min.y, 1e-5f);
        EXPECT_NEAR(part.max.x, c.part.max.x, 1e-5f);
        EXPECT_NEAR(part.max.y, c.part.max.y, 1e-5f);
    }
}

} // namespace
