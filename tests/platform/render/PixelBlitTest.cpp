#include "platform/render/PixelBlit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int kWidth = 96, kHeight = 72;

// A source with every kind of pixel: opaque, see-through, half and graded alpha, a colour ramp.
std::vector<std::uint32_t> PatternPixels(int w, int h) {
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t alpha = x < w / 4       ? 255u
                                        : x < w / 2     ? 0u
                                        : x < 3 * w / 4 ? 128u
                                                        : (y * 255u) / h;
            pixels[std::size_t(y) * w + x] =
                alpha << 24 | std::uint32_t(x * 255 / w) << 16 | std::uint32_t(y * 255 / h) << 8 | 0x40u;
        }
    return pixels;
}

// The frame both sides draw into: opaque stripes, so that a blend shows against something.
std::vector<std::uint32_t> Backdrop() {
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[std::size_t(y) * kWidth + x] = (x / 8 + y / 8) % 2 ? 0xff2060a0u : 0xffe0d0c0u;
    return pixels;
}

int Channel(std::uint32_t p, int i) {
    return int((p >> (8 * i)) & 0xffu);
}

// Pixels of `a` with no pixel of `b` within one place of them, to a few levels in every channel.
// Two samplers of one picture that round differently at a pixel's edge move texels by a place.
int Strays(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int strays = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight) continue;
                    int worst = 0;
                    for (int ch = 0; ch < 4; ++ch)
                        worst = std::max(worst, std::abs(Channel(a[std::size_t(y) * kWidth + x], ch) -
                                                         Channel(b[std::size_t(ny) * kWidth + nx], ch)));
                    near = worst <= 3;
                }
            strays += !near;
        }
    return strays;
}

struct Case {
    const char* what;
    PixelPlacement placement;
    PixelModulation modulation;
    bool blend;
};

// What SDL's software renderer draws for the same copy, the behaviour the compositor stands in for.
std::vector<std::uint32_t> DrawnBySdl(const std::vector<std::uint32_t>& source, int sw, int sh,
                                      const Case& c) {
    std::vector<std::uint32_t> frame = Backdrop();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kWidth, kHeight, 32, kWidth * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sw, sh);
    SDL_UpdateTexture(texture, nullptr, source.data(), sw * 4);
    SDL_SetTextureBlendMode(texture, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, c.modulation.r, c.modulation.g, c.modulation.b);
    SDL_SetTextureAlphaMod(texture, c.modulation.a);
    const SDL_FRect dest{float(c.placement.x), float(c.placement.y), float(c.placement.width),
                         float(c.placement.height)};
    const int flip =
        (c.placement.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.placement.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer, texture, nullptr, &dest, c.placement.angleDegrees, nullptr,
                      SDL_RendererFlip(flip));
    SDL_RenderFlush(renderer);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    return frame;
}

// The compositor draws what SDL's software renderer draws: the same texels in the same places, to
// within a place, and the same blend, to within a few levels.
TEST(PixelBlitTest, DrawsWhatTheSoftwareRendererDraws) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const int sw = 40, sh = 30;
    const std::vector<std::uint32_t> source = PatternPixels(sw, sh);
    const PixelModulation none{};
    const Case cases[] = {
        {"unscaled blend", {20, 10, 40, 30}, none, true},
        {"opaque copy", {20, 10, 40, 30}, none, false},
        {"partly outside the frame", {-13, 50, 40, 30}, none, true},
        {"scaled up", {5, 5, 81, 59}, none, true},
        {"scaled down", {30, 20, 23, 17}, none, true},
        {"mirrored", {20, 10, 40, 30, 0.0, true, true}, none, true},
        {"turned", {25, 20, 40, 30, 30.0}, none, true},
        {"turned a little", {25, 20, 40, 30, -2.5}, none, true},
        {"turned and flipped", {25, 20, 40, 30, 200.0, true, false}, none, true},
        {"turned and scaled", {10, 8, 70, 52, 75.0}, none, true},
        {"tinted", {20, 10, 40, 30}, PixelModulation{255, 128, 40, 200}, true},
        {"tinted copy", {20, 10, 40, 30}, PixelModulation{90, 255, 255, 255}, false},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint32_t> expected = DrawnBySdl(source, sw, sh, c);
        std::vector<std::uint32_t> actual = Backdrop();
        BlitPixels(PixelTarget{actual.data(), kWidth, PixelBox{0, 0, kWidth, kHeight}},
                   PixelSource{source.data(), sw, 0, 0, sw, sh}, c.placement, c.modulation, c.blend);
        const std::vector<std::uint32_t> before = Backdrop();
        int drawn = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            drawn += expected[i] != before[i];
        EXPECT_GT(drawn, 100) << c.what;
        const int strays = Strays(actual, expected) + Strays(expected, actual);
        // A fringe a pixel wide along the outline at most, on either picture (SDL's turning rounds
        // its picture's place to whole pixels first).
        const double outline = 2.0 * (c.placement.width + c.placement.height);
        EXPECT_LE(strays, int(2.0 * outline))
            << c.what << ": " << strays << " of " << drawn << " pixels stray";
    }
}

// Placements from broken transforms draw nothing rather than reading or writing out of bounds.
TEST(PixelBlitTest, PlacementsWithoutASensibleSizeDrawNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    const std::vector<std::uint32_t> source(16 * 16, 0xffff0000u);
    const PixelPlacement placements[] = {
        {0, 0, 0, 10},    {0, 0, -5, 10},      {0, 0, nan, 10},
        {nan, 0, 10, 10}, {0, 0, 10, 10, nan}, {inf, 0, 10, 10},
        {0, 0, 10, inf},  {0, 0, 1e-9, 1e-9},  {-1e12, -1e12, 2e12, 2e12},
    };
    for (const PixelPlacement& p : placements) {
        std::vector<std::uint32_t> frame(32 * 32, 0xff000000u);
        BlitPixels(PixelTarget{frame.data(), 32, PixelBox{0, 0, 32, 32}},
                   PixelSource{source.data(), 16, 0, 0, 16, 16}, p, PixelModulation{}, true);
        EXPECT_EQ(std::count(frame.begin(), frame.end(), 0xff000000u), 32 * 32)
            << p.x << "," << p.y << " " << p.width << "x" << p.height << " " << p.angleDegrees;
    }
}

TEST(PixelBlitTest, DrawsOnlyInsideTheClip) {
    const std::vector<std::uint32_t> source(16 * 16, 0xffff0000u);
    std::vector<std::uint32_t> frame(32 * 32, 0xff000000u);
    const PixelBox clip{8, 4, 20, 12};
    BlitPixels(PixelTarget{frame.data(), 32, clip}, PixelSource{source.data(), 16, 0, 0, 16, 16},
               PixelPlacement{0, 0, 32, 32, 10.0}, PixelModulation{}, true);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1;
            EXPECT_EQ(frame[std::size_t(y) * 32 + x], inside ? 0xffff0000u : 0xff000000u) << x << "," << y;
        }
}

// Only the chosen part of the texture is read, even where rounding at its edges would reach
// the texels next to it.
TEST(PixelBlitTest, ReadsOnlyThePartOfTheTextureItIsGiven) {
    std::vector<std::uint32_t> source(20 * 20, 0xff00ff00u); // green around
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            source[std::size_t(y) * 20 + x] = 0xffff0000u; // red inside
    for (const double angle : {0.0, 33.0, 90.0, 181.0}) {
        std::vector<std::uint32_t> frame(40 * 40, 0xff000000u);
        BlitPixels(PixelTarget{frame.data(), 40, PixelBox{0, 0, 40, 40}},
                   PixelSource{source.data(), 20, 5, 5, 10, 10}, PixelPlacement{7.3, 6.8, 23.7, 21.1, angle},
                   PixelModulation{}, true);
        for (const std::uint32_t p : frame)
            EXPECT_NE(p, 0xff00ff00u) << "angle " << angle;
    }
}

// A plain colour painted by the compositor covers what SDL's software renderer covered when it
// stretched a one-pixel texture of that colour over the same place, with the same blend.
TEST(PixelBlitTest, FillsWhatAStretchedPixelOfTheColourDrew) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    struct FillCase {
        const char* what;
        PixelPlacement placement;
        std::uint32_t colour;
    };
    const FillCase cases[] = {
        {"opaque", {20, 10, 40, 30}, 0xff3080c0u},
        {"translucent", {20, 10, 40, 30}, 0x80102030u},
        {"faint", {20, 10, 40, 30}, 0x05ffffffu},
        {"off whole pixels", {20.4, 10.6, 39.3, 30.2}, 0xc0e02000u},
        {"partly outside the frame", {-13, 50, 40, 30}, 0x99ff8800u},
        {"turned", {25, 20, 40, 30, 30.0}, 0xb0208040u},
        {"turned opaque", {10, 8, 70, 52, 75.0}, 0xff000000u},
        {"the whole frame", {0, 0, kWidth, kHeight}, 0x60000000u},
    };
    for (const FillCase& c : cases) {
        const std::vector<std::uint32_t> pixel{c.colour};
        const std::vector<std::uint32_t> expected =
            DrawnBySdl(pixel, 1, 1, Case{c.what, c.placement, PixelModulation{}, true});
        std::vector<std::uint32_t> actual = Backdrop();
        FillPixels(PixelTarget{actual.data(), kWidth, PixelBox{0, 0, kWidth, kHeight}}, c.placement,
                   c.colour);
        const std::vector<std::uint32_t> before = Backdrop();
        int painted = 0;
        for (std::size_t i = 0; i < actual.size(); ++i)
            painted += actual[i] != before[i];
        EXPECT_GT(painted, 100) << c.what;
        const int strays = Strays(actual, expected) + Strays(expected, actual);
        const double outline = 2.0 * (c.placement.width + c.placement.height);
        EXPECT_LE(strays, int(outline)) << c.what << ": " << strays << " of " << painted << " pixels stray";
    }
}

// Exactly the covered pixels change, inside the clip only; a see-through colour or a broken
// placement changes none.
TEST(PixelBlitTest, FillsOnlyTheCoveredPixelsInsideTheClip) {
    const PixelBox clip{4, 4, 28, 28};
    std::vector<std::uint32_t> frame(32 * 32, 0xff000000u);
    FillPixels(PixelTarget{frame.data(), 32, clip}, PixelPlacement{10, -5, 30, 12}, 0xffff0000u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= 10 && x < 28 && y >= 4 && y < 7;
            EXPECT_EQ(frame[std::size_t(y) * 32 + x], inside ? 0xffff0000u : 0xff000000u) << x << "," << y;
        }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const PixelPlacement broken[] = {
        {0, 0, 0, 10}, {0, 0, 10, -3}, {nan, 0, 10, 10}, {0, 0, 10, 10, nan}, {2e6, 0, 10, 10}};
    for (const PixelPlacement& placement : broken) {
        std::vector<std::uint32_t> untouched(32 * 32, 0xff000000u);
        FillPixels(PixelTarget{untouched.data(), 32, clip}, placement, 0xffff0000u);
        EXPECT_EQ(std::count(untouched.begin(), untouched.end(), 0xff000000u), 32 * 32);
    }
    std::vector<std::uint32_t> clear(32 * 32, 0xff123456u);
    FillPixels(PixelTarget{clear.data(), 32, clip}, PixelPlacement{0, 0, 32, 32}, 0x00ffffffu);
    EXPECT_EQ(std::count(clear.begin(), clear.end(), 0xff123456u), 32 * 32);
}

} // namespace
} // namespace platform
