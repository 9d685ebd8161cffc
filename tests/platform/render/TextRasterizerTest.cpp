#include "platform/render/TextRasterizer.h"
#include "platform/render/RenderDevice.h"
#include "support/HeadlessDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

class TextRasterizerTest : public testing_support::HeadlessDeviceTest<200, 100> {
protected:
    // The callback holds a pointer to the fixture. That works because each rasterizer is local to
    // a test body and is gone before the fixture is.
    TextRasterizer::ErrorCallback Collect() {
        return [this](const std::string& e) { errors.push_back(e); };
    }

    std::vector<std::string> errors;
};

TEST_F(TextRasterizerTest, TextDrawsDarkPixelsInsideItsBoxOnly) {
    TextRasterizer text(device->Renderer(), Collect());
    const SDL_FRect box{30, 20, 140, 60};
    for (TextStyle style : {TextStyle::Regular, TextStyle::Bold}) {
        const auto* rendered = text.Get("Hello", 32, style);
        ASSERT_TRUE(rendered);
        // Back to white for each style; otherwise the regular text's dark pixels would still be
        // counted for the bold one.
        device->Clear(Color{1, 1, 1, 1});
        const SDL_FRect at = TextRasterizer::Place(*rendered, box, TextAlignX::Center, TextAlignY::Middle);
        device->DrawTexturedQuad(rendered->texture, RectCorners(at.x, at.y, at.w, at.h).data(), {},
                                 Color{0, 0, 0.2f, 1});
        const RgbaImage frame = device->ReadPixels();
        int inside = 0, outside = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                // The text is drawn with no red on a white ground, so a low red value marks a
                // pixel covered by it. Faint edge pixels stay above 100 and are not counted.
                const bool dark = frame.At(x, y)[0] < 100;
                const bool inBox = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
                (inBox ? inside : outside) += dark;
            }
        // The lower limit matters as much as the zero outside: a blank texture would pass that
        // check alone.
        EXPECT_GT(inside, 50);
        EXPECT_EQ(outside, 0);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextRasterizerTest, WrapWidthBreaksLongTextIntoLines) {
    TextRasterizer text(device->Renderer(), Collect());
    const std::string sentence = "the little fox found a very big red apple";
    const auto* oneLine = text.Get(sentence, 20);
    ASSERT_TRUE(oneLine);
    // Copied before the next Get, so the comparison does not depend on the first entry still being
    // held.
    const int oneLineHeight = oneLine->height, oneLineWidth = oneLine->width;
    const auto* wrapped = text.Get(sentence, 20, TextStyle::Regular, 120);
    ASSERT_TRUE(wrapped);
    EXPECT_LE(wrapped->width, 120);
    EXPECT_GT(oneLineWidth, 120);
    // At 120 wide the sentence needs at least three lines, and each adds about the height of the
    // single one.
    EXPECT_GE(wrapped->height, 3 * oneLineHeight);
}

// Text in a box that changes every frame (a floating title): while it fits on one line, every
// wrap width gives the one texture of the unwrapped text; narrower, it wraps as before.
TEST_F(TextRasterizerTest, TextNarrowerThanItsWrapWidthIsOneEntryForEveryWidth) {
    TextRasterizer text(device->Renderer(), Collect());
    const auto* unwrapped = text.Get("Fairy-tale Babies", 30, TextStyle::Bold, 0, TextAlignX::Center, 3);
    ASSERT_TRUE(unwrapped);
    SDL_Texture* texture = unwrapped->texture;
    const int width = unwrapped->width, height = unwrapped->height;
    // Starts at the exact width, which must still count as fitting, and tries six widths up to 35
    // pixels more. None may cause a new texture.
    for (int wrap = width; wrap < width + 40; wrap += 7) {
        const auto* got = text.Get("Fairy-tale Babies", 30, TextStyle::Bold, wrap, TextAlignX::Center, 3);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->texture, texture) << "wrap width " << wrap;
    }
    // One entry after seven calls: the wrap width does not become part of what tells entries apart
    // while the text fits.
    EXPECT_EQ(text.EntryCount(), 1u);
    // One pixel less than the text needs is enough to break it into lines, which makes a different
    // texture.
    const auto* wrapped =
        text.Get("Fairy-tale Babies", 30, TextStyle::Bold, width - 1, TextAlignX::Center, 3);
    ASSERT_TRUE(wrapped);
    EXPECT_NE(wrapped->texture, texture);
    EXPECT_LE(wrapped->width, width - 1);
    EXPECT_GT(wrapped->height, height);
    // A box of exactly the text's size keeps size 30. One pixel narrower the text would wrap, and
    // two lines are too tall for the one-line height, so a smaller size is needed.
    EXPECT_EQ(text.FitPixelSize("Fairy-tale Babies", TextStyle::Bold, 30, 10, width, height, true, 3), 30);
    EXPECT_LT(text.FitPixelSize("Fairy-tale Babies", TextStyle::Bold, 30, 10, width - 1, height, true, 3),
              30);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextRasterizerTest, CachesPerTextSizeAndStyle) {
    // The last argument limits the cache to three entries, which the three variants below fill
    // exactly.
    TextRasterizer text(device->Renderer(), Collect(), TextRasterizer::defaultRegularFont,
                        TextRasterizer::defaultBoldFont, 3);
    const auto* a = text.Get("Play", 24);
    ASSERT_TRUE(a);
    SDL_Texture* aTexture = a->texture;
    EXPECT_EQ(text.Get("Play", 24)->texture, aTexture);
    EXPECT_NE(text.Get("Play", 24, TextStyle::Bold)->texture, aTexture);
    const int smallHeight = text.Get("Play", 12)->height;
    // The first entry may still be read here, since no more than three have been made and none had
    // to go.
    EXPECT_LT(smallHeight, a->height);
    EXPECT_EQ(text.EntryCount(), 3u);
    text.Get("Stop", 24);
    EXPECT_EQ(text.EntryCount(), 3u) << "beyond the limit the least recently used goes";
    // Empty text and size 0 give null as ordinary results, without an error being reported.
    EXPECT_FALSE(text.Get("", 24));
    EXPECT_FALSE(text.Get("Play", 0));
    EXPECT_TRUE(errors.empty());
}

// A title whose size changes every frame makes a new texture every frame: the cache keeps to its
// memory cap, and the text just made is always there.
TEST_F(TextRasterizerTest, TextOfEverChangingSizeKeepsToTheMemoryCap) {
    TextRasterizer text(device->Renderer(), Collect());
    std::size_t made = 0;
    for (int size = 100; size < 180; ++size) {
        const auto* rendered = text.Get("Fairy-tale Babies", size, TextStyle::Bold, 0, TextAlignX::Center, 7);
        ASSERT_TRUE(rendered) << size;
        // Adds up everything made, whether still held or not. The check after the loop needs this
        // to show that the cap was really put to the test.
        made += std::size_t(rendered->width) * rendered->height * 8;
        EXPECT_LE(text.TextureBytes(), TextRasterizer::kMemoryCapBytes) << size;
    }
    EXPECT_GT(made, 2 * TextRasterizer::kMemoryCapBytes) << "the texts together are well over the cap";
    // Sizes 100 to 179 make 80 different texts, so fewer entries mean that some were dropped.
    EXPECT_LT(text.EntryCount(), 80u);
    EXPECT_TRUE(text.Get("Fairy-tale Babies", 179, TextStyle::Bold, 0, TextAlignX::Center, 7));
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextRasterizerTest, MissingFontIsReportedOnceAndTextSkipped) {
    TextRasterizer text(device->Renderer(), Collect(), "/no/fonts/Missing.ttf",
                        TextRasterizer::defaultBoldFont);
    EXPECT_FALSE(text.Get("Hi", 20));
    // Other sizes and other texts need the same missing font; each gives null, but the failure is
    // reported just the first time.
    EXPECT_FALSE(text.Get("Hi", 30));
    EXPECT_FALSE(text.Get("Other", 20));
    EXPECT_TRUE(text.Get("Hi", 20, TextStyle::Bold)) << "the other font still works";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/no/fonts/Missing.ttf"), std::string::npos) << errors[0];
}

TEST(TextPlaceTest, AlignsInsideTheBox) {
    // No texture is needed, as placement depends on width and height alone.
    const TextRasterizer::Rendered text{nullptr, 40, 20};
    const SDL_FRect box{10, 100, 200, 60};
    struct Case {
        TextAlignX x;
        TextAlignY y;
        float expectedX, expectedY;
    };
    // Centred, the free space is halved: 10 + (200 - 40) / 2 = 90 and 100 + (60 - 20) / 2 = 120.
    // Right and lower use all of it: 10 + 160 = 170 and 100 + 40 = 140. The size is not changed.
    const Case cases[] = {
        {TextAlignX::Left, TextAlignY::Upper, 10, 100},
        {TextAlignX::Center, TextAlignY::Middle, 90, 120},
        {TextAlignX::Right, TextAlignY::Lower, 170, 140},
    };
    for (const Case& c : cases) {
        const SDL_FRect at = TextRasterizer::Place(text, box, c.x, c.y);
        EXPECT_FLOAT_EQ(at.x, c.expectedX);
        EXPECT_FLOAT_EQ(at.y, c.expectedY);
        EXPECT_FLOAT_EQ(at.w, 40);
        EXPECT_FLOAT_EQ(at.h, 20);
    }
}

TEST_F(TextRasterizerTest, AnOutlineAddsItsWidthOnEverySide) {
    TextRasterizer text(device->Renderer(), Collect());
    const auto* plain = text.Get("Babies", 40, TextStyle::Bold);
    ASSERT_TRUE(plain);
    const int width = plain->width, height = plain->height;
    EXPECT_FALSE(plain->outline);
    const auto* rimmed = text.Get("Babies", 40, TextStyle::Bold, 0, TextAlignX::Left, 4);
    ASSERT_TRUE(rimmed);
    EXPECT_TRUE(rimmed->outline);
    // An outline of 4 adds 4 on the left and 4 on the right, and likewise above and below.
    EXPECT_EQ(rimmed->width, width + 8);
    EXPECT_EQ(rimmed->height, height + 8);
    // Wrapped, the rim counts against the width.
    const auto* wrapped =
        text.Get("the little fox found a big apple", 20, TextStyle::Bold, 120, TextAlignX::Left, 5);
    ASSERT_TRUE(wrapped);
    // With a rim of 5 on both sides, the letters have 110 of the 120 pixels to wrap in.
    EXPECT_LE(wrapped->width, 120);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextRasterizerTest, FitPixelSizeIsTheLargestSizeThatFits) {
    TextRasterizer text(device->Renderer(), Collect());
    struct Case {
        const char* text;
        int maxSize, minSize, boxWidth, boxHeight;
        bool wrap;
        int outline;
    } cases[] = {
        {"Fairy-tale Babies", 120, 10, 300, 80, false, 0},
        {"Fairy-tale Babies", 120, 10, 300, 80, false, 6},
        {"Are you sure you want to go back?", 90, 10, 400, 160, true, 0},
        {"Are you sure you want to go back?", 90, 10, 400, 160, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " wrap " << c.wrap << " outline " << c.outline);
        const int size = text.FitPixelSize(c.text, TextStyle::Bold, c.maxSize, c.minSize, c.boxWidth,
                                           c.boxHeight, c.wrap, c.outline);
        // The result has to lie strictly between the limits. At the maximum or minimum it might be
        // clamped, and comparing with one size more would prove nothing.
        ASSERT_GT(size, c.minSize);
        ASSERT_LT(size, c.maxSize);
        // Get takes a wrap width, with 0 for no wrapping, where FitPixelSize takes a flag and
        // wraps at the box's width.
        const int wrapWidth = c.wrap ? c.boxWidth : 0;
        const auto* at = text.Get(c.text, size, TextStyle::Bold, wrapWidth, TextAlignX::Left, c.outline);
        ASSERT_TRUE(at);
        // Checked before the larger size is asked for, so the entry is read while it is surely the
        // latest.
        EXPECT_LE(at->width, c.boxWidth);
        EXPECT_LE(at->height, c.boxHeight);
        const auto* above =
            text.Get(c.text, size + 1, TextStyle::Bold, wrapWidth, TextAlignX::Left, c.outline);
        ASSERT_TRUE(above);
        // Going over in one direction is enough; which one depends on the case, as wrapped text
        // tends to run out of height first.
        EXPECT_TRUE(above->width > c.boxWidth || above->height > c.boxHeight) << "one size more does not fit";
    }
    // A text that fits keeps its size; one that fits nowhere gets the smallest.
    EXPECT_EQ(text.FitPixelSize("Hi", TextStyle::Bold, 30, 10, 300, 100, false), 30);
    // Even at 12 the text is too big for a 20x10 box. The minimum is returned all the same, so a
    // caller can't take the result as proof of a fit.
    EXPECT_EQ(text.FitPixelSize("Fairy-tale Babies", TextStyle::Bold, 30, 12, 20, 10, false), 12);
    EXPECT_TRUE(errors.empty());
}

// Text whose surface would be larger than the largest drawn (a huge size on one long line, a long
// text wrapped into a box narrower than its letters) is only measured: reported once, not drawn,
// and never chosen by fitting, so it costs no memory.
TEST_F(TextRasterizerTest, TextLargerThanTheLargestSurfaceIsReportedOnceAndNotDrawn) {
    TextRasterizer text(device->Renderer(), Collect());
    const std::string sentence = "the little fox found a big red apple";
    struct Case {
        const char* what;
        int size, wrapWidth, outline;
    } cases[] = {
        {"one long line", 1000, 0, 0},
        {"wrapped into a narrow box", 1000, 400, 0},
        {"wrapped, with a rim", 900, 400, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(
                text.Get(sentence, c.size, TextStyle::Bold, c.wrapWidth, TextAlignX::Left, c.outline));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("text \"the little fox found a big red apple\" at " +
                                 std::to_string(c.size) +
                                 " pixels would be larger than 8192 pixels on a side; it is not drawn"),
                  std::string::npos)
            << errors[0];
    }
    EXPECT_EQ(text.TextureBytes(), 0u);
    // The smallest size asked is far too large for the box: fitting measures, and draws nothing.
    errors.clear();
    const int fitted = text.FitPixelSize(sentence, TextStyle::Bold, 2000, 2000, 400, 100, true);
    EXPECT_FALSE(text.Get(sentence, fitted, TextStyle::Bold, 400));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(text.TextureBytes(), 0u);
    // Fitting from a size too large to draw down to a usable one finds the usable one.
    const int usable = text.FitPixelSize(sentence, TextStyle::Bold, 1000, 10, 400, 100, true);
    EXPECT_LT(usable, 100);
    const auto* drawn = text.Get(sentence, usable, TextStyle::Bold, 400);
    ASSERT_TRUE(drawn);
    EXPECT_LE(drawn->height, 100);
}

} // namespace
} // namespace platform
