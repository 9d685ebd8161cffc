/*
 * Asks the physics world which collider lies under a point and checks the answer and its order.
 * Many tests query right after changing a transform or a flag, with no step in between, so they
 * also require that a query sees the current state. The polygon tests add concave shapes, unusable
 * ones and outlines from a replaceable source. The last group goes one layer up: it sets the
 * pointer, runs a frame with the event system and reads from the journal who was pressed.
 */
#include "PhysicsTestSupport.h"
#include "platform/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/SpriteOutline.h"
#include "platform/ui/EventSystem.h"

namespace physics_test {
namespace {

// Points close to an edge are kept about 0.05 away from it, so rounding does not decide a case.
struct PointCase {
    glm::vec2 point;
    bool inside;
};

// A 1x1 box on a child of a parent scaled (2, 3) and moved to (10, 0): the box spans
// x 9..11, y -1.5..1.5 in the world.
TEST_F(PhysicsTest, ChildOfScaledParentHasScaledSize) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform().SetLocalScale({2, 3, 1});
    parent->transform().SetLocalPosition({10, 0, 0});
    SceneObject* child = Box("Child", {0, 0}, {1, 1}, false, false, parent);
    Collider* box = child->GetComponent<Collider>();
    for (PointCase c :
         {PointCase{{10.95f, 0}, true}, PointCase{{11.05f, 0}, false}, PointCase{{10, 1.45f}, true},
          PointCase{{10, 1.55f}, false}, PointCase{{9.05f, -1.45f}, true}, PointCase{{8.95f, 0}, false}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        // Both routes must agree: the query over the whole world and the question put to the one
        // collider. For an outside point the query may return anything but this box.
        EXPECT_EQ(Physics2D::OverlapPoint(c.point) == box, c.inside);
        EXPECT_EQ(box->OverlapPoint(c.point), c.inside);
    }
    // Scaling the parent again is seen by the next query, without a fixed step in between.
    parent->transform().SetLocalScale({1, 1, 1});
    // At scale 1 the box spans x 9.5..10.5, so 10.95 has dropped out while 10.45 is still inside.
    EXPECT_EQ(Physics2D::OverlapPoint({10.95f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10.45f, 0}), box);
}

TEST_F(PhysicsTest, RotationAndOffsetPlaceTheShape) {
    SceneObject* o = Box("Bar", {0, 0}, {4, 0.2f}, false, false);
    o->GetComponent<BoxCollider>()->offset = {2, 0}; // spans x 0..4 before rotating
    o->transform().SetLocalEulerAngles({0, 0, 90});  // now spans y 0..4
    // The offset turns with the object: (2, 0) becomes (0, 2). If the offset were ignored the bar
    // would span y -2..2, so the first point would miss and the last would hit; if the rotation
    // were ignored, the middle one would hit.
    EXPECT_NE(Physics2D::OverlapPoint({0, 3.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, -0.5f}), nullptr);
}

TEST_F(PhysicsTest, CircleFollowsTheLargerScale) {
    SceneObject* o = SceneObject::Create("Ball");
    o->AddComponent<CircleCollider>()->radius = 1.0f;
    o->transform().SetLocalScale({1, 2, 1});
    // With scales 1 and 2 the radius becomes 2 in every direction, so x = 1.9 is inside although
    // the x scale alone would give 1.
    EXPECT_NE(Physics2D::OverlapPoint({1.9f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({2.1f, 0}), nullptr);
}

TEST_F(PhysicsTest, OverlappingCollidersNearestFirst) {
    SceneObject* far = Box("Far", {0, 0}, {2, 2}, false, false);
    far->transform().SetLocalPosition({0, 0, 5});
    SceneObject* near = Box("Near", {0, 0}, {2, 2}, true, false);
    near->transform().SetLocalPosition({0, 0, -1});
    SceneObject* elsewhere = Box("Elsewhere", {5, 0}, {1, 1}, false, false);
    (void)elsewhere;
    // A smaller z is nearer, so z -1 comes before z 5. The near box is a trigger, which shows that
    // queries return triggers too, and the box around x = 5 must not be among the hits.
    std::vector<Collider*> hits = Physics2D::OverlapPointAll({0.5f, 0.5f});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->name(), "Near");
    EXPECT_EQ(hits[1]->name(), "Far");
    // Now the far one comes nearer than the other.
    far->transform().SetLocalPosition({0, 0, -2});
    // At z -2 the far box is in front of z -1, and the next query already sorts by the new depth.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f})->name(), "Far");
}

TEST_F(PhysicsTest, EqualDepthLaterInHierarchyFirst) {
    SceneObject* a = Box("A", {0, 0}, {2, 2}, false, false);
    SceneObject* b = Box("B", {0, 0}, {2, 2}, false, false);
    SceneObject* child = Box("AChild", {0, 0}, {2, 2}, false, false, a);
    // All three share z 0, so the hierarchy decides. Walked parent first it reads A, AChild, B,
    // and the hits come in reverse.
    std::vector<Collider*> hits;
    Physics2D::OverlapPointAll({0, 0}, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0]->name(), "B");
    EXPECT_EQ(hits[1]->name(), "AChild");
    EXPECT_EQ(hits[2]->name(), "A");
    // With B moved to the front the order reads B, A, AChild, so the child of A is now the last
    // one and wins.
    b->SetSiblingIndex(0);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), child->GetComponent<Collider>());
}

TEST_F(PhysicsTest, QueriesSkipCollidersThatTouchNothing) {
    SceneObject* off = Box("Off", {0, 0}, {2, 2}, false, true);
    off->GetComponent<RigidBody>()->simulated = false;
    SceneObject* disabled = Box("Disabled", {0, 0}, {2, 2}, false, false);
    disabled->GetComponent<BoxCollider>()->SetEnabled(false);
    SceneObject* inactive = Box("Inactive", {0, 0}, {2, 2}, false, false);
    inactive->SetActive(false);
    // All three boxes cover the origin, so one wrongly included collider is enough to make the
    // result non-null.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    off->GetComponent<RigidBody>()->simulated = true;
    // Turning simulation back on takes effect in the next query, without a step.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), off->GetComponent<Collider>());
}

TEST_F(PhysicsTest, NoWorldFindsNothing) {
    Engine::Get().Reset();
    // The box covers the origin, so the empty answers come from the absence of a world and not
    // from a lack of colliders.
    Box("A", {0, 0}, {2, 2}, false, false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
}

// An L: the 2x2 square without its upper-right quarter.
TEST_F(PhysicsTest, ConcavePolygonAnswersPointQueries) {
    SceneObject* o = SceneObject::Create("L");
    auto* poly = o->AddComponent<PolygonCollider>();
    poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // Moves the shape so that a world point p tests the outline at p + 1. For example (0.5, 0.5)
    // is (1.5, 1.5) in the missing quarter, (0.05, 0.05) lies just past the inner corner, and
    // (-0.05, 0.95) is near the top of the upright arm.
    o->transform().SetLocalPosition({-1, -1, 0});
    for (PointCase c :
         {PointCase{{-0.5f, 0.5f}, true}, PointCase{{0.5f, -0.5f}, true}, PointCase{{-0.5f, -0.5f}, true},
          PointCase{{0.5f, 0.5f}, false}, PointCase{{0.05f, 0.05f}, false}, PointCase{{-0.05f, 0.95f}, true},
          PointCase{{1.05f, -0.5f}, false}}) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(Physics2D::OverlapPoint(c.point) == poly, c.inside);
    }
    EXPECT_EQ(Physics2D::OverlapPointAll({-0.5f, -0.5f}).size(), 1u); // several pieces, one collider
}

TEST_F(PhysicsTest, BrokenPolygonWarnsWithItsObjectAndFindsNothing) {
    SceneObject* parent = SceneObject::Create("Picture");
    SceneObject* o = SceneObject::Create("Line", parent);
    // Three points on one line enclose no area. The query point lies right on that line and still
    // must not hit.
    o->AddComponent<PolygonCollider>()->points = {{0, 0}, {1, 1}, {2, 2}};
    EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), nullptr);
    EXPECT_TRUE(LogContains("PolygonCollider on Picture/Line"));
}

TEST_F(PhysicsTest, SpriteOutlineComesFromTheInstalledSource) {
    // The source returns false when it knows no outline for a sprite. It is set for the class and
    // not for one collider, so it outlasts the objects made here.
    PolygonCollider::SetSpriteOutlineSource([](const PolygonCollider& c, std::vector<glm::vec2>& outline) {
        if (c.sprite.path != "shapes.svg#square") return false;
        outline = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
        return true;
    });
    SceneObject* o = SceneObject::Create("Part");
    auto* poly = o->AddComponent<PolygonCollider>();
    poly->useSpriteOutline = true;
    poly->sprite.path = "shapes.svg#square";
    // A tiny triangle, so that two points tell the outlines apart: (1.5, 1.5) lies only in the
    // square, while (0.02, 0.02) lies in the triangle as well.
    poly->points = {{0, 0}, {0.1f, 0}, {0, 0.1f}};
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), poly);
    poly->sprite.path = "shapes.svg#unknown"; // no outline: falls back to the points, with a warning
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0.02f, 0.02f}), poly);
    EXPECT_TRUE(LogContains("no sprite outline available"));
    // The checks above are all non-fatal; a fatal one would return early and leave the source of
    // this test installed.
    InstallSpriteOutlineSource(); // the game's own source, for the tests that follow
}

// Presses reach colliders through the pointer router of the interface layer.
class PressTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Engine::Get().AddSystem(std::make_unique<EventSystem>());
    }
    // The default camera: 1920x1080 pixels show 10 world units of height, centred on the origin.
    static glm::vec2 Pixel(glm::vec2 world) { return world * 108.0f + glm::vec2(960, 540); }
    // Position and button are both set before the step, so one frame sees the press at the right
    // place.
    void Press(glm::vec2 world) {
        Input::SetPointerPosition(Pixel(world));
        Input::SetPointerPressed(true);
        Step();
    }
    void Release() {
        Input::SetPointerPressed(false);
        Step();
    }
};

TEST_F(PressTest, PressAndReleaseGoToTheFrontMostCollider) {
    SceneObject* back = Box("Back", {0, 0}, {2, 2}, false, false);
    // Moves the box sideways as well as back: it now spans 0..2 in x and y at z 1, behind the
    // front box, which spans 0.5..1.5 at z 0.
    back->transform().SetLocalPosition({1, 1, 1});
    Box("Front", {1, 1}, {1, 1}, false, true);
    // Inside both boxes. In pixels this is 1.2 * 108 + (960, 540), which is (1089.6, 669.6).
    Press({1.2f, 1.2f});
    EXPECT_EQ(journal, (std::vector<std::string>{"Front Press"}));
    Input::SetPointerPosition(Pixel({-3, -3})); // the release goes to the pressed one, wherever it is
    Release();
    EXPECT_EQ(journal, (std::vector<std::string>{"Front Press", "Front Release"}));

    journal.clear();
    // Below the front box's edge at 0.5, so only the back one is hit.
    Press({0.2f, 0.2f});
    Release();
    EXPECT_EQ(journal, (std::vector<std::string>{"Back Press", "Back Release"}));
}

TEST_F(PressTest, PressOnEmptySpaceOrDestroyedTargetIsQuiet) {
    SceneObject* o = Box("Button", {0, 0}, {1, 1}, false, false);
    Press({3, 3});
    Release();
    EXPECT_TRUE(journal.empty());
    Press({0, 0});
    // The target vanishes between press and release, so the release has no one to go to. The
    // journal keeps text and not pointers, so the earlier press can still be compared.
    SceneObject::DestroyImmediate(o);
    Release();
    EXPECT_EQ(journal, (std::vector<std::string>{"Button Press"}));
}

} // namespace
} // namespace physics_test
