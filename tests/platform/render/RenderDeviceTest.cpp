#include "platform/render/RenderDevice.h"
#include "SourcePaths.h"
#include "platform/render/SpriteCache.h"
#include "support/HeadlessDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <array>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace platform {
namespace {

using Rgb = std::array<int, 3>;

// Drops the alpha byte, so comparisons see only the colour that ended up in the frame.
Rgb PixelAt(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

// Compares each channel on its own but prints all three, since one wrong channel says little about
// what was drawn. Failures are not fatal, so the remaining points and cases still run.
void ExpectNear(const Rgb& actual, const Rgb& expected, int tolerance, const std::string& where) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance)
            << where << " got (" << actual[0] << "," << actual[1] << "," << actual[2] << ")";
}

const Rgb white{255, 255, 255}, black{0, 0, 0}, red{255, 0, 0}, blue{0, 0, 255};

class RenderDeviceTest : public testing_support::HeadlessDeviceTest<200, 100> {
protected:
    void SetUp() override {
        HeadlessDeviceTest::SetUp();
        // A fatal failure in the base class only returns from its own SetUp. Without this check
        // the next line would go on to use a device that may not exist.
        if (HasFatalFailure()) return;
        // Errors reported by the cache become test failures, so art that cannot be loaded does not
        // pass as an empty drawing.
        sprites = std::make_unique<SpriteCache>(device->Renderer(),
                                                std::vector<std::string>{FAIRYTALE_TEST_FIXTURES "/sprites"},
                                                [](const std::string& e) { ADD_FAILURE() << e; });
    }
    // The textures belong to the device's renderer, so the cache is dropped here while the device
    // still exists.
    void TearDown() override { sprites.reset(); }

    // The size asked for is that of the texture, not of the quad it is drawn on. Callers do not
    // free the result.
    SDL_Texture* Sprite(const std::string& path, int w = 40, int h = 40) {
        SDL_Texture* texture = sprites->Get(path, w, h);
        EXPECT_TRUE(texture) << path;
        return texture;
    }

    std::unique_ptr<SpriteCache> sprites;
};

TEST_F(RenderDeviceTest, ClearFillsTheWholeTarget) {
    EXPECT_EQ(device->DrawableSize(), glm::ivec2(200, 100));
    device->Clear(Color{0.0f, 0.0f, 1.0f, 1.0f});
    const RgbaImage frame = device->ReadPixels();
    ASSERT_EQ(frame.width, 200);
    ASSERT_EQ(frame.height, 100);
    // Opposite corners, the first pixel and the last one, show that the clear reaches every edge.
    ExpectNear(PixelAt(frame, 0, 0), blue, 0, "top-left");
    ExpectNear(PixelAt(frame, 199, 99), blue, 0, "bottom-right");
}

// Only opaque art that is copied over every pixel makes the frame's clear needless.
TEST_F(RenderDeviceTest, OnlyOpaqueArtOverTheWholeTargetCoversIt) {
    SDL_Texture* opaque = Sprite("red_square.svg", 200, 100);
    SDL_Texture* translucent = Sprite("half_red_square.svg", 200, 100);
    // A null texture would turn the other rows into copies of the "no texture" case.
    ASSERT_TRUE(opaque && translucent);
    const auto whole = RectCorners(0, 0, 200, 100);
    const auto wider = RectCorners(-10, -5, 220, 110);
    const auto strip = RectCorners(1, 0, 199, 100);
    // The bounding box, x -40..240 and y -30..130, holds the whole target, but the quad does not:
    // its top edge crosses x = 0 at about y = 3.8 and leaves the corner above it open. A test of
    // the bounds alone would get this wrong.
    const glm::vec2 turned[4] = {{-20, 130}, {-40, 10}, {220, -30}, {240, 90}};
    struct Case {
        SDL_Texture* texture;
        const glm::vec2* corners;
        UvRect uv;
        Color tint;
        bool covers;
        const char* what;
    } cases[] = {
        {opaque, whole.data(), {}, Color{}, true, "opaque, exactly the target"},
        {opaque, wider.data(), {}, Color{}, true, "opaque, beyond every edge"},
        {opaque, whole.data(), UvRect{0.1f, 0.1f, 0.6f, 0.9f}, Color{0.5f, 1, 1, 1}, true, "a part, tinted"},
        {opaque, strip.data(), {}, Color{}, false, "a column left"},
        {opaque, whole.data(), {}, Color{1, 1, 1, 0.99f}, false, "see-through tint"},
        {translucent, whole.data(), {}, Color{}, false, "art with see-through pixels"},
        {opaque, turned, {}, Color{}, false, "turned"},
        {nullptr, whole.data(), {}, Color{}, false, "no texture"},
    };
    // A tint of (0.5, 1, 1, 1) only darkens and keeps the art opaque, and a part of the art covers
    // as well as the whole. An alpha of 0.99 is enough to let the old frame show through.
    for (const Case& c : cases)
        EXPECT_EQ(device->CoversTargetOpaquely(c.texture, c.corners, c.uv, c.tint), c.covers) << c.what;
}

TEST_F(RenderDeviceTest, OnlyAnOpaqueColourOverTheWholeTargetCoversIt) {
    const auto whole = RectCorners(0, 0, 200, 100);
    const auto wider = RectCorners(-10, -5, 220, 110);
    const auto strip = RectCorners(0, 1, 200, 99);
    const glm::vec2 turned[4] = {{-20, 130}, {-40, 10}, {220, -30}, {240, 90}};
    const struct {
        const glm::vec2* corners;
        Color colour;
        bool covers;
        const char* what;
    } cases[] = {
        {whole.data(), Color{0.2f, 0.4f, 0.6f, 1}, true, "opaque, exactly the target"},
        {wider.data(), Color{0, 0, 0, 1}, true, "opaque, beyond every edge"},
        {strip.data(), Color{0, 0, 0, 1}, false, "a row left"},
        {whole.data(), Color{0, 0, 0, 0.99f}, false, "see-through"},
        {turned, Color{0, 0, 0, 1}, false, "turned"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device->CoversTargetWithColour(c.corners, c.colour), c.covers) << c.what;
}

TEST_F(RenderDeviceTest, TintMultipliesColourAndAlpha) {
    struct Case {
        const char* sprite;
        Color background;
        Color tint;
        Rgb expected;
    };
    // Each channel is art times tint: 255 * 0.5 gives about 128. In the third row the alpha of 0.5
    // mixes red half and half with black, which also gives 128.
    const Case cases[] = {
        {"white_square.svg", {0, 0, 0, 1}, {1, 0.5f, 0, 1}, {255, 128, 0}},
        {"white_square.svg", {0, 0, 0, 1}, {1, 1, 1, 1}, {255, 255, 255}},
        {"red_square.svg", {0, 0, 0, 1}, {1, 1, 1, 0.5f}, {128, 0, 0}},
        {"red_square.svg", {0, 0, 0, 1}, {0, 1, 1, 1}, {0, 0, 0}}, // red times cyan is black
    };
    for (const Case& c : cases) {
        device->Clear(c.background);
        const auto corners = RectCorners(20, 20, 40, 40);
        device->DrawTexturedQuad(Sprite(c.sprite), corners.data(), {}, c.tint);
        const RgbaImage frame = device->ReadPixels();
        // The centre of the quad, which spans 20..60 both ways. The tolerance of 3 leaves room for
        // rounding in the blend.
        ExpectNear(PixelAt(frame, 40, 40), c.expected, 3, c.sprite);
        // Two outside points are compared with each other, so the check holds whatever the
        // background is.
        ExpectNear(PixelAt(frame, 10, 10), PixelAt(frame, 199, 99), 0, "outside the quad");
    }
}

TEST_F(RenderDeviceTest, TintsOfOneTextureInOneFrameStaySeparate) {
    // The four draws below share this texture, and the frame is read only after the last one. A
    // tint kept as state of the texture must therefore not reach earlier or later draws.
    SDL_Texture* texture = Sprite("white_square.svg");
    device->Clear(Color{0, 0, 0, 1});
    device->DrawTexturedQuad(texture, RectCorners(0, 0, 50, 50).data(), {}, Color{1, 0, 0, 1});
    device->DrawTexturedQuad(texture, RectCorners(60, 0, 50, 50).data(), {}, Color{0, 0, 1, 1});
    // A square standing on its corner around (150, 70), so a turned quad is mixed in with the
    // upright ones.
    const glm::vec2 turned[4] = {{150, 90}, {130, 70}, {150, 50}, {170, 70}};
    device->DrawTexturedQuad(texture, turned, {}, Color{0, 1, 0, 0.5f});
    // Uses the default tint and must come out white, even though the draw before it was green and
    // half transparent.
    device->DrawTexturedQuad(texture, RectCorners(0, 60, 50, 30).data());
    const RgbaImage frame = device->ReadPixels();
    ExpectNear(PixelAt(frame, 25, 25), red, 0, "first");
    ExpectNear(PixelAt(frame, 85, 25), blue, 0, "second");
    ExpectNear(PixelAt(frame, 150, 70), {0, 128, 0}, 3, "turned, half alpha");
    ExpectNear(PixelAt(frame, 25, 75), white, 0, "untinted after tinted draws");
}

TEST_F(RenderDeviceTest, MirroredAndTurnedRectanglesKeepTheirOrientation) {
    // two_ids.svg is blue on its left side; every case names where its left side should land.
    SDL_Texture* texture = Sprite("two_ids.svg", 100, 50);
    struct Case {
        const char* name;
        std::array<glm::vec2, 4> corners; // bl, tl, tr, br
        // One pixel where the blue side must land, and one where the art is empty and the black
        // background must show.
        glm::ivec2 bluePixel, emptyPixel;
    };
    // Follow the left side, the first two corners. In the mirrored row they have x = 150, so blue
    // shows at x = 140. In the quarter turn they run from (75, 0) to (125, 0), along the top, so
    // blue shows at (100, 10).
    const Case cases[] = {
        {"upright", RectCorners(50, 25, 100, 50), {60, 50}, {140, 70}},
        {"mirrored by a negative x scale", {{{150, 75}, {150, 25}, {50, 25}, {50, 75}}}, {140, 50}, {60, 70}},
        {"turned a quarter clockwise", {{{75, 0}, {125, 0}, {125, 100}, {75, 100}}}, {100, 10}, {80, 90}},
        {"skewed", {{{40, 75}, {60, 25}, {160, 25}, {140, 75}}}, {60, 50}, {140, 70}},
    };
    for (const Case& c : cases) {
        device->Clear(Color{0, 0, 0, 1});
        device->DrawTexturedQuad(texture, c.corners.data());
        const RgbaImage frame = device->ReadPixels();
        ExpectNear(PixelAt(frame, c.bluePixel.x, c.bluePixel.y), blue, 0, c.name);
        ExpectNear(PixelAt(frame, c.emptyPixel.x, c.emptyPixel.y), black, 0, c.name);
    }
}

TEST_F(RenderDeviceTest, HalfTransparentRedOverWhiteIsPinkNotDark) {
    device->Clear(Color{1, 1, 1, 1});
    const auto corners = RectCorners(50, 20, 60, 60);
    device->DrawTexturedQuad(Sprite("half_red_square.svg"), corners.data());
    // Half red over white keeps red at 255 and leaves 255 * 0.5, about 128, of green and blue. If
    // the alpha were applied twice to the art, red would drop to about 191 and the result would
    // look dirty.
    ExpectNear(PixelAt(device->ReadPixels(), 80, 50), {255, 128, 128}, 4, "half red over white");
}

TEST_F(RenderDeviceTest, RotatedQuadDrawsADiamond) {
    device->Clear(Color{0, 0, 0, 1});
    // The square turned by 45 degrees around (100, 50): corners bl, tl, tr, br.
    const glm::vec2 corners[4] = {{70, 50}, {100, 20}, {130, 50}, {100, 80}};
    device->DrawTexturedQuad(Sprite("red_square.svg"), corners);
    const RgbaImage frame = device->ReadPixels();
    // A point is inside when its distances from the centre in x and y add up to less than 30.
    // (120, 50) gives 20 and is red, while (75, 25) gives 50 and is outside, though still within
    // the bounding box.
    ExpectNear(PixelAt(frame, 100, 50), red, 0, "centre");
    ExpectNear(PixelAt(frame, 120, 50), red, 0, "near the right tip");
    ExpectNear(PixelAt(frame, 75, 25), black, 0, "corner of the bounding box");
    ExpectNear(PixelAt(frame, 125, 75), black, 0, "opposite corner of the bounding box");
}

TEST_F(RenderDeviceTest, FlipAndUvRectChooseThePartShown) {
    // two_ids.svg: blue on its left 40%, magenta up on the right.
    const auto corners = RectCorners(0, 0, 200, 100);
    SDL_Texture* texture = Sprite("two_ids.svg", 200, 100);
    device->Clear(Color{0, 0, 0, 1});
    // Flipped sideways, the blue 40% lands at x 120..200, and the part that is empty in the art
    // comes to the left.
    device->DrawTexturedQuad(texture, corners.data(), {}, {}, true, false);
    RgbaImage frame = device->ReadPixels();
    ExpectNear(PixelAt(frame, 190, 50), blue, 0, "flipped: blue on the right");
    ExpectNear(PixelAt(frame, 10, 50), black, 0, "flipped: left is empty");

    device->Clear(Color{0, 0, 0, 1});
    // Stretches the left 40% over the whole quad. Even x = 195 then reads the art at 0.39 of its
    // width, which is still blue.
    device->DrawTexturedQuad(texture, corners.data(), UvRect{0.0f, 0.0f, 0.4f, 1.0f});
    frame = device->ReadPixels();
    ExpectNear(PixelAt(frame, 5, 5), blue, 0, "uv left edge");
    ExpectNear(PixelAt(frame, 195, 95), blue, 0, "uv right edge: still the blue part");
}

// Which of the four quadrants of the quad at (40,0)-(160,100) show the sprite.
struct Quadrants {
    bool topLeft, topRight, bottomLeft, bottomRight;
};

Quadrants Covered(const RgbaImage& frame) {
    // Probes the middle of each quadrant, away from the cuts at x = 100 and y = 50. Looking at red
    // alone is enough because the test draws red on black.
    const auto red = [&](int x, int y) { return PixelAt(frame, x, y)[0] > 200; };
    return {red(70, 25), red(130, 25), red(70, 75), red(130, 75)};
}

TEST_F(RenderDeviceTest, FillAmountsCutTheImage) {
    struct Case {
        const char* name;
        ImageFill fill;
        Quadrants expected;
    };
    const Case cases[] = {
        {"horizontal 0.5 from left", {FillMethod::Horizontal, 0, 0.5f, true}, {true, false, true, false}},
        {"horizontal 0.5 from right", {FillMethod::Horizontal, 1, 0.5f, true}, {false, true, false, true}},
        {"vertical 0.5 from bottom", {FillMethod::Vertical, 0, 0.5f, true}, {false, false, true, true}},
        {"vertical 0.5 from top", {FillMethod::Vertical, 1, 0.5f, true}, {true, true, false, false}},
        {"radial 0.25 from bottom clockwise",
         {FillMethod::Radial360, 0, 0.25f, true},
         {false, false, true, false}},
        {"radial 0.25 from bottom anticlockwise",
         {FillMethod::Radial360, 0, 0.25f, false},
         {false, false, false, true}},
        {"radial 0.25 from top clockwise",
         {FillMethod::Radial360, 2, 0.25f, true},
         {false, true, false, false}},
        {"radial 0.75 from bottom clockwise",
         {FillMethod::Radial360, 0, 0.75f, true},
         {true, true, true, false}},
        {"radial 1", {FillMethod::Radial360, 0, 1.0f, true}, {true, true, true, true}},
        {"amount 0", {FillMethod::Horizontal, 0, 0.0f, true}, {false, false, false, false}},
    };
    const auto corners = RectCorners(40, 0, 120, 100);
    // The same parts show of a red sprite, of a plain red colour (no texture) and of either
    // mirrored by its corners.
    const auto mirrored = std::array{corners[3], corners[2], corners[1], corners[0]};
    const struct {
        SDL_Texture* texture;
        Color tint;
        const glm::vec2* corners;
        bool mirrored;
        const char* what;
    } looks[] = {{Sprite("red_square.svg"), Color{}, corners.data(), false, "sprite"},
                 {nullptr, Color{1, 0, 0, 1}, corners.data(), false, "plain colour"},
                 {nullptr, Color{1, 0, 0, 1}, mirrored.data(), true, "plain colour, mirrored"}};
    for (const auto& look : looks)
        for (const Case& c : cases) {
            device->Clear(Color{0, 0, 0, 1});
            device->DrawTexturedQuadFilled(look.texture, look.corners, {}, look.tint, false, false, c.fill);
            Quadrants q = Covered(device->ReadPixels());
            if (look.mirrored) std::swap(q.topLeft, q.topRight), std::swap(q.bottomLeft, q.bottomRight);
            if (look.mirrored && c.fill.method == FillMethod::Radial360) continue; // the sweep turns too
            EXPECT_EQ(q.topLeft, c.expected.topLeft) << c.name << ", " << look.what;
            EXPECT_EQ(q.topRight, c.expected.topRight) << c.name << ", " << look.what;
            EXPECT_EQ(q.bottomLeft, c.expected.bottomLeft) << c.name << ", " << look.what;
            EXPECT_EQ(q.bottomRight, c.expected.bottomRight) << c.name << ", " << look.what;
        }
}

TEST_F(RenderDeviceTest, RadialFillEdgeFollowsTheSweptAngle) {
    // 0.125 from the bottom, clockwise: the wedge from straight down to down-left (45 degrees).
    device->Clear(Color{0, 0, 0, 1});
    const auto corners = RectCorners(50, 0, 100, 100);
    device->DrawTexturedQuadFilled(Sprite("red_square.svg"), corners.data(), {}, {}, false, false,
                                   ImageFill{FillMethod::Radial360, 0, 0.125f, true});
    const RgbaImage frame = device->ReadPixels();
    // The centre is (100, 50), and the angle is measured from straight down. (92, 95) is about 10
    // degrees to the left and (60, 95) about 42, both within 45; (55, 70) is at about 66 and past
    // the edge.
    ExpectNear(PixelAt(frame, 92, 95), red, 0, "just left of straight down");
    ExpectNear(PixelAt(frame, 60, 95), red, 0, "just above the diagonal");
    ExpectNear(PixelAt(frame, 55, 70), black, 0, "past the diagonal");
    ExpectNear(PixelAt(frame, 108, 95), black, 0, "right of straight down");
}

TEST_F(RenderDeviceTest, ShapesCoverTheirInsideOnly) {
    device->Clear(Color{0, 0, 0, 1});
    const auto quad = RectCorners(10, 10, 30, 30);
    device->DrawFilledQuad(quad.data(), Color{0, 0, 1, 1});
    const glm::vec2 triangle[3] = {{60, 90}, {90, 10}, {120, 90}};
    device->DrawPolygon(triangle, Color{1, 0, 0, 1});
    device->DrawCircle({170, 50}, 20, Color{1, 1, 1, 1});
    const RgbaImage frame = device->ReadPixels();
    ExpectNear(PixelAt(frame, 25, 25), blue, 0, "quad");
    // The quad ends at x = 40, so this is just beyond it.
    ExpectNear(PixelAt(frame, 45, 25), black, 0, "right of the quad");
    ExpectNear(PixelAt(frame, 90, 70), red, 0, "triangle");
    // Inside the triangle's bounding box, but at y = 20 its left edge is at about x = 86.
    ExpectNear(PixelAt(frame, 65, 20), black, 0, "beside the triangle");
    ExpectNear(PixelAt(frame, 170, 50), white, 0, "circle centre");
    // 16 pixels off the centre in both directions is a distance of about 22.6, more than the
    // radius of 20.
    ExpectNear(PixelAt(frame, 186, 34), black, 0, "inside the circle's box, outside the disc");
}

TEST_F(RenderDeviceTest, ThickLineCoversItsPathAndJoints) {
    const glm::vec2 path[3] = {{20, 80}, {100, 80}, {100, 10}};
    // Both joins must fill the probed corner, so the same expectations serve for each.
    for (LineJoin join : {LineJoin::Mitre, LineJoin::Round}) {
        device->Clear(Color{0, 0, 0, 1});
        device->DrawThickLine(path, 10.0f, Color{0, 1, 0, 1}, join);
        const RgbaImage frame = device->ReadPixels();
        const Rgb green{0, 255, 0};
        ExpectNear(PixelAt(frame, 60, 80), green, 0, "first segment's midpoint");
        // The width of 10 reaches 5 to either side of the path at y = 80: 4 pixels away is
        // covered, 8 is not.
        ExpectNear(PixelAt(frame, 60, 84), green, 0, "within half the width");
        ExpectNear(PixelAt(frame, 60, 88), black, 0, "beyond half the width");
        ExpectNear(PixelAt(frame, 100, 45), green, 0, "second segment's midpoint");
        // Neither segment alone covers this point: the first ends at x = 100 and the second at y =
        // 80. Only the joint can fill it.
        ExpectNear(PixelAt(frame, 102, 82), green, 0, "outer corner of the joint");
        ExpectNear(PixelAt(frame, 150, 45), black, 0, "away from the line");
    }
}

TEST_F(RenderDeviceTest, DegenerateShapesDrawNothing) {
    device->Clear(Color{0, 0, 0, 1});
    // Three equal points give a line without length, and the polygon below takes just two of them.
    // All the shapes would touch (50, 50), so one probe is enough to catch any of them.
    const glm::vec2 same[3] = {{50, 50}, {50, 50}, {50, 50}};
    device->DrawThickLine(same, 10.0f, Color{1, 1, 1, 1});
    device->DrawPolygon(std::span<const glm::vec2>(same, 2), Color{1, 1, 1, 1});
    device->DrawCircle({50, 50}, 0.0f, Color{1, 1, 1, 1});
    device->DrawTexturedQuad(nullptr, RectCorners(0, 0, 200, 100).data());
    ExpectNear(PixelAt(device->ReadPixels(), 50, 50), black, 0, "nothing drawn");
}

TEST_F(RenderDeviceTest, StreamingSurfaceUploadsOnlyWhenItsVersionChanges) {
    std::vector<std::uint8_t> pixels(8 * 8 * 4, 255); // opaque white
    // Leaves the fourth byte of each pixel alone, so alpha stays at 255.
    const auto paint = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = r;
            pixels[i + 1] = g;
            pixels[i + 2] = b;
        }
    };
    const auto corners = RectCorners(0, 0, 80, 80);
    // The pixel buffer is shared with the paint helper, so it may already have changed when this
    // draws. Whether the change shows depends only on the version passed in.
    const auto drawAndRead = [&](std::uint64_t version) {
        device->Clear(Color{0, 0, 0, 1});
        device->DrawRgbaPixels(7, pixels.data(), 8, 8, version, corners.data());
        return PixelAt(device->ReadPixels(), 40, 40);
    };
    paint(255, 0, 0);
    ExpectNear(drawAndRead(1), red, 0, "first upload");
    paint(0, 0, 255);
    // The buffer is blue by now, but version 1 has been uploaded before, so the frame still shows
    // red and the upload count stays at 1.
    ExpectNear(drawAndRead(1), red, 0, "same version: the old pixels stay");
    EXPECT_EQ(device->RgbaUploadCount(), 1);
    ExpectNear(drawAndRead(2), blue, 0, "new version");
    EXPECT_EQ(device->RgbaUploadCount(), 2);
    // Forgets the surface together with its version. Drawing version 2 again therefore needs a
    // third upload, although the number has not changed.
    device->ReleaseRgbaSurface(7);
    ExpectNear(drawAndRead(2), blue, 0, "a released surface uploads again");
    EXPECT_EQ(device->RgbaUploadCount(), 3);
}

TEST_F(RenderDeviceTest, ResizeKeepsTexturesUsable) {
    SDL_Texture* texture = Sprite("red_square.svg", 20, 20);
    ASSERT_TRUE(device->Resize(320, 240));
    EXPECT_EQ(device->DrawableSize(), glm::ivec2(320, 240));
    device->Clear(Color{0, 0, 0, 1});
    device->DrawTexturedQuad(texture, RectCorners(280, 200, 20, 20).data());
    const glm::vec2 triangle[3] = {{300, 230}, {319, 230}, {319, 239}};
    device->DrawPolygon(triangle, Color{0, 0, 1, 1}); // drawn by SDL, into the new frame
    const RgbaImage frame = device->ReadPixels();
    ASSERT_EQ(frame.width, 320);
    ExpectNear(PixelAt(frame, 290, 210), red, 0, "drawn after the resize");
    ExpectNear(PixelAt(frame, 316, 235), blue, 0, "a shape after the resize");
    EXPECT_FALSE(device->Resize(0, 10));
    EXPECT_EQ(device->DrawableSize(), glm::ivec2(320, 240));
}

// The frame remembers what was drawn over its backdrop and restores only that when the same
// backdrop is laid again. A device that draws a sequence of frames so must come out as one that
// draws them without a backdrop (the same solid art drawn from a texture a size larger, which
// paints the same pixels), whatever draws them: own blits, SDL's shapes, clears, streams,
// viewports, a resize.
TEST(RenderDeviceBackdropTest, RestoringTheBackdropDrawsWhatLayingItWholeDraws) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    struct Painter {
        std::unique_ptr<RenderDevice> device;
        std::unique_ptr<SpriteCache> sprites;
        bool withBackdrop;
        Painter(bool withBackdrop) : withBackdrop(withBackdrop) {
            std::string error;
            device = RenderDevice::CreateHeadless(200, 100, error);
            EXPECT_TRUE(device) << error;
            sprites = std::make_unique<SpriteCache>(
                device->Renderer(), std::vector<std::string>{FAIRYTALE_TEST_FIXTURES "/sprites"},
                [](const std::string& e) { ADD_FAILURE() << e; });
        }
        // Solid opaque art over the whole viewport.
        void Backdrop(const char* file, int w, int h) {
            const int extra = withBackdrop ? 0 : 1;
            device->DrawTexturedQuad(sprites->Get(file, w + extra, h + extra),
                                     RectCorners(0, 0, float(w), float(h)).data());
        }
        void Backdrop(const char* file = "red_square.svg") {
            const glm::ivec2 size = device->DrawableSize();
            Backdrop(file, size.x, size.y);
        }
        void Circle(float x, float y, float angle) {
            const glm::vec2 c{x, y}, across{std::cos(angle) * 20.0f, std::sin(angle) * 20.0f},
                down{-across.y, across.x};
            const glm::vec2 corners[4] = {c - across + down, c - across - down, c + across - down,
                                          c + across + down};
            device->DrawTexturedQuad(sprites->Get("green_circle.svg", 40, 40), corners);
        }
    };
    std::vector<std::uint8_t> stream(8 * 8 * 4, 200);
    const std::vector<std::pair<const char*, std::function<void(Painter&)>>> frames = {
        {"a backdrop and a turned circle", [](Painter& p) { p.Backdrop(), p.Circle(30, 20, 0.3f); }},
        {"the circle moved, shapes by SDL",
         [](Painter& p) {
             p.Backdrop();
             p.Circle(150, 70, -0.2f);
             const glm::vec2 triangle[3] = {{60, 90}, {90, 40}, {120, 95}};
             p.device->DrawPolygon(triangle, Color{0, 0, 1, 1});
             const glm::vec2 line[3] = {{5, 5}, {100, 30}, {190, 8}};
             p.device->DrawThickLine(line, 6.0f, Color{1, 1, 0, 0.8f}, LineJoin::Round);
         }},
        {"the backdrop alone", [](Painter& p) { p.Backdrop(); }},
        {"rectangles, discs and a stream",
         [&](Painter& p) {
             p.Backdrop();
             p.device->DrawFilledQuad(RectCorners(10, 60, 30, 25).data(), Color{1, 1, 1, 0.5f});
             const glm::vec2 turned[4] = {{40, 95}, {30, 70}, {70, 55}, {80, 80}};
             p.device->DrawFilledQuad(turned, Color{1, 0, 1, 0.7f});
             p.device->DrawCircle({170, 20}, 12.0f, Color{0, 1, 1, 1});
             p.device->DrawRgbaPixels(3, stream.data(), 8, 8, 1, RectCorners(100, 10, 24, 24).data());
         }},
        {"the backdrop alone again", [](Painter& p) { p.Backdrop(); }},
        {"a clear under the backdrop, a tinted copy",
         [](Painter& p) {
             p.device->Clear(Color{0, 0, 1, 1});
             p.Backdrop();
             p.device->DrawTexturedQuad(p.sprites->Get("white_square.svg", 50, 50),
                                        RectCorners(70, 20, 50, 50).data(), {}, Color{1, 0.5f, 0.2f, 0.7f});
         }},
        {"another backdrop", [](Painter& p) { p.Backdrop("white_square.svg"), p.Circle(100, 50, 2.0f); }},
        {"the first backdrop once more", [](Painter& p) { p.Backdrop(); }},
        {"a viewport",
         [](Painter& p) {
             p.device->SetViewport(20, 10, 150, 80);
             p.Backdrop("white_square.svg", 150, 80);
             p.Circle(140, 70, 0.0f);
             p.device->ResetViewport();
         }},
        {"the viewport moved",
         [](Painter& p) {
             p.device->SetViewport(30, 15, 150, 80);
             p.Backdrop("white_square.svg", 150, 80);
             p.device->ResetViewport();
         }},
        {"the whole frame once more", [](Painter& p) { p.Backdrop(), p.Circle(5, 5, 1.0f); }},
        {"a viewport before a resize",
         [](Painter& p) {
             p.device->SetViewport(0, 0, 150, 80);
             p.Backdrop("white_square.svg", 150, 80);
             p.device->ResetViewport();
         }},
        {"the same viewport after a resize",
         [](Painter& p) {
             p.device->Resize(240, 120);
             p.device->SetViewport(0, 0, 150, 80);
             p.Backdrop("white_square.svg", 150, 80);
             p.device->ResetViewport();
         }},
        {"the whole frame after the resize", [](Painter& p) { p.Backdrop(), p.Circle(230, 110, 0.5f); }},
        {"the backdrop alone at the new size", [](Painter& p) { p.Backdrop(); }},
    };
    Painter optimised(true), reference(false);
    for (const auto& [what, frame] : frames) {
        frame(optimised);
        frame(reference);
        EXPECT_EQ(optimised.device->ReadPixels().pixels, reference.device->ReadPixels().pixels) << what;
    }
}

TEST_F(RenderDeviceTest, SavePngWritesTheFrame) {
    device->Clear(Color{0, 0, 0, 1});
    // Only the left half is painted, so the saved file also shows whether rows and columns are in
    // place.
    device->DrawFilledQuad(RectCorners(0, 0, 100, 100).data(), Color{1, 0, 0, 1});
    const std::string path = (std::filesystem::temp_directory_path() / "render_device_test.png").string();
    std::string error;
    ASSERT_TRUE(device->SavePng(path, error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    // The loader may choose another pixel layout. After the conversion the bytes are in the order
    // red, green, blue, alpha, so the first byte of a pixel is its red.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->w, 200);
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    // Rows are stepped by the pitch, in bytes, because a row may be longer than its pixels need.
    // This is row 50, column 10, at 4 bytes per pixel.
    EXPECT_EQ(bytes[50 * rgba->pitch + 10 * 4], 255); // red on the left
    EXPECT_EQ(bytes[50 * rgba->pitch + 150 * 4], 0);  // black on the right
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);

    // The folder does not exist, so saving must fail, and the message must name the path that
    // could not be written.
    EXPECT_FALSE(device->SavePng("/no/such/folder/x.png", error));
    EXPECT_NE(error.find("/no/such/folder/x.png"), std::string::npos) << error;
}

TEST(RenderDeviceWindowTest, WithoutADisplayCreateWindowFailsSoTheCallerCanFallBack) {
    // Set before the window is asked for, because SDL reads the variable when its video part
    // starts. It stays set for the rest of the process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    EXPECT_FALSE(RenderDevice::CreateWindow("test", 320, 200, true, error));
    EXPECT_FALSE(error.empty());
    // A width of 0 is refused for an off-screen device too.
    EXPECT_FALSE(RenderDevice::CreateHeadless(0, 100, error));
}

} // namespace
} // namespace platform
