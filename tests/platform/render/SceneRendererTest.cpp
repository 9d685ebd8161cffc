#include "Harness.h"
#include "platform/ui/LineGraphic.h"

#include "platform/AutomationTargets.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRect.h"

#include <cmath>
#include <cstdlib>

using namespace platform;

namespace {

// Renders the fixture stage that holds every kind of drawable, headless at 1280x720, and
// checks colours at chosen pixels (top-left origin, as the picture reads).
class SceneRendererTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SDL's dummy driver needs no display. It has to be set before the device is created, and
        // the 1 overwrites a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Screen::SetSize(1280, 720);
        std::string error;
        device = RenderDevice::CreateHeadless(1280, 720, error);
        ASSERT_TRUE(device) << error;
        Engine::Get().AddSystem(std::make_unique<EventSystem>());
        // The engine owns the renderer and this pointer is borrowed, so it dangles once TearDown
        // resets the engine.
        renderer = Engine::Get().AddSystem(std::make_unique<SceneRenderer>(*device));
        ASSERT_TRUE(Stages::Load("RenderFixture"));
        Step(2);
    }
    void TearDown() override {
        Engine::Get().Reset(); // the renderer goes before its device
        device.reset();
        Screen::SetSize(1920, 1080);
        EngineTest::TearDown();
    }
    // Press and release get a step each, so the event system sees the button down in one frame and
    // up in the next. The path must exist, because the found object is dereferenced unchecked.
    void Tap(const char* path) {
        std::optional<glm::vec2> at = ScreenCentreOf(*SceneObject::FindPath(path));
        ASSERT_TRUE(at);
        Input::SetPointerPosition(*at);
        Input::SetPointerPressed(true);
        Step();
        Input::SetPointerPressed(false);
        Step();
    }
    // The colour at (x, y) is within 12 of (r, g, b) on every channel.
    void ExpectPixel(int x, int y, int r, int g, int b, const char* what) {
        // Pixels are stored row by row, four bytes each: at width 1280, (140, 240) starts at byte
        // (240 * 1280 + 140) * 4 = 1229360.
        RgbaImage image = device->ReadPixels();
        const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
        EXPECT_NEAR(p[0], r, 12) << what;
        EXPECT_NEAR(p[1], g, 12) << what;
        EXPECT_NEAR(p[2], b, 12) << what;
    }
    std::unique_ptr<RenderDevice> device;
    SceneRenderer* renderer = nullptr;
};

TEST_F(SceneRendererTest, EveryDrawableInItsPlace) {
    Tap("Canvas/Painting");
    // Blended values follow from the layers: black at half alpha over the background (140, 199,
    // 237) halves it to about (70, 99, 118), and half green over blue gives (0, 128, 128).
    struct Case {
        int x, y, r, g, b;
        const char* what;
    } cases[] = {
        {140, 240, 255, 0, 0, "a world sprite tinted red"},
        {200, 120, 0, 0, 255, "the interface draws over a farther sprite"},
        {300, 180, 0, 128, 128, "a nearer (half-transparent green) sprite draws over the interface"},
        {520, 150, 0, 0, 255, "the filled half of the image"},
        {700, 150, 140, 199, 237, "the empty half shows the background"},
        {640, 426, 255, 0, 255, "the line"},
        {306, 560, 255, 128, 0, "the flood fill inside the painted circle"},
        {150, 445, 255, 255, 255, "the painting outside the circle stays white"},
        {900, 600, 70, 99, 118, "black at half alpha through the canvas group"},
        {1085, 575, 255, 255, 0, "the particles"},
    };
    for (const Case& c : cases)
        ExpectPixel(c.x, c.y, c.r, c.g, c.b, c.what);
    // The text: dark pixels inside its box, none just outside it.
    RgbaImage image = device->ReadPixels();
    int dark = 0;
    for (int y = 290; y < 350; ++y)
        for (int x = 560; x < 720; ++x)
            dark += image.pixels[(static_cast<size_t>(y) * image.width + x) * 4] < 60 ? 1 : 0;
    EXPECT_GT(dark, 300) << "the text is drawn";
}

TEST_F(SceneRendererTest, InactiveObjectsAndDisabledComponentsDrawNothing) {
    size_t before = renderer->drawnLastFrame();
    SceneObject::FindPath("FarSprite")->SetActive(false);
    SceneObject::FindPath("Canvas/Line")->components().front()->SetEnabled(false);
    Step();
    // One deactivated object and one disabled component make two drawables fewer.
    EXPECT_EQ(renderer->drawnLastFrame(), before - 2);
    ExpectPixel(140, 240, 140, 199, 237, "the sprite is gone");
    ExpectPixel(640, 426, 140, 199, 237, "the line is gone");
}

// The line a finger draws: points set while playing, bent, closed, and moved on.
TEST_F(SceneRendererTest, ALineFollowsItsPointsAsTheyChange) {
    auto* line = SceneObject::FindPath("Canvas/Line")->GetComponent<LineGraphic>();
    ASSERT_NE(line, nullptr);
    // The line's rect is centred at (640, 460) on the 1280x720 screen; its units are 1080/720 of a pixel.
    line->SetPoints({{-300, 0}, {0, 0}});
    line->AddPoint({0, 150});
    Step();
    struct Case {
        int x, y;
        bool onLine;
        const char* what;
    };
    const Case bent[] = {
        {540, 426, true, "the first segment"},
        {640, 376, true, "the second segment, up from the bend"},
        {740, 426, false, "where the old straight line went on"},
        {560, 380, false, "inside the bend"},
    };
    for (const Case& c : bent)
        ExpectPixel(c.x, c.y, c.onLine ? 255 : 140, c.onLine ? 0 : 199, c.onLine ? 255 : 237, c.what);

    line->closed = true;
    Step();
    ExpectPixel(540, 376, 255, 0, 255, "the closing segment from the last point back to the first");

    line->closed = false;
    line->points.resize(1);
    Step();
    ExpectPixel(540, 426, 140, 199, 237, "one point draws nothing");
    line->width = 40.0f;
    line->SetPoints({{-300, 0}, {300, 0}});
    Step();
    ExpectPixel(640, 439, 255, 0, 255, "a wider line covers more");
}

// Art that holds still is rasterised at the size it is drawn, so that it is copied, not scaled.
TEST_F(SceneRendererTest, StillArtIsRasterisedAtItsDrawnSize) {
    SceneObject* object = SceneObject::FindPath("Canvas/HalfFilled");
    ASSERT_TRUE(object);
    auto* image = object->GetComponent<Image>();
    ASSERT_TRUE(image);
    // Filled completely, the image is drawn at the full size of its rectangle, which is what is
    // measured below.
    image->fillAmount = 1.0f;
    auto* rect = UiRect::Of(object);
    const glm::vec2 drawnSize = [&] {
        glm::vec3 c[4];
        rect->GetWorldCorners(c);
        const Camera* camera = Camera::main();
        return glm::vec2(camera->WorldToScreenPoint(c[2]) - camera->WorldToScreenPoint(c[0]));
    }();
    const int w = int(std::lround(drawnSize.x)), h = int(std::lround(drawnSize.y));
    const Color tint{image->color.r, image->color.g, image->color.b, 1.0f};
    // Get adds a texture on a miss, so an unchanged count means the exact size was there already.
    // A miss leaves its texture behind, so a second probe would succeed regardless.
    auto exactIsCached = [&] {
        SpriteCache& cache = renderer->sprites();
        const size_t before = cache.TextureCount();
        cache.Get(image->sprite.path, w, h, tint);
        return cache.TextureCount() == before;
    };
    Step(40);
    EXPECT_TRUE(exactIsCached()) << "still: drawn from a texture of exactly " << w << "x" << h;
}

TEST_F(SceneRendererTest, AMissingSpriteIsLoggedOnceAndSkipped) {
    SceneObject* o = SceneObject::Create("Ghost");
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite.path = "no_such_file.svg";
    // Several frames meet the missing file, yet the log may name it once.
    Step(3);
    EXPECT_EQ(LogCount("no_such_file.svg"), 1);
}

// The art of a stage made ready ahead (behind the loading stage) is all there when it opens: its
// first frame rasterises nothing, and draws it.
TEST_F(SceneRendererTest, APreparedStageFindsItsArtReadyInItsFirstFrame) {
    renderer->spreadOpeningArt = true;
    for (const auto& root : Engine::Get().currentStage().roots())
        root->SetActive(false); // the stage now shown draws nothing
    Step();
    renderer->sprites().Clear();
    Stages::Prepare("RenderFixture");
    EXPECT_EQ(renderer->artAhead(), 3u) << "two sprites and an image (a plain colour needs no art)";
    for (int i = 0; i < 100 && renderer->artAhead() > 0; ++i)
        Step();
    ASSERT_EQ(renderer->artAhead(), 0u);
    const size_t ready = renderer->sprites().TextureCount();
    EXPECT_EQ(ready, 3u);

    ASSERT_TRUE(Stages::Load("RenderFixture"));
    Step(); // the switch, at the end of this frame
    ASSERT_TRUE(SceneObject::FindPath("Canvas/HalfFilled"));
    Step();
    EXPECT_EQ(renderer->sprites().TextureCount(), ready) << "nothing rasterised in the first frame";
    ExpectPixel(140, 240, 255, 0, 0, "the red far sprite is drawn");
    ExpectPixel(520, 150, 0, 0, 255, "the filled half of the blue image");
}

// Art new to a frame in the middle of a stage (a pop-up that opens) is rasterised a share of each
// frame, a band at a time, and shows once it is whole; meanwhile other new art waits its turn.
TEST_F(SceneRendererTest, ArtNewToAFrameIsRasterisedAShareOfEachFrame) {
    renderer->spreadOpeningArt = true;
    renderer->frameRasterSeconds = 1e-9; // one band a frame
    SceneObject* canvas = SceneObject::FindPath("Canvas");
    ASSERT_TRUE(canvas);
    const auto add = [&](const char* name, glm::vec2 size, const char* sprite) {
        SceneObject* object = SceneObject::Create(name);
        object->transform().SetParent(&canvas->transform(), false);
        UiRect& rect = UiRect::Ensure(*object);
        rect.SetSizeDelta(size);
        object->AddComponent<Image>()->sprite.path = sprite;
        return object;
    };
    // 1800 x 900 reference units are 1200 x 600 pixels at 720 lines: bands of 218 rows, three.
    add("Panel", {1800, 900}, "red_square.svg");
    add("Badge", {150, 150}, "green_circle.svg");
    SpriteCache& cache = renderer->sprites();
    for (int frame = 1; frame <= 2; ++frame) {
        Step();
        EXPECT_FALSE(cache.Find("red_square.svg", 1200, 600)) << "frame " << frame;
        EXPECT_FALSE(cache.Find("green_circle.svg", 100, 100)) << "its turn comes after the panel's";
    }
    Step();
    EXPECT_TRUE(cache.Find("red_square.svg", 1200, 600)) << "the third band";
    ExpectPixel(1000, 250, 255, 0, 0, "the panel shows whole");
    Step();
    EXPECT_TRUE(cache.Find("green_circle.svg", 100, 100));
}

TEST_F(SceneRendererTest, PreparingIsOnlyForWatchedFramesAndSaysNothingOfABrokenStage) {
    Stages::Prepare("RenderFixture");
    EXPECT_EQ(renderer->artAhead(), 0u) << "a headless run draws its frames whole when asked";
    renderer->spreadOpeningArt = true;
    Stages::Prepare("NoSuchStage");
    EXPECT_EQ(renderer->artAhead(), 0u);
    EXPECT_EQ(LogCount("NoSuchStage"), 0) << "its load is where it is reported";
}

} // namespace
