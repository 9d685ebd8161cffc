#include "platform/render/SvgRasterizer.h"
#include "SourcePaths.h"

#include <gtest/gtest.h>

#include <cstring>

#ifndef FAIRYTALE_TEST_FIXTURES
#error "FAIRYTALE_TEST_FIXTURES must name the tests/fixtures folder"
#endif

namespace platform {
namespace {

// The name may end in "#id"; it is passed on unchanged for the rasterizer to split.
std::string Sprite(const std::string& name) {
    return std::string(FAIRYTALE_TEST_FIXTURES) + "/sprites/" + name;
}

// Without a '#' the id is empty, which stands for the whole drawing.
TEST(SpritePathTest, SplitsFileAndElementId) {
    const SpritePath whole = SpritePath::Parse("ui/hat.svg");
    EXPECT_EQ(whole.file, "ui/hat.svg");
    EXPECT_EQ(whole.id, "");
    const SpritePath part = SpritePath::Parse("ui/hat.svg#brim");
    EXPECT_EQ(part.file, "ui/hat.svg");
    EXPECT_EQ(part.id, "brim");
}

TEST(SvgRasterizerTest, UnpremultipliesNativeArgb) {
    // Half-transparent pure red as cairo stores it: premultiplied, 0xAARRGGBB in a native word.
    const std::uint32_t words[3] = {0x80800000u, 0x00000000u, 0xff00ff00u};
    unsigned char bytes[12];
    // Copying the words keeps the machine's own byte order, which is how the converter has to read
    // them.
    std::memcpy(bytes, words, sizeof bytes);
    RgbaImage out;
    // Three pixels in one row, with a stride of 12 bytes.
    UnpremultiplyArgb32(bytes, 3, 1, 12, out);
    ASSERT_EQ(out.pixels.size(), 12u);
    // Red 0x80 at alpha 0x80 is full red once divided by alpha: 128 * 255 / 128 = 255.
    EXPECT_EQ(out.At(0, 0)[0], 255);
    EXPECT_EQ(out.At(0, 0)[1], 0);
    EXPECT_EQ(out.At(0, 0)[3], 0x80);
    // With alpha 0 there is no colour to recover, so just the alpha is checked.
    EXPECT_EQ(out.At(1, 0)[3], 0);
    EXPECT_EQ(out.At(2, 0)[0], 0);
    EXPECT_EQ(out.At(2, 0)[1], 255);
    EXPECT_EQ(out.At(2, 0)[3], 255);
}

TEST(SvgRasterizerTest, HalfTransparentShapeKeepsItsColourAcrossTheEdge) {
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(SvgRasterizer::RasterizeFile(Sprite("green_circle.svg"), 40, 40, image, error)) << error;
    const std::uint8_t* centre = image.At(20, 20);
    EXPECT_NEAR(centre[3], 128, 2);
    EXPECT_GE(centre[1], 250) << "green must come out straight, not premultiplied";
    EXPECT_EQ(image.At(0, 0)[3], 0);
    // Anti-aliased rim pixels: partial alpha, colour still pure green.
    int rimPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const std::uint8_t* p = image.At(x, y);
            // The inside has alpha near 128, so the upper limit keeps to the rim. The lower one
            // skips the faintest pixels, where rounding in eight bits leaves too little colour to
            // judge.
            if (p[3] > 10 && p[3] < 118) {
                ++rimPixels;
                EXPECT_GE(p[1], 240) << "at " << x << "," << y;
                EXPECT_LE(p[0], 10) << "at " << x << "," << y;
            }
        }
    EXPECT_GE(rimPixels, 1);
}

TEST(SvgRasterizerTest, ElementIsCroppedToItsBoundsAndStretched) {
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(SvgRasterizer::RasterizeFile(Sprite("two_ids.svg#right"), 30, 30, image, error)) << error;
    // Steps of 29 visit 0 and 29, so these are the four corner pixels. Solid magenta in each shows
    // that the element was cropped without a margin and stretched over the whole image.
    for (int y = 0; y < 30; y += 29)
        for (int x = 0; x < 30; x += 29) {
            const std::uint8_t* p = image.At(x, y);
            EXPECT_EQ(p[0], 255) << x << "," << y;
            EXPECT_EQ(p[1], 0) << x << "," << y;
            EXPECT_EQ(p[2], 255) << x << "," << y;
            EXPECT_EQ(p[3], 255) << x << "," << y;
        }
}

TEST(SvgRasterizerTest, WholeFileFillsTheRequestedSize) {
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(SvgRasterizer::RasterizeFile(Sprite("two_ids.svg"), 100, 20, image, error)) << error;
    EXPECT_EQ(image.width, 100);
    EXPECT_EQ(image.height, 20);
    EXPECT_EQ(image.At(10, 19)[2], 255); // blue rect reaches the bottom row when stretched
    // Row 19 of 20 is at about 48 of the drawing's 50 units, well below the rectangle's end at 25.
    // Column 75 is within its width, so only the height makes it empty.
    EXPECT_EQ(image.At(75, 19)[3], 0);   // below the magenta rect
    EXPECT_EQ(image.At(75, 6)[0], 255);  // inside the magenta rect (y 10..25 of 50 -> 4..10)
}

TEST(SvgRasterizerTest, ReportsNaturalSizeOfFileAndElement) {
    std::string error;
    auto svg = SvgRasterizer::Open(Sprite("two_ids.svg"), error);
    ASSERT_TRUE(svg) << error;
    auto file = svg->Bounds("", error);
    ASSERT_TRUE(file);
    EXPECT_DOUBLE_EQ(file->width, 100.0); // only a viewBox: it gives the size
    EXPECT_DOUBLE_EQ(file->height, 50.0);
    auto right = svg->Bounds("right", error);
    ASSERT_TRUE(right) << error;
    // In drawing units, not pixels: 30 wide with an aspect of 2 means 15 high, matching the y
    // range 10 to 25.
    EXPECT_NEAR(right->x, 60.0, 1e-6);
    EXPECT_NEAR(right->width, 30.0, 1e-6);
    EXPECT_NEAR(right->Aspect(), 2.0, 1e-6);

    auto circle = SvgRasterizer::Open(Sprite("green_circle.svg"), error);
    ASSERT_TRUE(circle) << error;
    EXPECT_DOUBLE_EQ(circle->Bounds("", error)->width, 40.0);
}

TEST(SvgRasterizerTest, ErrorsNameTheFileAndTheMissingPart) {
    struct Case {
        std::string sprite;
        std::string expectedInError;
    };
    const Case cases[] = {
        {Sprite("no_such_file.svg"), "no_such_file.svg"},
        {Sprite("broken.svg"), "broken.svg"},
        {Sprite("two_ids.svg#middle"), "'middle'"},
        // Entities are refused before the file is parsed (a loop of them is the XML parser's trouble).
        {Sprite("entity_loop.svg"),
         "entity_loop.svg' declares entities (<!ENTITY ...>), which sprites may not; it is not read"},
    };
    for (const Case& c : cases) {
        RgbaImage image;
        std::string error;
        EXPECT_FALSE(SvgRasterizer::RasterizeFile(c.sprite, 10, 10, image, error)) << c.sprite;
        EXPECT_NE(error.find(c.expectedInError), std::string::npos) << error;
    }
}

TEST(SvgRasterizerTest, RefusesUnusableSizes) {
    std::string error;
    auto svg = SvgRasterizer::Open(Sprite("red_square.svg"), error);
    ASSERT_TRUE(svg) << error;
    RgbaImage image;
    // Zero, negative and very large sides are refused with false. The same opened drawing must
    // still render afterwards, down to a single pixel.
    EXPECT_FALSE(svg->Rasterize("", 0, 10, image, error));
    EXPECT_FALSE(svg->Rasterize("", 10, -1, image, error));
    EXPECT_FALSE(svg->Rasterize("", 100000, 10, image, error));
    EXPECT_TRUE(svg->Rasterize("", 1, 1, image, error));
}

} // namespace
} // namespace platform
