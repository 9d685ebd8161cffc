/*
 * Checks that the shell's stages can be tapped and read at the landscape screen shapes. The first
 * fixture runs a shared tap-target check over whole stages, then plants faulty buttons to prove
 * that the check reports them. The second loads a stage at a given screen size, lets it settle,
 * and compares the renderer's text layout with rectangles on the screen, or samples drawn pixels
 * for contrast. Its renderer is owned by the engine but built on a device the fixture owns, so
 * teardown has to follow that order.
 */
#include "ShellTest.h"
#include "support/Contrast.h"
#include "support/ScreenShapes.h"

#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Text.h"

#include "platform/SceneObject.h"

#include <cstdlib>
#include <gtest/gtest-spi.h>

using namespace platform;

namespace {

class ShellLayoutTest : public testing_support::ShellTest {};

TEST_F(ShellLayoutTest, EveryTapTargetOfTheShellFitsEveryScreenShape) {
    struct Case {
        const char* stage;
        int atLeast; // targets looked at over all shapes and pop-ups
    } cases[] = {
        {"Intro", 0},
        {"IntroInterstitial", 0},
        {"Splash", 0},
        // Nothing to tap while loading.
        {"LoadingScene", 0},
        // Two babies and the home button, and those again behind each pop-up.
        {"ChooseBaby", 7 * (3 + 5 + 4 + 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const int checked = testing_support::ExpectTapTargetsFit(c.stage);
        // The minimum guards against a check that passes because it found nothing to look at. For
        // ChooseBaby it is 7 * 16 = 112 targets.
        EXPECT_GE(checked, c.atLeast);
    }
}

TEST_F(ShellLayoutTest, TheMainMenuFitsEveryScreenShapeWithAllItsLevelButtons) {
    testing_support::TapTargetRules rules;
    int shown = 0;
    // The level buttons show once their stages exist; they must fit as soon as they do.
    rules.prepare = [&shown] {
        SceneObject* holder = SceneObject::FindPath("Canvas/Content/LevelButtons", true);
        // A fatal assertion in a lambda leaves only the lambda, so the test itself carries on
        // after a failure here.
        ASSERT_NE(holder, nullptr);
        // The counter runs on over all calls of this lambda; eight buttons at seven shapes bring
        // it to 56.
        for (int i = 0; i < holder->childCount(); ++i, ++shown)
            holder->GetChild(i)->SetActive(true);
    };
    // Two babies, the sound and rate buttons and the level buttons, on their own and behind
    // each pop-up.
    EXPECT_GE(testing_support::ExpectTapTargetsFit("MainScene", rules), 7 * (12 + 14 + 13 + 13));
    EXPECT_GE(shown, 8 * 7) << "eight level buttons at each of the seven shapes";
}

// The check itself: a button pushed off the screen, one too small, and one on the bottom edge
// are each caught.
TEST_F(ShellLayoutTest, TheCheckCatchesButtonsOffScreenTooSmallOrAlongTheBottom) {
    struct Case {
        const char* what;
        glm::vec2 anchor, position, size;
        const char* complaint;
    } cases[] = {
        {"off the right side", {1, 0.5f}, {40, 0}, {200, 200}, "sticks out on the right"},
        {"too small", {0.5f, 0.5f}, {0, 0}, {200, 100}, "too low to tap"},
        {"along the bottom", {0.5f, 0}, {0, 60}, {200, 200}, "lies along the bottom edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loading the stage anew for each case removes the button planted by the case before,
        // which would otherwise add a second complaint.
        ASSERT_TRUE(Stages::Load("ChooseBaby"));
        Step();
        SceneObject* content = SceneObject::FindPath("Canvas/Content", true);
        SceneObject* extra = SceneObject::Create("Extra", content);
        UiRect& rect = UiRect::Ensure(*extra);
        // With both anchors on one point the rectangle does not stretch with its parent, so the
        // size delta is its whole size, such as 200 by 100 in the second case.
        rect.SetAnchors(c.anchor, c.anchor);
        rect.SetSizeDelta(c.size);
        rect.SetAnchoredPosition(c.position);
        extra->AddComponent<Button>();
        // One frame passes so that the new button is part of the laid-out stage before it is
        // measured.
        Step();
        std::vector<std::string> complaints;
        testing::TestPartResultArray results;
        {
            // While this reporter lives, failures on this thread are collected in the results
            // instead of failing the test. The enclosing block ends it before the assertions
            // below, which must report normally.
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            testing_support::ExpectTapTargetsFitNow("check");
        }
        for (int i = 0; i < results.size(); ++i)
            complaints.push_back(results.GetTestPartResult(i).message());
        // A single complaint also shows that the stage's own buttons pass and that the planted one
        // breaks just the rule under test.
        ASSERT_EQ(complaints.size(), 1u) << "only the extra button fails";
        EXPECT_NE(complaints[0].find("Canvas/Content/Extra"), std::string::npos) << complaints[0];
        EXPECT_NE(complaints[0].find(c.complaint), std::string::npos) << complaints[0];
    }
}

} // namespace

namespace {

// The shell's stages drawn headless at every shape.
class ShellTitleTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // SDL picks its video driver when it initialises, so this has to be set before the device
        // is created. The dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        device = RenderDevice::CreateHeadless(64, 64, error);
        ASSERT_TRUE(device) << error;
        AudioSystem::Install(true);
        Engine::Get().AddSystem(std::make_unique<AnimationSystem>());
        // The engine takes ownership; the pointer kept here is valid only until the engine is
        // reset.
        renderer = Engine::Get().AddSystem(std::make_unique<SceneRenderer>(*device));
        renderer->drawEveryFrame = false; // frames are drawn only where a test looks at one
    }
    void TearDown() override {
        Engine::Get().Reset(); // the renderer goes before its device
        device.reset();
        // The tests change the screen size, which is not part of this fixture, so it is put back
        // for whichever test runs next.
        Screen::SetSize(1920, 1080);
        ShellTest::TearDown();
    }
    void Start(const char* stage) {
        ASSERT_TRUE(Stages::Load(stage));
        StepSeconds(0.7f); // the curtain has opened
        ASSERT_EQ(Stages::CurrentName(), stage);
    }
    // The text's letters (outline included) lie inside its own rectangle.
    void ExpectFits(const char* path) {
        SceneObject* object = SceneObject::FindPath(path);
        ASSERT_NE(object, nullptr) << path;
        auto* text = object->GetComponent<Text>();
        ASSERT_NE(text, nullptr) << path;
        const auto laid = renderer->TextLayout(*text);
        ASSERT_TRUE(laid) << path;
        // One unit of slack on each side absorbs rounding: a box from 100 to 150 accepts letters
        // from 99 to 151.
        EXPECT_GE(laid->placed.x, laid->box.x - 1) << path;
        EXPECT_GE(laid->placed.y, laid->box.y - 1) << path;
        EXPECT_LE(laid->placed.x + laid->placed.w, laid->box.x + laid->box.w + 1) << path;
        EXPECT_LE(laid->placed.y + laid->placed.h, laid->box.y + laid->box.h + 1) << path;
    }
    // Reads back the last drawn frame, so a draw must come first and the point must lie inside the
    // frame. Coordinates are cut to whole pixels, 8-bit channels become 0..1, and alpha is
    // reported as 1 whatever was drawn.
    Color PixelAt(float x, float y) {
        const RgbaImage frame = device->ReadPixels();
        const uint8_t* p = frame.At(int(x), int(y));
        return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    }
    std::unique_ptr<RenderDevice> device;
    SceneRenderer* renderer = nullptr;
};

TEST_F(ShellTitleTest, TitlesFitTheirRibbonsAtEveryShape) {
    struct Case {
        const char* stage;
        const char* title;
        const char* ribbon;
    } cases[] = {
        {"Intro", "IntroCanvas/Logo/Title", "IntroCanvas/Logo"},
        {"IntroInterstitial", "IntroCanvas/Logo/Title", "IntroCanvas/Logo"},
        {"MainScene", "Canvas/Content/Logo/Title", "Canvas/Content/Logo"},
    };
    for (const testing_support::ScreenShape& shape : testing_support::kLandscapeShapes) {
        // The size is set before the stage loads, so the stage is laid out for this shape from its
        // first frame.
        Screen::SetSize(shape.width, shape.height);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.stage << " at " << shape.name);
            Start(c.stage);
            ExpectFits(c.title);
            // The title's rectangle lies on its ribbon.
            const auto title = renderer->TextLayout(*SceneObject::FindPath(c.title)->GetComponent<Text>());
            ASSERT_TRUE(title);
            // The canvases are brought up to date before the ribbon's corners are read, so the
            // corners belong to the current screen size.
            Canvas::SyncAll();
            glm::vec3 corners[4];
            UiRect::Of(SceneObject::FindPath(c.ribbon))->GetWorldCorners(corners);
            const Camera* camera = Camera::main();
            // Corners 0 and 2 are diagonal opposites, enough to describe the upright rectangle;
            // the conversion to two components drops the depth.
            const glm::vec2 low(camera->WorldToScreenPoint(corners[0])),
                high(camera->WorldToScreenPoint(corners[2]));
            const float h = float(Screen::height());
            EXPECT_GE(title->box.x, low.x);
            EXPECT_LE(title->box.x + title->box.w, high.x);
            // The camera measures y from the bottom and the text layout from the top, so the
            // bounds are flipped. At height 1080, a ribbon from 700 to 900 spans 180 to 380 from
            // the top, and its high corner gives the smaller bound.
            EXPECT_GE(title->box.y, h - high.y);
            EXPECT_LE(title->box.y + title->box.h, h - low.y);
        }
    }
}

TEST_F(ShellTitleTest, TheWhiteTitleStandsOutFromItsPinkRibbon) {
    for (const char* stage : {"Intro", "MainScene"}) {
        SCOPED_TRACE(stage);
        Start(stage);
        SceneObject* object = SceneObject::FindPath(
            std::string(stage) == "Intro" ? "IntroCanvas/Logo/Title" : "Canvas/Content/Logo/Title");
        ASSERT_NE(object, nullptr);
        auto* title = object->GetComponent<Text>();
        // The layout is taken while the words are still there, because the centre of the letters
        // is where the bare ribbon is sampled afterwards.
        const auto laid = renderer->TextLayout(*title);
        ASSERT_TRUE(laid);
        // The ribbon under the title, as drawn without it.
        const std::string words = title->text;
        title->text.clear();
        // Automatic drawing is off in this fixture, so without this call the pixel read would not
        // show the ribbon without its title.
        renderer->DrawNow();
        const Color ribbon =
            PixelAt(laid->placed.x + laid->placed.w * 0.5f, laid->placed.y + laid->placed.h * 0.5f);
        title->text = words;
        // The three ratios belong together: the fill alone stays below 3 against the ribbon, so
        // the outline has to carry the shape of the letters. It therefore needs at least 3 against
        // both the ribbon outside it and the fill inside it.
        EXPECT_LT(testing_support::ContrastRatio(title->color, ribbon), 3.0f)
            << "the letters alone are faint";
        EXPECT_GT(title->outlineWidth, 0.0f);
        EXPECT_GE(testing_support::ContrastRatio(title->outlineColor, ribbon), 3.0f);
        EXPECT_GE(testing_support::ContrastRatio(title->outlineColor, title->color), 3.0f);
    }
}

TEST_F(ShellTitleTest, PopUpTextsFitTheirPlacesAtEveryShape) {
    const std::string body = "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/";
    for (const testing_support::ScreenShape& shape : testing_support::kLandscapeShapes) {
        Screen::SetSize(shape.width, shape.height);
        SCOPED_TRACE(shape.name);
        Start("ChooseBaby");
        auto* manager = SceneObject::FindPath("Canvas")->GetComponent<game::MenuManager>();
        manager->ShowPopUpDialog("Exit Game", "Are sure you want to exit the game?");
        // The pop-up gets half a second to come to rest before its texts are measured.
        StepSeconds(0.5f);
        // The joined string is a temporary that lives until the end of this statement, long enough
        // for the pointer passed here.
        ExpectFits((body + "HeaderHolder/TextHeader").c_str());
        ExpectFits((body + "ContentHolder/TextBG/TextMessage").c_str());
    }
}

} // namespace
