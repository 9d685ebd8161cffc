// The studio's buttons fit every landscape screen, on the scene panel and with a picture open.
#include "StudioTest.h"

#include "../gallery/TempHome.h"
#include "gallery/Gallery.h"
#include "gallery/SaveMessage.h"
#include "platform/PngImage.h"
#include "shell/GrownUpGate.h"
#include "studio/StudioGallery.h"
#include "support/ScreenShapes.h"

using namespace platform;
using namespace game;

namespace {
// The picture's regions are coloured with a tap wherever they are drawn, however small; the
// colours row's collider only keeps taps on the row from reaching the picture. The rule is for
// the buttons.
bool ButtonsOnly(const Collider&) {
    return false;
}

void OpenPicture(int scene = 1) {
    SceneController* studio = SceneObject::Find("Main Camera")->GetComponent<SceneController>();
    studio->SelectScene(scene);
    if (GameController::gameMode != 1) studio->SelectEpisode(1);
    Engine& engine = Engine::Get();
    const double end = engine.time() + 7.0;
    while (engine.time() < end)
        engine.StepFrame(1.0f / 60.0f);
}
} // namespace

class StudioLayoutTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        GameController::gameMode = 2;
        EngineTest::TearDown();
    }
};

TEST_F(StudioLayoutTest, TheScenePanelFitsEveryScreen) {
    testing_support::TapTargetRules rules;
    rules.tappable = ButtonsOnly;
    EXPECT_GE(testing_support::ExpectTapTargetsFit("Gameplay", rules), 8)
        << "seven scenes and the back button";
}

TEST_F(StudioLayoutTest, APictureFitsEveryScreenInEachVariant) {
    for (int variant : {2, 1, 0}) {
        SCOPED_TRACE(variant);
        GameController::gameMode = variant;
        testing_support::TapTargetRules rules;
        rules.tappable = ButtonsOnly;
        rules.popUps = false;
        rules.prepare = [] { OpenPicture(1); };
        // Back, undo, redo, the menu and panels buttons, and the row's entries.
        EXPECT_GE(testing_support::ExpectTapTargetsFit("Gameplay", rules), 6);
    }
}

// Scenes 6 and 7 hide the banner and raise the buttons; every other scene keeps the banner and
// the buttons below it. In every scene and variant, with the banner and without it, the buttons
// are on the screen and clear of the banner.
TEST_F(StudioLayoutTest, EveryScenesPictureFitsEveryScreenInEachVariant) {
    for (int variant : {2, 1, 0})
        for (int scene = 1; scene <= 7; ++scene) {
            SCOPED_TRACE(testing::Message() << "variant " << variant << ", scene " << scene);
            GameController::gameMode = variant;
            testing_support::TapTargetRules rules;
            rules.tappable = ButtonsOnly;
            rules.popUps = false;
            rules.prepare = [scene] { OpenPicture(scene); };
            EXPECT_GE(testing_support::ExpectTapTargetsFit("Gameplay", rules), 6);
        }
}

namespace {
// `count` saved pictures of scene 1's first episode, as the game writes them.
void MakePictures(int count) {
    platform::RgbaImage thumb;
    thumb.width = Gallery::kThumbWidth;
    thumb.height = Gallery::kThumbHeight;
    thumb.pixels.assign(std::size_t(thumb.width) * thumb.height * 4, 200);
    std::string png, error;
    ASSERT_TRUE(platform::PngImage::Encode(thumb, png, error)) << error;
    PictureRecord record;
    record.scene = 1;
    record.episode = 1;
    for (int i = 0; i < count; ++i) {
        const std::string name = Gallery::NameFor(std::time_t(1800000000) + i, 1);
        testing_support::TempHome::WriteText(Gallery::RecordFile(name), record.ToJson());
        testing_support::TempHome::WriteText(Gallery::ThumbFile(name), png);
    }
}

StudioGallery* ShowGallery() {
    Engine& engine = Engine::Get();
    const double end = engine.time() + 4.0;
    while (engine.time() < end)
        engine.StepFrame(1.0f / 60.0f);
    auto* gallery =
        SceneObject::FindPath("Canvas/Menus/MainMenu/Gallery", true)->GetComponent<StudioGallery>();
    gallery->Open();
    engine.StepFrame(1.0f / 60.0f);
    return gallery;
}
} // namespace

// The gallery with a full page and pages on either side, and while deleting: the back and delete
// buttons, eight cards and both arrows on every screen, clear of the banner.
TEST_F(StudioLayoutTest, TheGalleryFitsEveryScreen) {
    testing_support::TempHome home;
    ASSERT_TRUE(home.ok());
    MakePictures(20);
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "deleting" : "looking");
        testing_support::TapTargetRules rules;
        rules.tappable = ButtonsOnly;
        rules.popUps = false;
        rules.prepare = [deleting] {
            StudioGallery* gallery = ShowGallery();
            gallery->NextPage();
            if (deleting) {
                GrownUpGate::enabled = false;
                gallery->AskToDelete();
                GrownUpGate::enabled = true;
            }
        };
        EXPECT_GE(testing_support::ExpectTapTargetsFit("Gameplay", rules), 12)
            << "back, delete, eight cards and the two arrows";
    }
}
