/*
 * Traces the opaque part of an image into a short polygon and checks the result, then checks that
 * a polygon collider takes its shape from a sprite through the same tracing. The first tests paint
 * alpha by hand or rasterize fixture drawings, and compare the outline with an expected region
 * pixel by pixel, so they hold whichever points the tracer picks. The later ones build scene
 * objects in an engine with a physics world and ask which collider lies at a point. They share a
 * fixture whose set-up installs the real outline source and clears its cache before a collider is
 * made.
 */
#include "platform/render/SpriteOutline.h"
#include "SourcePaths.h"

#include "Harness.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/PolygonDecomposition.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgRasterizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace platform {
namespace {

// Even-odd test: every edge that crosses the horizontal ray from p to the right flips the answer.
// j trails i by one and starts at the last point, which closes the ring. An empty polygon gives
// false, since the loop ends before the wrapped j is used.
bool InPolygon(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        // Comparing both ends with the same strict > counts a corner at p's height for one side
        // only, so a ray through a corner is not counted wrongly. It also skips level edges before
        // the division, where b.y - a.y would be zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

RgbaImage Rasterize(const std::string& sprite, int w, int h) {
    RgbaImage image;
    std::string error;
    // A non-fatal check, because a fatal one can't be used in a function that returns a value; the
    // test runs on with whatever image there is.
    EXPECT_TRUE(SvgRasterizer::RasterizeFile(std::string(FAIRYTALE_TEST_FIXTURES) + "/sprites/" + sprite, w,
                                             h, image, error))
        << error;
    return image;
}

RgbaImage Blank(int w, int h) {
    RgbaImage image{w, h, {}};
    // The cast comes first so that the whole product is worked out in size_t. Zero bytes mean
    // alpha 0, so nothing in a blank image is opaque.
    image.pixels.assign(std::size_t(w) * h * 4, 0);
    return image;
}

// The far edges are excluded: 2, 2, 6, 6 sets 16 pixels. Colour is left alone, since tracing goes
// by alpha, and alpha 0 cuts a hole into an earlier fill. The rectangle has to lie within the
// image.
void Fill(RgbaImage& image, int x0, int y0, int x1, int y1, std::uint8_t alpha = 255) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            image.At(x, y)[3] = alpha;
}

using Expected = std::function<bool(const RgbaImage&, int x, int y)>;

// Uses the same threshold of 128 that the tests comparing against it pass to TraceOutline; the two
// have to change together.
bool Opaque(const RgbaImage& image, int x, int y) {
    return image.At(x, y)[3] >= 128;
}

// Pixel centres where the outline and the expectation disagree, as a share of the expected area.
float Mismatch(const RgbaImage& image, const std::vector<glm::vec2>& outline, const Expected& expected) {
    int wrong = 0, inside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const bool want = expected(image, x, y);
            inside += want ? 1 : 0;
            // Counts errors both ways, pixels missed and pixels wrongly covered. The half-pixel
            // offset is needed because outline coordinates run along pixel edges, so pixel 0 spans
            // 0 to 1.
            wrong += want != InPolygon(outline, {x + 0.5f, y + 0.5f}) ? 1 : 0;
        }
    // An expectation that matches no pixel counts as a full mismatch, so a badly set up case fails
    // instead of dividing by zero.
    return inside > 0 ? float(wrong) / float(inside) : 1.0f;
}

// Counter-clockwise, short, and no point repeating or continuing its neighbours' line.
void ExpectCleanRing(const std::vector<glm::vec2>& outline) {
    // Stops this helper early, as the neighbour arithmetic below means nothing for fewer than
    // three points. The calling test still goes on.
    ASSERT_GE(outline.size(), 3u);
    EXPECT_LE(outline.size(), std::size_t(kMaxOutlinePoints));
    EXPECT_GT(SignedArea(outline), 0.0f);
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const glm::vec2 a = outline[(k + outline.size() - 1) % outline.size()], p = outline[k],
                        b = outline[(k + 1) % outline.size()];
        const glm::vec2 ab = b - a;
        // The cross product divided by the length of ab is p's distance from the line through its
        // neighbours. Multiplying the limit by that length avoids the division: p must be over
        // 0.001 off the line. A repeated point gives 0 on the left and fails, also when a and b
        // coincide.
        EXPECT_GT(std::abs(ab.x * (p.y - a.y) - ab.y * (p.x - a.x)), 1e-3f * glm::length(ab))
            << "point " << k << " at " << p.x << ", " << p.y;
    }
}

TEST(TraceOutlineTest, NothingOpaqueGivesNothing) {
    RgbaImage faint = Blank(8, 8);
    Fill(faint, 2, 2, 6, 6, 100);
    // An image without any pixels is valid input and gives an empty outline, like one that is
    // fully transparent.
    EXPECT_TRUE(TraceOutline(RgbaImage{}, 128, 1.0f).empty());
    EXPECT_TRUE(TraceOutline(Blank(8, 8), 128, 1.0f).empty());
    EXPECT_TRUE(TraceOutline(faint, 128, 1.0f).empty());
    EXPECT_EQ(TraceOutline(faint, 100, 1.0f).size(), 4u); // the same pixels count at a lower threshold
}

// A hard-edged block reaching the image's edges is outlined on its pixels' edges, corners included.
TEST(TraceOutlineTest, HardBlockGivesItsPixelEdges) {
    RgbaImage image = Blank(10, 6);
    Fill(image, 0, 0, 10, 6);
    std::vector<glm::vec2> outline = TraceOutline(image, 128, 0.5f);
    ASSERT_EQ(outline.size(), 4u);
    ExpectCleanRing(outline);
    // The tracer may start at any corner, so no order is assumed. Every point must lie on a border
    // line, and below every corner must have a point near it; with four points that pins down the
    // rectangle.
    for (glm::vec2 p : outline) {
        const float border = std::min({std::abs(p.x), std::abs(p.x - 10), std::abs(p.y), std::abs(p.y - 6)});
        EXPECT_LT(border, 0.01f) << p.x << ", " << p.y;
    }
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(10, 0), glm::vec2(10, 6), glm::vec2(0, 6)}) {
        float nearest = 1e9f;
        for (glm::vec2 p : outline)
            nearest = std::min(nearest, glm::distance(p, corner));
        EXPECT_LT(nearest, 0.01f) << corner.x << ", " << corner.y;
    }
    EXPECT_NEAR(SignedArea(outline), 60.0f, 0.1f);
}

// An image with the region its outline should enclose. The expectation is separate from plain
// opacity because holes count as inside and smaller regions as outside.
struct ImageCase {
    const char* name;
    RgbaImage image;
    Expected expected;
};

std::vector<ImageCase> ImageCases() {
    std::vector<ImageCase> cases;
    RgbaImage two = Blank(40, 30);
    Fill(two, 2, 2, 8, 8);    // a small blob
    Fill(two, 12, 4, 36, 26); // the larger one wins
    // The small blob has 36 pixels and the large one 528. Requiring x of 12 or more drops the
    // small one from the expectation.
    cases.push_back(
        {"two blobs", two, [](const RgbaImage& im, int x, int y) { return x >= 12 && Opaque(im, x, y); }});
    RgbaImage frame = Blank(30, 30);
    Fill(frame, 4, 4, 26, 26);
    Fill(frame, 10, 10, 20, 20, 0); // a hole, ignored
    cases.push_back({"frame", frame,
                     [](const RgbaImage&, int x, int y) { return x >= 4 && x < 26 && y >= 4 && y < 26; }});
    RgbaImage step = Blank(30, 30);
    Fill(step, 0, 20, 30, 30); // a wide base with a tower on its right, touching the image's edges
    Fill(step, 22, 0, 30, 20);
    cases.push_back({"step", step, Opaque});
    // Diagonal-only contact does not join regions: the bigger square alone is outlined.
    RgbaImage corner = Blank(30, 30);
    // 64 pixels against 324, touching just at the point 10, 10. If diagonal contact joined them,
    // the small square would show up as mismatch.
    Fill(corner, 2, 2, 10, 10);
    Fill(corner, 10, 10, 28, 28);
    cases.push_back(
        {"diagonal", corner, [](const RgbaImage& im, int x, int y) { return x >= 10 && Opaque(im, x, y); }});
    cases.push_back({"disc", Rasterize("outline_disc.svg", 96, 96), Opaque});
    // The L's notch holds a small dot, a separate region.
    cases.push_back({"L", Rasterize("outline_L.svg", 100, 100), [](const RgbaImage& im, int x, int y) {
                         return Opaque(im, x, y) && !(x >= 60 && y < 60);
                     }});
    // A ring is outlined by its outer edge, the hole inside.
    cases.push_back({"ring", Rasterize("outline_ring.svg", 200, 100), [](const RgbaImage&, int x, int y) {
                         return glm::distance(glm::vec2(x + 0.5f, y + 0.5f), glm::vec2(100, 50)) < 56.0f;
                     }});
    return cases;
}

TEST(TraceOutlineTest, OutlineCoversTheLargestRegion) {
    for (const ImageCase& c : ImageCases()) {
        SCOPED_TRACE(c.name);
        std::vector<glm::vec2> outline = TraceOutline(c.image, 128, 0.75f);
        ExpectCleanRing(outline);
        // The share is of the expected area: for the two blobs, 3% of 528 allows at most 15 wrong
        // pixels.
        EXPECT_LT(Mismatch(c.image, outline, c.expected), 0.03f);
    }
}

// A fine tolerance on a big disc would keep hundreds of points; it is raised until 32 do.
TEST(TraceOutlineTest, ToleranceGrowsUntilThePointsFit) {
    RgbaImage disc = Rasterize("outline_disc.svg", 400, 400);
    std::vector<glm::vec2> fine = TraceOutline(disc, 128, 0.01f);
    ExpectCleanRing(fine);
    // Guards the other side: raising the tolerance must stop soon after the points fit, not
    // collapse the disc to a few corners.
    EXPECT_GE(fine.size(), 16u);
    EXPECT_LT(Mismatch(disc, fine, Opaque), 0.03f);
    // A tolerance of 20 pixels is far coarser than needed, yet the result must still be a proper
    // ring.
    std::vector<glm::vec2> coarse = TraceOutline(disc, 128, 20.0f);
    ExpectCleanRing(coarse);
    EXPECT_LT(coarse.size(), fine.size());
}

// ---- The collider's source ----

class SpriteOutlineColliderTest : public testing_support::EngineTest {
protected:
    // The base set-up has to come first, since the physics world is added to the engine it
    // prepares. The cache is cleared so that a test does not start with outlines left by an
    // earlier one.
    void SetUp() override {
        EngineTest::SetUp();
        // Other tests install sources of their own; put the real one back.
        InstallSpriteOutlineSource();
        ClearSpriteOutlineCache();
        Engine::Get().AddSystem(std::make_unique<PhysicsWorld>());
    }

    // Makes an object whose renderer draws the sprite on a 2x2 quad, with a collider that has no
    // sprite of its own and so must follow the renderer. The returned pointer is what the overlap
    // queries are compared with.
    PolygonCollider* Sprited(const std::string& name, const std::string& sprite, glm::vec2 position,
                             bool flipX = false) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetLocalPosition({position, 0.0f});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite.path = sprite;
        r->size = {2, 2};
        r->flipX = flipX;
        auto* poly = o->AddComponent<PolygonCollider>();
        poly->useSpriteOutline = true;
        return poly;
    }
};

struct HitCase {
    glm::vec2 local;
    bool hit;
};

// The L spans 2x2 units around the object: its left arm 0.8 wide, its bottom arm 0.8 high, the
// notch top right (with the separate dot in it, which does not count).
TEST_F(SpriteOutlineColliderTest, RendererSpriteGivesTheShape) {
    const glm::vec2 at{3, 1};
    PolygonCollider* poly = Sprited("L", "outline_L.svg", at);
    // The arms reach from -1 to -0.2, so 0.3, 0.3 is past both and falls in the notch, while -0.6,
    // 0.9 is in the left arm. The last two points lie just outside the quad.
    for (HitCase c :
         {HitCase{{-0.6f, 0.9f}, true}, HitCase{{-0.6f, -0.6f}, true}, HitCase{{0.9f, -0.6f}, true},
          HitCase{{0.3f, 0.3f}, false}, HitCase{{0.56f, 0.64f}, false}, HitCase{{0.9f, 0.9f}, false},
          HitCase{{-1.1f, 0.0f}, false}, HitCase{{0.0f, -1.1f}, false}}) {
        SCOPED_TRACE(testing::Message() << c.local.x << ", " << c.local.y);
        EXPECT_EQ(Physics2D::OverlapPoint(at + c.local) == poly, c.hit);
    }
    EXPECT_FALSE(LogContains("PolygonCollider"));
}

TEST_F(SpriteOutlineColliderTest, FlipsAndTheCollidersOwnSpriteAreFollowed) {
    PolygonCollider* mirrored = Sprited("Mirrored", "outline_L.svg#L", {-5, 0}, true);
    // Mirrored, the upright arm covers 0.2 to 1, so 0.6 hits and -0.3 misses. Without the flip
    // both answers would be the other way round.
    EXPECT_EQ(Physics2D::OverlapPoint({-5 + 0.6f, 0.9f}), mirrored);
    EXPECT_EQ(Physics2D::OverlapPoint({-5 - 0.3f, 0.3f}), nullptr);
    // Its own sprite wins over the renderer's, placed on the renderer's quad.
    PolygonCollider* own = Sprited("Own", "outline_L.svg", {5, 0});
    own->sprite.path = "outline_disc.svg";
    // This spot is in the L's notch, so a hit proves that the disc was used.
    EXPECT_EQ(Physics2D::OverlapPoint({5 + 0.3f, 0.3f}), own);
    EXPECT_EQ(Physics2D::OverlapPoint({5 + 0.8f, 0.8f}), nullptr); // outside the disc's rim
}

TEST_F(SpriteOutlineColliderTest, ImageRectGivesTheShape) {
    SceneObject* o = SceneObject::Create("Picture");
    UiRect& rect = UiRect::Ensure(*o);
    rect.SetSizeDelta({200, 100}); // a root rect: x -100..100, y -50..50
    o->AddComponent<Image>()->sprite.path = "outline_L.svg#L";
    auto* poly = o->AddComponent<PolygonCollider>();
    poly->useSpriteOutline = true;
    // The outline stretches with the rect: the arms become 80 wide and 40 high, reaching to x -20
    // and y -10. So 50, 20 is in the notch and -110 is beyond the rect.
    for (HitCase c : {HitCase{{-60, 30}, true}, HitCase{{60, -30}, true}, HitCase{{50, 20}, false},
                      HitCase{{-110, 0}, false}}) {
        SCOPED_TRACE(testing::Message() << c.local.x << ", " << c.local.y);
        EXPECT_EQ(Physics2D::OverlapPoint(c.local) == poly, c.hit);
    }
}

TEST_F(SpriteOutlineColliderTest, MissingSpriteLeavesNoShapeAndWarnsOnce) {
    // Two colliders share the missing file and three frames pass, yet one log line may name it.
    // The third object has a file that exists but an element id that doesn't.
    Sprited("A", "no_such_outline.svg", {0, 0});
    Sprited("B", "no_such_outline.svg", {0, 0});
    Sprited("Blank", "outline_L.svg#nothing_here", {4, 0});
    Step(3);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), nullptr);
    EXPECT_EQ(LogCount("no_such_outline.svg"), 1);
    EXPECT_TRUE(LogContains("nothing_here"));
    EXPECT_TRUE(LogContains("PolygonCollider on A"));
    std::vector<glm::vec2> outline;
    float aspect = 0.0f;
    std::string error;
    // Asking directly still returns the reason, even after the warning has been logged once.
    EXPECT_FALSE(SpriteOutlineUnits("no_such_outline.svg", outline, aspect, error));
    EXPECT_NE(error.find("no_such_outline.svg"), std::string::npos);
}

} // namespace
} // namespace platform
