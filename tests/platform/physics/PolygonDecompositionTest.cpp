/*
 * Checks that an outline is split into convex pieces that together cover it exactly. Two small
 * point tests, one for a whole outline and one for a convex piece, serve as a yardstick apart from
 * the decomposition itself, and a grid of points compares their answers. The parameterised test
 * runs this over concave, clockwise, many-cornered and untidy outlines, while the plain tests fix
 * a piece count and the outlines that must be refused.
 */
#include "platform/physics/PolygonDecomposition.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform {
namespace {

bool InsideOutline(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        glm::vec2 a = poly[i], b = poly[j];
        // Counts the edges crossed by a ray going right from p; an odd number means inside.
        // Because one side of the comparison is strict, a corner shared by two edges is not
        // counted twice, and a level edge never gets as far as the division by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool InsideConvex(const std::vector<glm::vec2>& piece, glm::vec2 p) {
    for (size_t i = 0; i < piece.size(); ++i) {
        glm::vec2 a = piece[i], b = piece[(i + 1) % piece.size()];
        // A negative cross product puts p to the right of the edge, which is outside only if the
        // piece runs counter-clockwise. Points exactly on an edge count as inside.
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0.0f) return false;
    }
    return true;
}

// Alternates outer and inner corners, counter-clockwise: 7 tips give 14 corners, half a tip's
// angle apart.
std::vector<glm::vec2> Star(int tips, float outer, float inner) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < tips * 2; ++i) {
        float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(tips);
        float r = i % 2 ? inner : outer;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

std::vector<glm::vec2> Reversed(std::vector<glm::vec2> v) {
    return {v.rbegin(), v.rend()};
}

struct OutlineCase {
    std::string label;
    std::vector<glm::vec2> outline;
};

class DecomposeTest : public ::testing::TestWithParam<OutlineCase> {};

// Every piece is convex, counter-clockwise and small enough, the pieces cover the outline
// exactly (areas add up, and a grid of points is inside the outline iff inside a piece).
TEST_P(DecomposeTest, PiecesTileTheOutline) {
    const auto& outline = GetParam().outline;
    std::vector<std::vector<glm::vec2>> pieces;
    ASSERT_TRUE(DecomposeConvex(outline, 8, pieces));
    float total = 0.0f;
    for (const auto& piece : pieces) {
        EXPECT_GE(piece.size(), 3u);
        EXPECT_LE(piece.size(), 8u);
        EXPECT_GT(SignedArea(piece), 0.0f);
        for (size_t i = 0; i < piece.size(); ++i) {
            glm::vec2 a = piece[i], b = piece[(i + 1) % piece.size()], c = piece[(i + 2) % piece.size()];
            // The tolerance lets straight corners and rounding pass.
            EXPECT_GE((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), -1e-5f) << "reflex corner";
        }
        total += SignedArea(piece);
    }
    // The absolute value is for clockwise outlines, whose signed area is negative while each
    // piece's is positive.
    EXPECT_NEAR(total, std::abs(SignedArea(outline)), 1e-4f);
    // The odd starts and steps keep the samples off the round coordinates of the outlines, where
    // the two point tests treat edges differently.
    for (float x = -3.03f; x < 3.0f; x += 0.137f)
        for (float y = -3.01f; y < 3.0f; y += 0.129f) {
            int covering = 0;
            for (const auto& piece : pieces)
                covering += InsideConvex(piece, {x, y}) ? 1 : 0;
            // A point on a cut may lie in two pieces, so this asks only for at least one;
            // overlapping pieces would show in the area sum.
            EXPECT_EQ(covering > 0, InsideOutline(outline, {x, y})) << x << ", " << y;
        }
}

std::vector<glm::vec2> L = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
std::vector<glm::vec2> Comb = {{-2, -1},  {2, -1},    {2, 2},     {1.5f, 2},  {1.5f, 0},  {0.5f, 0},
                               {0.5f, 2}, {-0.5f, 2}, {-0.5f, 0}, {-1.5f, 0}, {-1.5f, 2}, {-2, 2}};
// Twelve corners at radius 2, a twelfth of a turn apart. The shape is already convex and needs
// cutting only because of the limit of 8 corners.
std::vector<glm::vec2> Dodecagon = [] {
    std::vector<glm::vec2> v;
    for (int i = 0; i < 12; ++i)
        v.push_back({2 * std::cos(i * 0.5235988f), 2 * std::sin(i * 0.5235988f)});
    return v;
}();

// The last outline is a 2x2 square with (1, 0) given twice on a straight edge and its first point
// repeated at the end, all of which must be tolerated.
INSTANTIATE_TEST_SUITE_P(
    Outlines, DecomposeTest,
    ::testing::Values(OutlineCase{"L", L}, OutlineCase{"LClockwise", Reversed(L)}, OutlineCase{"Comb", Comb},
                      OutlineCase{"Star", Star(7, 2.5f, 1.0f)}, OutlineCase{"ConvexTooManyPoints", Dodecagon},
                      OutlineCase{"RepeatedAndStraightPoints",
                                  {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}}),
    [](const auto& info) { return info.param.label; });

TEST(DecomposeConvex, LShapeNeedsTwoPieces) {
    std::vector<std::vector<glm::vec2>> pieces;
    ASSERT_TRUE(DecomposeConvex(L, 8, pieces));
    // The only reflex corner is (1, 1), and one cut from it leaves two convex parts.
    EXPECT_EQ(pieces.size(), 2u);
}

TEST(DecomposeConvex, RejectsOutlinesWithoutArea) {
    std::vector<std::vector<glm::vec2>> pieces;
    // Too few points, points on one line and no points at all are refused alike, and none may
    // leave a piece behind.
    EXPECT_FALSE(DecomposeConvex(std::vector<glm::vec2>{{0, 0}, {1, 1}}, 8, pieces));
    EXPECT_FALSE(DecomposeConvex(std::vector<glm::vec2>{{0, 0}, {1, 1}, {3, 3}}, 8, pieces));
    EXPECT_FALSE(DecomposeConvex(std::vector<glm::vec2>{}, 8, pieces));
    EXPECT_TRUE(pieces.empty());
}

TEST(DecomposeConvex, ReportsACrossingOutline) {
    // The signed area of these five points is 1 and not 0, so a check for empty outlines alone
    // would let them through.
    std::vector<std::vector<glm::vec2>> pieces;
    // A bow tie: the edges cross in the middle.
    EXPECT_FALSE(DecomposeConvex(std::vector<glm::vec2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}}, 8, pieces));
}

} // namespace
} // namespace platform
