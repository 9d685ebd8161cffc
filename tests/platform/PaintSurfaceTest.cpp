#include "platform/PaintSurface.h"
#include "platform/PaintFillRule.h"
#include "support/ColouringPage.h"
#include "support/Ink.h"
#include "support/ReferenceFill.h"
#include "support/StudioPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using platform::BrushOptions;
using platform::PaintSurface;
using platform::Rgba8;

constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kInk{0, 0, 0, 255};
constexpr Rgba8 kRed{230, 20, 40, 255};
constexpr Rgba8 kBlue{30, 60, 220, 255};

std::string Str(Rgba8 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

bool Near(Rgba8 p, Rgba8 q, int tolerance) {
    // The tolerance applies to each channel by itself, alpha included, and not to the sum of the
    // differences.
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance && std::abs(p.a - q.a) <= tolerance;
}

void Ink(PaintSurface& s, const std::function<bool(float, float)>& inside, Rgba8 ink = kInk) {
    testing_support::Ink(s, inside, ink);
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // Projects the point onto the line and clamps to the ends. For the segment (0,0) to (10,0) and
    // the point (13,4), t is cut from 1.3 to 1 and the distance is hypot(3, 4) = 5. The two ends
    // must differ, or the division is by zero.
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Signed distance to a rectangle's border, positive inside.
float RectSide(float x, float y, float x0, float y0, float x1, float y1) {
    // The distance to the nearest side while inside. Past a corner by 3 and 4 px it gives -4, the
    // larger overshoot, and not the true distance of 5; the sign is still right, which is what the
    // callers depend on.
    return std::min(std::min(x - x0, x1 - x), std::min(y - y0, y1 - y));
}

void InkRect(PaintSurface& s, float x0, float y0, float x1, float y1, float thick) {
    // The absolute value makes the ink straddle the border, half the thickness on each side.
    Ink(s, [=](float x, float y) { return std::abs(RectSide(x, y, x0, y0, x1, y1)) <= thick / 2; });
}

void InkRing(PaintSurface& s, float cx, float cy, float r, float thick) {
    Ink(s, [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) <= thick / 2; });
}

void InkLine(PaintSurface& s, float ax, float ay, float bx, float by, float thick) {
    // The distance is measured to the segment, so the line has round ends that reach thick / 2
    // past a and b.
    Ink(s, [=](float x, float y) { return SegmentDistance(x, y, ax, ay, bx, by) <= thick / 2; });
}

// The colour a recoloured pixel must have: the new colour darkened as much as the pixel was grey,
// but never into an outline's darkness.
Rgba8 ShadeOf(Rgba8 newColor, Rgba8 before) {
    // The new colour must not be pure black, since its brightest channel is the divisor below.
    const int brightest = std::max(std::max(newColor.r, newColor.g), newColor.b);
    // The second operand is a division rounded up: the smallest v at which the brightest channel,
    // scaled by v / 255, still reaches the black threshold.
    const int v = std::max((before.r + before.g + before.b) / 3,
                           (PaintSurface::kBlackThreshold * 255 + brightest - 1) / brightest);
    // Adding 127 rounds to the nearest value. With kRed and a grey of 128 above the floor, 230, 20
    // and 40 become 115, 10 and 20.
    const auto scale = [v](int c) { return std::uint8_t((c * v + 127) / 255); };
    return {scale(newColor.r), scale(newColor.g), scale(newColor.b), newColor.a};
}

// One drawing together with the formula that judges it. draw and side must describe the same
// shape, or correct fills would be reported as failures.
struct OutlineCase {
    const char* name;
    std::function<void(PaintSurface&)> draw;
    std::function<float(float, float)> side; // distance from the outline's centre line, + on the seed side
    float thick;
    // Has to be a white pixel on the positive side; ExpectCleanFill asserts both before it fills.
    int seedX, seedY;
};

// Rectangle 4..95 x 4..75 cut in two by a line drawn across it; the seed side is the one where (a->b) turns
// left.
OutlineCase SplitBox(const char* name, float ax, float ay, float bx, float by, float lineThick) {
    // Captures by value, because the returned case outlives this call and its parameters.
    const auto draw = [=](PaintSurface& s) {
        InkRect(s, 4.5f, 4.5f, 95.5f, 75.5f, 2.0f);
        InkLine(s, ax, ay, bx, by, lineThick);
    };
    const auto side = [=](float x, float y) {
        const float len = std::hypot(bx - ax, by - ay);
        // Cross product over length, so the signed distance from the line. For a line from (0,40)
        // to (100,40) it is y - 40: a point at y = 30 gives -10, and the negation below makes that
        // +10, the seed side.
        const float across = ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / len;
        // Both distances must be positive to be inside the seed's part of the box, and the smaller
        // one tells how near the closest outline is.
        return std::min(RectSide(x, y, 4.5f, 4.5f, 95.5f, 75.5f), -across);
    };
    // Seed next to the line's midpoint, 6 px into the seed side.
    const float len = std::hypot(bx - ax, by - ay);
    // For the line from (0,40) to (100,40) this gives (50, 34), 6 px above the line and so on the
    // positive side.
    const float mx = (ax + bx) / 2 + 6 * (by - ay) / len, my = (ay + by) / 2 - 6 * (bx - ax) / len;
    // The box border is 2 px thick, so a thinner line must not shrink the band in which grey
    // pixels are tolerated.
    return {name, draw, side, std::max(lineThick, 2.0f), int(mx), int(my)};
}

std::vector<OutlineCase> OutlineCases() {
    std::vector<OutlineCase> cases;
    cases.push_back({"rectangle", [](PaintSurface& s) { InkRect(s, 10.3f, 12.7f, 88.6f, 70.2f, 2.5f); },
                     [](float x, float y) { return RectSide(x, y, 10.3f, 12.7f, 88.6f, 70.2f); }, 2.5f, 50,
                     40});
    cases.push_back({"circle", [](PaintSurface& s) { InkRing(s, 50.2f, 40.6f, 30.4f, 2.0f); },
                     [](float x, float y) { return 30.4f - std::hypot(x - 50.2f, y - 40.6f); }, 2.0f, 50,
                     40});
    cases.push_back({"thin circle", [](PaintSurface& s) { InkRing(s, 49.7f, 39.3f, 33.1f, 1.0f); },
                     [](float x, float y) { return 33.1f - std::hypot(x - 49.7f, y - 39.3f); }, 1.0f, 50,
                     40});
    // This line, y = x, meets pixel centres exactly; the next one, y = x + 0.5, passes about 0.35
    // px from the nearest centres, giving a different pattern of ink.
    cases.push_back(SplitBox("1 px diagonal through pixel centres", 0.5f, 0.5f, 80.5f, 80.5f, 1.0f));
    cases.push_back(SplitBox("1 px diagonal between centres", 0.0f, 0.5f, 80.0f, 80.5f, 1.0f));
    // The ends lie outside the box, so the line meets the border on both sides. A line stopping
    // short would leave a gap for the fill to go round.
    cases.push_back(SplitBox("1 px shallow line", 0.0f, 18.2f, 100.0f, 60.0f, 1.0f));
    cases.push_back(SplitBox("1 px steep line", 33.2f, 0.0f, 61.7f, 80.0f, 1.0f));
    // A hard one-pixel staircase: 4-connected fill must not step across it diagonally.
    cases.push_back({"1 px staircase",
                     [](PaintSurface& s) {
                         InkRect(s, 4.5f, 4.5f, 95.5f, 75.5f, 2.0f);
                         // Runs from the top border to the bottom one. Neighbouring pixels touch
                         // only at their corners, which is the gap a diagonal step would slip
                         // through.
                         for (int i = 5; i < 76; ++i)
                             s.SetPixel(i, i, kInk);
                     },
                     [](float x, float y) {
                         // Distance from the diagonal y = x, positive to its right. The seed (60,
                         // 30) is 30 / sqrt(2), about 21 px, away from it.
                         return std::min(RectSide(x, y, 4.5f, 4.5f, 95.5f, 75.5f), (x - y) / std::sqrt(2.0f));
                     },
                     1.0f, 60, 30});
    return cases;
}

void ExpectCleanFill(const OutlineCase& c, Rgba8 fill) {
    // The outline cases are laid out for exactly this size, which the loops below repeat.
    PaintSurface s = PaintSurface::Solid(100, 80, kWhite);
    c.draw(s);
    const PaintSurface before = s;
    // These two assertions test the case itself: a seed on ink or on the wrong side would make the
    // checks below meaningless.
    ASSERT_EQ(before.GetPixel(c.seedX, c.seedY), kWhite);
    ASSERT_GT(c.side(c.seedX + 0.5f, c.seedY + 0.5f), 0.0f);
    ASSERT_TRUE(s.FloodFill(c.seedX, c.seedY, fill));

    // Half the line plus room for the grey fringe. A 2 px outline gives 2.5 px; beyond that the
    // fill must be complete on one side and absent on the other, and within it a changed pixel
    // must have the right shade.
    const float margin = c.thick / 2 + 1.5f;
    int failures = 0;
    // Stops after five failures, so that one broken fill does not flood the report.
    for (int y = 0; y < 80 && failures < 5; ++y) {
        for (int x = 0; x < 100 && failures < 5; ++x) {
            const Rgba8 b = before.GetPixel(x, y), a = s.GetPixel(x, y);
            const float side = c.side(x + 0.5f, y + 0.5f);
            const std::string at =
                "at " + std::to_string(x) + "," + std::to_string(y) + " was " + Str(b) + " now " + Str(a);
            bool ok = true;
            // Tested before the distance, so ink stays as it was wherever it lies, even where the
            // formula would call the pixel inside.
            if (PaintSurface::IsBlack(b))
                ok = a == b; // the outline stays
            else if (side > margin)
                ok = a == fill; // inside filled
            else if (side < -margin)
                ok = a == b; // nothing leaks out
            else if (a != b)
                ok = Near(a, ShadeOf(fill, b), 3); // fringe darkened like before
            // A grey fringe pixel touching the filled inside must have been recoloured: no pale halo.
            if (ok && b != kWhite && !PaintSurface::IsBlack(b) && a == b) {
                // Looks at all eight neighbours for one that went from white to the fill colour.
                // No bounds test is needed, because GetPixel answers Rgba8{} off the surface.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (before.GetPixel(x + dx, y + dy) == kWhite && s.GetPixel(x + dx, y + dy) == fill)
                            ok = false;
            }
            if (!ok) {
                ADD_FAILURE() << at << " side " << side;
                ++failures;
            }
        }
    }
}

// Red leaves the white region's tolerance; the pale tint stays within it, so the fill can only
// tell filled pixels from unfilled ones by its own bookkeeping.
const Rgba8 kFillColours[] = {kRed, Rgba8{235, 225, 250, 255}};

TEST(PaintSurfaceFloodFill, FillsInsideOutlinesWithoutLeakOrHalo) {
    for (const Rgba8 fill : kFillColours) {
        for (const OutlineCase& c : OutlineCases()) {
            SCOPED_TRACE(std::string(c.name) + " with " + Str(fill));
            ExpectCleanFill(c, fill);
        }
    }
}
TEST(PaintSurfaceFloodFill, ReachesEveryPocketOfAWindingRegion) {
    // Walls hang alternately from the top and stand on the bottom: the fill has to turn back up
    // or down past the run it came from, to the left as well as to the right.
    PaintSurface maze = PaintSurface::Solid(41, 20, kWhite);
    // Walls stand at x = 8, 16, 24 and 32. Even ones leave rows 17 to 19 open at the bottom, odd
    // ones rows 0 to 2 at the top, so the corridors form one long path.
    for (int wall = 0; wall < 4; ++wall) {
        const int x = 8 + wall * 8;
        for (int y = 0; y < 20; ++y)
            if (wall % 2 == 0 ? y < 17 : y > 2) maze.SetPixel(x, y, kInk);
    }
    struct Case {
        const char* name;
        int seedX, seedY;
    };
    const Case cases[] = {{"from the left", 1, 1}, {"from the right", 39, 18}, {"from the middle", 20, 10}};
    for (const Rgba8 fill : kFillColours) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with " + Str(fill));
            // Each case starts from an unpainted copy; a region filled by the previous seed would
            // no longer test the search.
            PaintSurface s = maze;
            ASSERT_TRUE(s.FloodFill(c.seedX, c.seedY, fill));
            // The walls are set pixel by pixel and have no grey fringe, so each pixel is either
            // untouched ink or exactly the fill colour.
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 41; ++x)
                    ASSERT_EQ(s.GetPixel(x, y), maze.GetPixel(x, y) == kInk ? kInk : fill) << x << "," << y;
        }
    }
}

TEST(PaintSurfaceFloodFill, RefillKeepsTheOutlineShading) {
    PaintSurface s = PaintSurface::Solid(100, 80, kWhite);
    InkRing(s, 50.2f, 40.6f, 30.4f, 2.0f);
    // The reference skips red. In the other surface the blue fill meets a fringe already tinted
    // red and has to recover how dark it was; shading twice costs some rounding, hence the
    // tolerance of 4.
    PaintSurface direct = s;
    ASSERT_TRUE(direct.FloodFill(50, 40, kBlue));
    ASSERT_TRUE(s.FloodFill(50, 40, kRed));
    ASSERT_TRUE(s.FloodFill(50, 40, kBlue));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_TRUE(Near(s.GetPixel(x, y), direct.GetPixel(x, y), 4))
                << x << "," << y << " refilled " << Str(s.GetPixel(x, y)) << " direct "
                << Str(direct.GetPixel(x, y));
}

TEST(PaintSurfaceFloodFill, ColourWithinToleranceOfTheRegionStillFillsOnce) {
    // The new colour matches the region's tolerance, so only the visited mask ends the fill.
    PaintSurface s = PaintSurface::Solid(60, 40, kWhite);
    InkRect(s, 10.5f, 10.5f, 50.5f, 30.5f, 2.0f);
    // Differs from white by at most 15 in a channel.
    const Rgba8 offWhite{245, 240, 250, 255};
    ASSERT_TRUE(s.FloodFill(30, 20, offWhite));
    EXPECT_EQ(s.GetPixel(30, 20), offWhite);
    // Close to the inner corner of the outline, so the fill is seen to reach the end of the region
    // and not just the seed; the pixel after it lies outside.
    EXPECT_EQ(s.GetPixel(13, 13), offWhite);
    EXPECT_EQ(s.GetPixel(5, 5), kWhite);
}

using testing_support::ReferenceFill;

// A whole colouring page, filled in many places one after another on one surface (more fills than
// the fill's bookkeeping has marks for before it starts afresh): every result is the reference's.
TEST(PaintSurfaceFloodFill, ColouringPageMatchesTheReferenceFill) {
    const PaintSurface page = testing_support::ColouringPage(256, 192);
    struct Step {
        int x, y;
        Rgba8 color;
    };
    std::vector<Step> steps;
    for (int i = 0; i < 140; ++i) {
        // Keeps the seeds 2 px off the border: x runs within 2 to 253, y within 2 to 189. For i =
        // 7 the products wrap to 7 and 183, giving the seed (9, 185). The x values do not repeat
        // within the 140 steps.
        const int x = 2 + (i * 37) % 252, y = 2 + (i * 53) % 188;
        // Mixes strong colours with a pale tint and with white, so later fills meet regions that
        // earlier ones have painted, paled or cleared again.
        const Rgba8 colors[] = {kRed, kBlue, Rgba8{250, 80, 100, 255}, Rgba8{235, 225, 250, 255}, kWhite};
        steps.push_back({x, y, colors[i % 5]});
    }
    PaintSurface s = page;
    int filled = 0;
    for (const Step& step : steps) {
        const Rgba8 seed = s.GetPixel(step.x, step.y);
        // FloodFill refuses these seeds, so they are left out and do not count as fills.
        if (seed == step.color || PaintSurface::IsBlack(seed)) continue;
        // Computed before the fill and from the surface as it stands, so each fill is judged on
        // top of the ones before it.
        const PaintSurface expected = ReferenceFill(s, step.x, step.y, step.color);
        ASSERT_TRUE(s.FloodFill(step.x, step.y, step.color));
        ++filled;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                ASSERT_EQ(s.GetPixel(x, y), expected.GetPixel(x, y))
                    << "fill " << filled << " from " << step.x << "," << step.y << " with " << Str(step.color)
                    << ": at " << x << "," << y << " " << Str(s.GetPixel(x, y)) << " instead of "
                    << Str(expected.GetPixel(x, y));
    }
    // Skipped seeds reduce the 140 steps; at least 128 real fills must remain for the restart of
    // the bookkeeping to be exercised.
    EXPECT_GT(filled, 127);
}

// The game's own pictures as a child colours them: a fill at each place of a grid, one after
// another on one surface, each place filled again in a second colour and then in a pale one that
// the filled pixels are within tolerance of. Gradient skies and ground, anti-aliased outlines and
// rounding at an odd size: every result is the reference's.
TEST(PaintSurfaceFloodFill, StudioPicturesMatchTheReferenceFill) {
    struct Case {
        const char* picture;
        int width, height;
    };
    const Case cases[] = {
        {"Scene1Episode2", 512, 384}, {"Scene3Episode4", 512, 380}, {"Scene6Episode1", 301, 227}};
    const Rgba8 colours[] = {Rgba8{230, 40, 60, 255}, Rgba8{250, 200, 80, 255}, Rgba8{240, 235, 250, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " at " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        PaintSurface s = testing_support::StudioPicture(c.picture, c.width, c.height);
        ASSERT_EQ(s.Width(), c.width) << "the picture could not be rasterised";
        int filled = 0;
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 8; ++i) {
                const int x = (2 * i + 1) * c.width / 16, y = (2 * j + 1) * c.height / 12;
                for (const Rgba8 colour : colours) {
                    const Rgba8 seed = s.GetPixel(x, y);
                    if (seed == colour || PaintSurface::IsBlack(seed)) continue;
                    const PaintSurface expected = ReferenceFill(s, x, y, colour);
                    ASSERT_TRUE(s.FloodFill(x, y, colour));
                    ++filled;
                    const auto differs =
                        std::mismatch(s.Data(), s.Data() + std::size_t(c.width) * c.height, expected.Data());
                    ASSERT_EQ(differs.first, s.Data() + std::size_t(c.width) * c.height)
                        << "fill " << filled << " from " << x << "," << y << " with " << Str(colour)
                        << ": pixel " << (differs.first - s.Data()) << " is " << Str(*differs.first)
                        << " instead of " << Str(*differs.second);
                }
            }
        EXPECT_GT(filled, 100);
    }
}

// The fill takes a pixel of a colour it never paints for one it has not reached: that must hold
// for every colour, the shades it paints along an outline included. Brute force over every ratio.
TEST(PaintSurfaceFloodFill, KnowsEveryColourItCanPaint) {
    const Rgba8 fills[] = {kRed,
                           kBlue,
                           Rgba8{250, 200, 80, 255},
                           Rgba8{240, 235, 250, 255},
                           Rgba8{70, 10, 0, 255},
                           Rgba8{30, 30, 30, 255},
                           Rgba8{0, 0, 0, 255},
                           Rgba8{255, 255, 255, 128}};
    for (const Rgba8 fill : fills) {
        SCOPED_TRACE(Str(fill));
        const platform::PaintFillRule rule(kWhite, fill, false);
        const int brightest = std::max(std::max(fill.r, fill.g), fill.b);
        const int darkest = brightest < PaintSurface::kBlackThreshold
                                ? 0
                                : (PaintSurface::kBlackThreshold * 256 + brightest - 1) / brightest;
        std::vector<std::uint32_t> shades;
        for (int t = darkest; t <= 256; ++t) {
            const auto scale = [t](int c) { return std::uint8_t((c * t + 128) >> 8); };
            shades.push_back(
                platform::PaintFillRule::Bits({scale(fill.r), scale(fill.g), scale(fill.b), fill.a}));
        }
        for (const std::uint32_t shade : shades)
            EXPECT_TRUE(rule.MayBePainted(shade)) << Str(platform::PaintFillRule::FromBits(shade));
        // Every colour near the shade line, and a spread of others: painted exactly when a shade.
        std::uint32_t state = 99u;
        for (int n = 0; n < 20000; ++n) {
            state = state * 1664525u + 1013904223u;
            const std::uint32_t near = shades[(state >> 8) % shades.size()];
            const std::uint32_t bits = n % 2 ? near ^ (1u << ((state >> 3) % 32)) : state;
            const bool isShade = std::find(shades.begin(), shades.end(), bits) != shades.end();
            EXPECT_EQ(rule.MayBePainted(bits), isShade) << Str(platform::PaintFillRule::FromBits(bits));
        }
    }
}

TEST(PaintSurfaceFloodFill, RegionAlongTheSurfaceBorderFillsToTheEdges) {
    PaintSurface s = PaintSurface::Solid(7, 5, kWhite);
    // Starts in the last column and row with no outline anywhere, so only the surface bounds stop
    // the search.
    ASSERT_TRUE(s.FloodFill(6, 4, kBlue));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(s.GetPixel(x, y), kBlue) << x << "," << y;
}

TEST(PaintSurfaceFloodFill, RefusedSeedsChangeNothing) {
    struct Case {
        const char* name;
        int x, y;
        Rgba8 color;
    };
    // x = 60 and y = 40 are the first column and row past a 60 x 40 surface, so an off-by-one in
    // either bound shows.
    const Case cases[] = {
        {"left of the surface", -1, 10, kRed}, {"right of the surface", 60, 10, kRed},
        {"above the surface", 10, -1, kRed},   {"below the surface", 10, 40, kRed},
        {"on the outline", 10, 20, kRed},      {"region already that colour", 30, 20, kWhite},
    };
    PaintSurface s = PaintSurface::Solid(60, 40, kWhite);
    InkRect(s, 10.5f, 10.5f, 50.5f, 30.5f, 2.0f);
    const PaintSurface before = s;
    // The cases share one surface, which is sound because each is checked to have left it
    // identical.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(s.FloodFill(c.x, c.y, c.color));
        EXPECT_TRUE(std::equal(s.Data(), s.Data() + 60 * 40, before.Data()));
    }
}

TEST(PaintSurfaceFloodFill, PaintingOverBlackRecoloursTheOutlineItself) {
    PaintSurface s = PaintSurface::Solid(60, 40, kWhite);
    InkRect(s, 10.5f, 10.5f, 50.5f, 30.5f, 2.0f);
    ASSERT_TRUE(PaintSurface::IsBlack(s.GetPixel(10, 20)));
    // The last argument allows a seed on ink. The fill then follows the connected outline in place
    // of the white region.
    ASSERT_TRUE(s.FloodFill(10, 20, kBlue, true));
    EXPECT_EQ(s.GetPixel(10, 20), kBlue);
    EXPECT_EQ(s.GetPixel(50, 10), kBlue); // the far corner of the same outline
    EXPECT_EQ(s.GetPixel(30, 20), kWhite);
    EXPECT_EQ(s.GetPixel(2, 2), kWhite);
}

TEST(PaintSurfaceFloodFill, SaturatedDarkColoursAreNotOutlines) {
    // A child may fill with pure blue; its luminance is low but it must stay fillable.
    PaintSurface s = PaintSurface::Solid(20, 20, Rgba8{0, 0, 255, 255});
    EXPECT_FALSE(PaintSurface::IsBlack(s.GetPixel(3, 3)));
    EXPECT_TRUE(s.FloodFill(3, 3, kRed));
    // The far corner shows that the whole surface was filled, not just the seed.
    EXPECT_EQ(s.GetPixel(19, 19), kRed);
}

// --- Brush -------------------------------------------------------------------------------------

BrushOptions Brush(float size, bool soft, Rgba8 color = kBlue) {
    // One size for width and height, so it acts as the diameter of a round brush. soft turns on
    // both the faded rim and the colour's own alpha.
    BrushOptions b;
    b.color = color;
    b.width = b.height = size;
    b.useBrushAlpha = soft;
    return b;
}

TEST(PaintSurfaceBrush, FastStrokeBetweenTwoFarSamplesHasNoGaps) {
    struct Case {
        float size;
        bool soft;
    };
    const Case cases[] = {{1, false}, {5, false}, {20, false}, {5, true}, {20, true}};
    // About 621 px apart and joined by a single StrokeTo, so whatever lies between comes from the
    // surface's own stamping.
    const float ax = 3.2f, ay = 5.7f, bx = 505.1f, by = 371.9f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.soft ? " soft" : " hard"));
        PaintSurface s = PaintSurface::Solid(512, 380, kWhite);
        s.BeginStroke(ax, ay, Brush(c.size, c.soft));
        s.StrokeTo(bx, by);
        s.EndStroke();
        // A step is about 0.31 px along the path, fine enough to sample the pixels it runs
        // through.
        for (float t = 0; t <= 1.0f; t += 0.0005f) {
            const int x = int(ax + (bx - ax) * t), y = int(ay + (by - ay) * t);
            ASSERT_EQ(s.GetPixel(x, y), kBlue) << "gap at " << x << "," << y;
        }
        const float r = c.size / 2;
        for (int y = 0; y < 380; ++y) {
            for (int x = 0; x < 512; ++x) {
                const float d = SegmentDistance(x + 0.5f, y + 0.5f, ax, ay, bx, by);
                // Inside r - 0.5 the paint must be full, beyond r + 1.5 there must be none, and
                // the rim between is not judged. For the 1 px brush the first limit is 0, so there
                // the walk along the path above does the work.
                if (d <= r - 0.5f) {
                    ASSERT_EQ(s.GetPixel(x, y), kBlue) << x << "," << y;
                } else if (d > r + 1.5f) {
                    ASSERT_EQ(s.GetPixel(x, y), kWhite) << x << "," << y;
                }
            }
        }
    }
}

TEST(PaintSurfaceBrush, SoftEdgeIsEvenAlongTheStroke) {
    // Overlapping stamps must not pile up: the edge is as light as one stamp's edge everywhere.
    PaintSurface s = PaintSurface::Solid(500, 100, kWhite);
    s.BeginStroke(20.0f, 50.25f, Brush(9, true));
    // Two calls along the same line, so the join at x = 250 lies within the checked range.
    s.StrokeTo(250.0f, 50.25f);
    s.StrokeTo(480.0f, 50.25f);
    s.EndStroke();
    // Row 54's centres are 4.25 px from the stroke: three quarters inside the 4.5 px radius ramp.
    const Rgba8 expected{uint8_t(255 - 0.75 * (255 - kBlue.r)), uint8_t(255 - 0.75 * (255 - kBlue.g)),
                         uint8_t(255 - 0.75 * (255 - kBlue.b)), 255};
    // Coverage is 4.5 + 0.5 - 4.25 = 0.75, which takes red from 255 down to about 86. The range
    // leaves out 20 px at each end, where the round caps begin.
    for (int x = 40; x < 460; ++x)
        ASSERT_TRUE(Near(s.GetPixel(x, 54), expected, 2)) << x << " " << Str(s.GetPixel(x, 54));
}

TEST(PaintSurfaceBrush, BrushAlphaSwitchesBetweenSoftTranslucentAndHardOpaque) {
    const Rgba8 halfRed{255, 0, 0, 128};
    PaintSurface hard = PaintSurface::Solid(40, 40, kWhite);
    // BeginStroke alone already stamps one dot, so no StrokeTo is needed.
    hard.BeginStroke(20, 20, Brush(11, false, halfRed));
    hard.EndStroke();
    int painted = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Rgba8 p = hard.GetPixel(x, y);
            // Without brush alpha the colour's 128 is ignored and the rim is not faded, so just
            // two colours may occur.
            ASSERT_TRUE(p == kWhite || p == (Rgba8{255, 0, 0, 255})) << x << "," << y << " " << Str(p);
            painted += p != kWhite;
        }
    }
    // The area is about 95 px; the lower bound leaves room for how the rim is rounded.
    EXPECT_GT(painted, 80); // about pi * 5.5^2

    PaintSurface soft = PaintSurface::Solid(40, 40, kWhite);
    soft.BeginStroke(20, 20, Brush(11, true, halfRed));
    soft.EndStroke();
    // Alpha 128 is about half, so green and blue fall from 255 to 127.
    EXPECT_TRUE(Near(soft.GetPixel(20, 20), Rgba8{255, 127, 127, 255}, 2)) << Str(soft.GetPixel(20, 20));
    const Rgba8 rim = soft.GetPixel(25, 20); // centre 5.0 px out: on the ramp
    // The rim has to be lighter than the centre's 127 and darker than the bare 255.
    EXPECT_GT(rim.g, 127);
    EXPECT_LT(rim.g, 255);
}

TEST(PaintSurfaceBrush, PaintOverBlackDecidesWhetherOutlinesSurvive) {
    for (bool overBlack : {false, true}) {
        SCOPED_TRACE(overBlack ? "over black" : "not over black");
        PaintSurface s = PaintSurface::Solid(100, 60, kWhite);
        InkLine(s, 50.0f, 0.0f, 50.0f, 60.0f, 2.0f);
        const PaintSurface before = s;
        BrushOptions b = Brush(9, false);
        b.paintOverBlack = overBlack;
        s.BeginStroke(20, 30, b);
        s.StrokeTo(80, 30);
        s.EndStroke();
        // Paint on both sides shows that an outline in the way does not end the stroke.
        EXPECT_EQ(s.GetPixel(30, 30), kBlue);
        EXPECT_EQ(s.GetPixel(70, 30), kBlue);
        for (int x = 48; x <= 51; ++x) {
            const Rgba8 was = before.GetPixel(x, 30);
            // Columns near the line that are not black enough to be outline are passed over; what
            // happens to them is not fixed here.
            if (!PaintSurface::IsBlack(was)) continue;
            EXPECT_EQ(s.GetPixel(x, 30), overBlack ? kBlue : was) << x;
        }
    }
}

TEST(PaintSurfaceBrush, LockMaskKeepsTheStrokeInTheRegionWhereItBegan) {
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        PaintSurface s = PaintSurface::Solid(100, 80, kWhite);
        InkRing(s, 50, 40, 20, 2.0f);
        BrushOptions b = Brush(7, true);
        b.useLockMask = locked;
        s.BeginStroke(50, 40, b);
        // From (95, 40) the next call runs back to (50, 75), still outside the ring, so the lock
        // is tested on a segment that both starts and ends out there.
        s.StrokeTo(95, 40); // out through the ring
        s.StrokeTo(50, 75);
        s.EndStroke();
        EXPECT_EQ(s.GetPixel(60, 40), kBlue);
        // The unlocked round proves that this pixel lies under the stroke, so white in the locked
        // round can only come from the mask.
        EXPECT_EQ(s.GetPixel(85, 40), locked ? kWhite : kBlue);
        EXPECT_EQ(s.GetPixel(52, 72), locked ? kWhite : kBlue);
    }
}

TEST(PaintSurfaceBrush, LockedStrokeStartingOnTheOutlinePaintsNothing) {
    PaintSurface s = PaintSurface::Solid(100, 80, kWhite);
    InkRing(s, 50, 40, 20, 3.0f);
    const PaintSurface before = s;
    BrushOptions b = Brush(7, true);
    b.useLockMask = true;
    // The centre is about 20.5 px from the middle of the ring, within its 18.5 to 21.5 px of ink.
    // The stroke then leads onto white, which must stay clear too, as the start gave it no region.
    s.BeginStroke(70.5f, 40.5f, b);
    s.StrokeTo(90, 40);
    s.EndStroke();
    EXPECT_TRUE(std::equal(s.Data(), s.Data() + 100 * 80, before.Data()));
}

TEST(PaintSurfaceBrush, AdditiveAddsAndSaturates) {
    PaintSurface s = PaintSurface::Solid(30, 30, Rgba8{10, 200, 100, 255});
    BrushOptions b = Brush(9, false, Rgba8{50, 100, 200, 255});
    b.additive = true;
    s.BeginStroke(15, 15, b);
    s.StrokeTo(15.5f, 15.5f); // overlapping stamps of one stroke add only once
    s.EndStroke();
    // Red is 10 + 50 = 60; green and blue both come to 300 and stop at 255. If overlapping stamps
    // added twice, red would be 110.
    EXPECT_EQ(s.GetPixel(15, 15), (Rgba8{60, 255, 255, 255}));
    EXPECT_EQ(s.GetPixel(2, 2), (Rgba8{10, 200, 100, 255}));
}

TEST(PaintSurfaceBrush, PatternIsTiledOverTheSurface) {
    PaintSurface pattern(2, 2);
    const Rgba8 tiles[2][2] = {{kRed, kBlue}, {Rgba8{0, 200, 0, 255}, Rgba8{250, 250, 0, 255}}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            pattern.SetPixel(x, y, tiles[y][x]);
    PaintSurface s = PaintSurface::Solid(40, 40, kWhite);
    BrushOptions b = Brush(15, false);
    // The brush keeps a pointer to the pattern, so the pattern must outlive the stroke.
    b.pattern = &pattern;
    s.BeginStroke(20, 20, b);
    s.EndStroke();
    // Each pixel of this square is at most about 6.4 px from the centre, inside the 7.5 px radius.
    // The tile index comes from surface coordinates, so the pattern does not shift with where a
    // stroke begins.
    for (int y = 15; y < 25; ++y)
        for (int x = 15; x < 25; ++x)
            EXPECT_EQ(s.GetPixel(x, y), tiles[y % 2][x % 2]) << x << "," << y;
}

TEST(PaintSurfaceBrush, BadPositionsAreIgnoredOrClipped) {
    PaintSurface s = PaintSurface::Solid(50, 50, kWhite);
    s.StrokeTo(10, 10); // no stroke begun
    EXPECT_EQ(s.GetPixel(10, 10), kWhite);
    s.BeginStroke(std::nanf(""), 10, Brush(5, false));
    EXPECT_FALSE(s.IsStroking());

    s.BeginStroke(10.5f, 10.5f, Brush(5, false));
    // Ignored without ending the stroke: the next call still goes on from (10.5, 10.5), as the two
    // blue checks show.
    s.StrokeTo(std::numeric_limits<float>::infinity(), 10.5f);
    // The path has to be cut to the surface before stamping, since walking to 1e30 step by step
    // would not end.
    s.StrokeTo(1e30f, 10.5f); // far away: only the visible part is stamped
    s.EndStroke();
    EXPECT_EQ(s.GetPixel(10, 10), kBlue);
    EXPECT_EQ(s.GetPixel(49, 10), kBlue);
    EXPECT_EQ(s.GetPixel(30, 30), kWhite);
}

TEST(PaintSurfaceBasics, SolidPixelsAndAssign) {
    PaintSurface s = PaintSurface::Solid(4, 3, kRed);
    EXPECT_EQ(s.Width(), 4);
    EXPECT_EQ(s.Height(), 3);
    EXPECT_EQ(s.GetPixel(3, 2), kRed);
    // Columns run from 0 to 3. Reading outside gives a default pixel, just as writing outside does
    // nothing.
    EXPECT_EQ(s.GetPixel(4, 0), Rgba8{});
    s.SetPixel(-1, 0, kBlue); // ignored
    s.SetPixel(1, 2, kBlue);
    // The index is 2 * 4 + 1 = 9, with no padding between rows.
    EXPECT_EQ(s.Data()[2 * 4 + 1], kBlue); // row-major, row 0 at the top

    PaintSurface other = PaintSurface::Solid(8, 8, kWhite);
    // Leaves a stroke open on purpose: Assign replaces size and pixels, so it must also end a
    // stroke begun on the old ones.
    other.BeginStroke(1, 1, Brush(3, false));
    other.Assign(s);
    EXPECT_FALSE(other.IsStroking());
    EXPECT_EQ(other.Width(), 4);
    EXPECT_EQ(other.GetPixel(1, 2), kBlue);
    // Assign copies the pixels, so a later write to one surface must not reach the other.
    other.SetPixel(0, 0, kWhite);
    EXPECT_EQ(s.GetPixel(0, 0), kRed);
    // A negative size is taken as zero and gives an empty surface.
    EXPECT_EQ(PaintSurface(-3, 5).Width(), 0);
}

} // namespace
