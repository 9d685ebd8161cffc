/*
 * Checks how anchors, pivot, offsets and size become a rect, a local position and world corners.
 * The fixture supplies a canvas and a camera, and the tests hang rects below that canvas, change
 * one input and read the result with no frame step between, so the values must be current whenever
 * they are read. Later tests take the same data through reparenting, copying and stage loading.
 * The stage test resets the engine and works only with objects it finds by path.
 */
#include "UiTestSupport.h"

#include "platform/DataLoader.h"
#include "platform/Stage.h"
#include "platform/Stages.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

using namespace platform;
using testing_support::UiTest;

namespace {

// The label tells apart several checks in one test. A mismatch is recorded without stopping, so
// both axes are reported.
void ExpectVec(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The default tolerance suits world units; a caller comparing pixels passes a wider one.
void ExpectVec3(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Where the pivot lies, measured from the parent's pivot.
    glm::vec2 localPosition; // expected
    // Measured from the element's own pivot, so its corner is minus pivot times size: (-100, -50)
    // for a 100x50 element with its pivot at the top right.
    UiRectArea rect;         // expected
};

} // namespace

class UiRectTest : public UiTest {
protected:
    // A 400x200 parent with its pivot at its centre, placed under the canvas.
    UiRect& Parent() {
        // The size delta is the whole size here because a new rect's anchors meet at one point,
        // the parent's centre.
        SceneObject* p = SceneObject::Create("Parent", &canvas->sceneObject());
        UiRect& r = UiRect::Ensure(*p);
        r.SetSizeDelta({400, 200});
        return r;
    }
};

TEST_F(UiRectTest, AnchorsPivotAndSizeGiveRectAndPosition) {
    // Size is the anchor span times the parent's size, plus the size delta; the position starts
    // from the pivot's share of that span. With horizontal insets the width is 400 - 20 = 380 and
    // the height 0 + 30. In the last case the span starts at (-200, -100), so a shift of 10 gives
    // (-190, -90).
    const LayoutCase cases[] = {
        {"stretch with zero offsets fills the parent",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {0, 0},
         {-200, -100, 400, 200}},
        {"centred, pivot at bottom-left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {10, 20},
         {100, 50},
         {10, 20},
         {0, 0, 100, 50}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {0, 0},
         {100, 50},
         {200, 100},
         {-100, -50, 100, 50}},
        {"horizontal stretch with insets",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {5, 0},
         {-20, 30},
         {5, 0},
         {-190, -15, 380, 30}},
        {"stretch, pivot bottom-left, shifted",
         {0, 0},
         {1, 1},
         {0, 0},
         {10, 10},
         {-20, -20},
         {-190, -90},
         {0, 0, 380, 180}},
    };
    UiRect& parent = Parent();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = SceneObject::Create("Child", parent.sceneObject());
        UiRect& r = UiRect::Ensure(*o);
        r.SetPivot(c.pivot);
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetAnchoredPosition(c.anchoredPosition);
        r.SetSizeDelta(c.sizeDelta);
        ExpectVec(glm::vec2(r.localPosition()), c.localPosition, "local position");
        EXPECT_EQ(r.rect(), c.rect);
        // Removed at once so that the next case starts with an empty parent.
        SceneObject::DestroyImmediate(o);
    }
}

TEST_F(UiRectTest, ParentResizeMovesAndResizesChildren) {
    UiRect& parent = Parent();
    parent.SetPivot({0, 0}); // rect (0, 0, 400, 200): the centre moves when the parent grows
    SceneObject* centred = SceneObject::Create("Centred", parent.sceneObject());
    // Its anchors stay at the default centre, so it sits at (200 + 10, 100 - 10) before the resize
    // and (400 + 10, 200 - 10) after it.
    UiRect& c = UiRect::Ensure(*centred);
    c.SetPivot({0, 1});
    c.SetAnchoredPosition({10, -10});
    c.SetSizeDelta({50, 50});
    SceneObject* corner = SceneObject::Create("Corner", parent.sceneObject());
    UiRect& k = UiRect::Ensure(*corner);
    k.SetAnchors({1, 1}, {1, 1});
    k.SetPivot({1, 1});
    SceneObject* fill = SceneObject::Create("Fill", corner);
    UiRect& f = UiRect::Ensure(*fill);
    f.SetAnchors({0, 0}, {1, 1});
    f.SetSizeDelta({0, 0});
    ExpectVec(glm::vec2(c.localPosition()), {210, 90}, "centred before");
    ExpectVec(glm::vec2(k.localPosition()), {400, 200}, "corner before");

    // Nothing is set on the children here: the new positions come from the parent's change alone.
    parent.SetSizeDelta({800, 400});
    ExpectVec(glm::vec2(c.localPosition()), {410, 190}, "centred after");
    EXPECT_EQ(c.rect(), (UiRectArea{0, -50, 50, 50}));
    ExpectVec(glm::vec2(k.localPosition()), {800, 400}, "corner after");

    // A stretched child follows its own parent's size, not its grandparent's.
    k.SetSizeDelta({60, 30});
    EXPECT_EQ(f.rect(), (UiRectArea{-30, -15, 60, 30}));
}

TEST_F(UiRectTest, OffsetsAndSizeDeltaStayConsistent) {
    UiRect& parent = Parent();
    SceneObject* o = SceneObject::Create("Menu", parent.sceneObject());
    UiRect& r = UiRect::Ensure(*o);
    r.SetAnchors({0, 0}, {1, 1});
    // An off-centre pivot shows that offsets describe edges: the pivot changes the local position
    // but not where the corners land.
    r.SetPivot({0.25f, 0.75f});
    r.SetOffsetMin({10, 20});
    r.SetOffsetMax({-30, -40});
    ExpectVec(r.offsetMin(), {10, 20}, "offsetMin");
    ExpectVec(r.offsetMax(), {-30, -40}, "offsetMax");
    // Size delta is offsetMax minus offsetMin: (-30 - 10, -40 - 20). Added to 400x200 it leaves
    // 360x140.
    ExpectVec(r.sizeDelta(), {-40, -60}, "sizeDelta");
    EXPECT_EQ(r.rect().size(), glm::vec2(360, 140));
    // Corners run bottom-left, top-left, top-right, bottom-right, so 0 and 2 are opposite.
    glm::vec3 corners[4];
    r.GetLocalCorners(corners);
    // In the parent's space the corners sit 10/20 in from bottom-left and 30/40 from top-right.
    ExpectVec(glm::vec2(r.localPosition() + corners[0]), {-190, -80}, "bottom-left");
    ExpectVec(glm::vec2(r.localPosition() + corners[2]), {170, 60}, "top-right");

    // Both offsets zero: the element fills its parent exactly.
    r.SetOffsetMin({0, 0});
    r.SetOffsetMax({0, 0});
    EXPECT_EQ(r.rect().size(), glm::vec2(400, 200));
}

TEST_F(UiRectTest, WorldCornersUnderAScaledCanvasFollowTheScreen) {
    struct ScreenCase {
        int width, height;
        float unitsWide; // the canvas width in interface units (matched by height)
    };
    const ScreenCase screens[] = {
        {1920, 1080, 1920}, {1280, 720, 1920}, {2400, 1080, 2400}, {1024, 768, 1440}};
    // A centre at half the size puts the panel's bottom-left corner on the screen's own corner.
    SceneObject* panel = Element<void>("Panel", &canvas->sceneObject(), {270, 135}, {540, 270});
    SceneObject* inner = SceneObject::Create("Inner", panel);
    UiRect& in = UiRect::Ensure(*inner);
    in.SetAnchors({0, 0}, {1, 1});
    in.SetSizeDelta({0, 0});
    // Scaling works about the centred pivot and leaves the rect at 540x270; only the world corners
    // draw in, to 135..405 across and 67.5..202.5 up.
    in.SetLocalScale({0.5f, 0.5f, 1.0f});
    const float unit = 10.0f / 1080.0f; // world units per interface unit: the screen is 10 units high
    for (const ScreenCase& s : screens) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        Screen::SetSize(s.width, s.height);
        glm::vec3 c[4];
        UiRect::Of(panel)->GetWorldCorners(c);
        // The camera looks at the middle of the screen, so the left edge is half the canvas width
        // away: 1024x768 is 1440 units wide and gives -6.667.
        const float left = -0.5f * s.unitsWide * unit;
        ExpectVec3(c[0], {left, -5.0f, 90.0f});
        ExpectVec3(c[1], {left, -5.0f + 270 * unit, 90.0f});
        ExpectVec3(c[2], {left + 540 * unit, -5.0f + 270 * unit, 90.0f});
        ExpectVec3(c[3], {left + 540 * unit, -5.0f, 90.0f});
        // The third value is the distance from the camera, 90 - (-10) = 100. The tolerance is
        // wider because one world unit spans up to 108 pixels here.
        ExpectVec3(camera->WorldToScreenPoint(c[0]), {0.0f, 0.0f, 100.0f}, 1e-2f);
        // The half-scale child covers the middle half of the panel.
        glm::vec3 ic[4];
        in.GetWorldCorners(ic);
        ExpectVec3(ic[0], {left + 135 * unit, -5.0f + 67.5f * unit, 90.0f});
        ExpectVec3(ic[2], {left + 405 * unit, -5.0f + 202.5f * unit, 90.0f});
    }
}

TEST_F(UiRectTest, PlaneDistanceCanChangeAtRunTime) {
    SceneObject* panel = Element<void>("Panel", &canvas->sceneObject(), {960, 540}, {100, 100});
    EXPECT_NEAR(panel->transform().position().z, 90.0f, 1e-4f);
    // The canvas stands this far in front of the camera at z = -10, so 100 gives z = 90 and 20
    // gives z = 10. A plain field is written, and the next corner read must pick it up.
    canvas->planeDistance = 20.0f;
    glm::vec3 c[4];
    UiRect::Of(panel)->GetWorldCorners(c);
    EXPECT_NEAR(c[0].z, 10.0f, 1e-4f);
    // The canvas follows the camera sideways too. The panel is centred, so its left edge is 50
    // units left of x = 3.
    camera->transform().SetLocalPosition({3.0f, 0.0f, -10.0f});
    UiRect::Of(panel)->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 3.0f - 50.0f * 10.0f / 1080.0f, 1e-4f);
}

TEST_F(UiRectTest, ReparentKeepingWorldPositionUpdatesAnchoredPosition) {
    SceneObject* a = Element<void>("A", &canvas->sceneObject(), {300, 300}, {200, 200});
    SceneObject* b = Element<void>("B", &canvas->sceneObject(), {1000, 600}, {400, 400});
    // Positions count from the parent's bottom-left corner: A's is at (200, 200), which puts the
    // item at (250, 250).
    SceneObject* item = Element<void>("Item", a, {50, 50}, {20, 20});
    const glm::vec3 world = item->transform().position();
    item->SetParent(b, true);
    ExpectVec3(item->transform().position(), world);
    // Under B (bottom-left at 800,400) the item's centre at 250,250 of the screen is -550,-150.
    ExpectVec(UiRect::Of(item)->anchoredPosition(), {-550, -150}, "anchored position");
    // A layout worked out from the old anchored position of (50, 50) would throw the item to (850,
    // 450).
    UiRect::Of(b)->SetSizeDelta({400, 400}); // unchanged size: nothing moves
    ExpectVec3(item->transform().position(), world);
}

TEST_F(UiRectTest, InstantiateCopiesTheRect) {
    SceneObject* original = Element<void>("Card", &canvas->sceneObject(), {100, 100}, {80, 40});
    UiRect::Of(original)->SetPivot({0, 1});
    SceneObject* copy = SceneObject::Instantiate(*original, &canvas->sceneObject());
    UiRect* r = UiRect::Of(copy);
    // Stops the test here, since the lines below use the pointer.
    ASSERT_NE(r, nullptr);
    ExpectVec(r->pivot(), {0, 1}, "pivot");
    ExpectVec(r->sizeDelta(), {80, 40}, "size");
    ExpectVec3(copy->transform().position(), original->transform().position());
}

TEST_F(UiRectTest, StageWithRectsLoadsAndRuns) {
    Engine::Get().Reset();
    // The tap below needs an event system, and the reset engine is given a new one before the
    // stage loads.
    Engine::Get().AddSystem(std::make_unique<EventSystem>());
    std::string error;
    ASSERT_TRUE(Stages::Load("UiFixture", &error)) << error;
    Step(2);
    SceneObject* button = SceneObject::FindPath("Canvas/ButtonNext");
    ASSERT_NE(button, nullptr);
    UiRect* r = UiRect::Of(button);
    ASSERT_NE(r, nullptr);
    // The pivot is the bottom-right corner, so the rect reaches left and up from it.
    EXPECT_EQ(r->rect(), (UiRectArea{-300, 0, 300, 120}));
    EXPECT_FLOAT_EQ(button->GetComponent<Image>()->fillAmount, 1.0f); // authored 2.5, held at 1
    UiRect* label = UiRect::Of(SceneObject::FindPath("Canvas/ButtonNext/Label"));
    EXPECT_EQ(label->rect().size(), glm::vec2(280, 100));
    EXPECT_EQ(SceneObject::FindPath("Canvas/ButtonNext/Label")->GetComponent<Text>()->text, "Next");
    // The list placed its entries from its top edge down.
    ExpectVec(UiRect::Of(SceneObject::FindPath("Canvas/List/Entry1"))->anchoredPosition(), {50, -100},
              "entry");

    // A tap on the button (its centre: 1920-40-150, 40+60) runs its authored callback.
    Input::SetPointerPosition({1730, 100});
    // Press and release get a step each, so the press is handled before the pointer is let go.
    Input::SetPointerPressed(true);
    Step();
    Input::SetPointerPressed(false);
    Step();
    // The marker should be inactive by now, so this lookup passes true, unlike the others.
    EXPECT_FALSE(SceneObject::FindPath("Canvas/Marker", true)->activeSelf());
    EXPECT_EQ(EventSystem::currentSelected(), button);
}

TEST_F(UiRectTest, BadRectFieldNamesTheFileAndPointer) {
    struct BadCase {
        const char* rect;
        // The JSON pointer expected in the message. It ends at the faulty field, or at the rect
        // itself when that is not an object.
        const char* pointer;
    };
    const BadCase cases[] = {
        {R"({"sizeDelta": "big"})", "/objects/0/children/0/rect/sizeDelta"},
        {R"({"anchorMin": [0.5]})", "/objects/0/children/0/rect/anchorMin"},
        {R"({"sizeDeltaX": [1, 2]})", "/objects/0/children/0/rect/sizeDeltaX"},
        {R"([1, 2])", "/objects/0/children/0/rect"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.rect);
        // Each fragment is valid JSON, so parsing succeeds and the error has to come from building
        // the stage.
        nlohmann::json j = nlohmann::json::parse(std::string(R"({"objects": [{"name": "Canvas", "rect": {},
            "children": [{"name": "Panel", "rect": )") +
                                                 c.rect + "}]}]}");
        LoadContext ctx("stages/Broken.json");
        try {
            DataLoader::BuildStage("Broken", j, ctx);
            // Reached only if the bad rect was accepted.
            ADD_FAILURE() << "no error";
        } catch (const LoadError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("stages/Broken.json"), std::string::npos) << message;
            // The colon pins the end of the pointer: an error reported at a field below "rect"
            // would not match the case that expects "rect" itself.
            EXPECT_NE(message.find(std::string(c.pointer) + ":"), std::string::npos) << message;
        }
    }
}
