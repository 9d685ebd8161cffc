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
        device->Clear(Color{1, 1, 1, 1});
        const SDL_FRect at = TextRasterizer::Place(*rendered, box, TextAlignX::Center, TextAlignY::Middle);
        device->DrawTexturedQuad(rendered->texture, RectCorners(at.x, at.y, at.w, at.h).data(), {},
                                 Color{0, 0, 0.2f, 1});
        const RgbaImage frame = device->ReadPixels();
        int inside = 0, outside = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const bool dark = frame.At(x, y)[0] < 100;
                const bool inBox = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
                (inBox ? inside : outside) += dark;
            }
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
    const int oneLineHeight = oneLine->height, oneLineWidth = oneLine->width;
    const auto* wrapped = text.Get(sentence, 20, TextStyle::Regular, 120);
    ASSERT_TRUE(wrapped);
    EXPECT_LE(wrapped->width, 120);
    EXPECT_GT(oneLineWidth, 120);
    EXPECT_GE(wrapped->height, 3 * oneLineHeight);
}

TEST_F(TextRasterizerTest, CachesPerTextSizeAndStyle) {
    TextRasterizer text(device->Renderer(), Collect(), TextRasterizer::defaultRegularFont,
                        TextRasterizer::defaultBoldFont, 3);
    const auto* a = text.Get("Play", 24);
    ASSERT_TRUE(a);
    SDL_Texture* aTexture = a->texture;
    EXPECT_EQ(text.Get("Play", 24)->texture, aTexture);
    EXPECT_NE(text.Get("Play", 24, TextStyle::Bold)->texture, aTexture);
    const int smallHeight = text.Get("Play", 12)->height;
    EXPECT_LT(smallHeight, a->height);
    EXPECT_EQ(text.EntryCount(), 3u);
    text.Get("Stop", 24);
    EXPECT_EQ(text.EntryCount(), 3u) << "beyond the limit the least recently used goes";
    EXPECT_FALSE(text.Get("", 24));
    EXPECT_FALSE(text.Get("Play", 0));
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextRasterizerTest, MissingFontIsReportedOnceAndTextSkipped) {
    TextRasterizer text(device->Renderer(), Collect(), "/no/fonts/Missing.ttf",
                        TextRasterizer::defaultBoldFont);
    EXPECT_FALSE(text.Get("Hi", 20));
    EXPECT_FALSE(text.Get("Hi", 30));
    EXPECT_FALSE(text.Get("Other", 20));
    EXPECT_TRUE(text.Get("Hi", 20, TextStyle::Bold)) << "the other font still works";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/no/fonts/Missing.ttf"), std::string::npos) << errors[0];
}

TEST(TextPlaceTest, AlignsInsideTheBox) {
    const TextRasterizer::Rendered text{nullptr, 40, 20};
    const SDL_FRect box{10, 100, 200, 60};
    struct Case {
        TextAlignX x;
        TextAlignY y;
        float expectedX, expectedY;
    };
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

} // namespace
} // namespace platform
