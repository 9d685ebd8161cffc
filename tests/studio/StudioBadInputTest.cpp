// Broken studio content: a log line naming the resource, no crash, and the way back still open.
#include "StudioTest.h"

using namespace platform;
using namespace game;
using testing_support::StudioTest;

namespace {
bool ErrorContains(const std::string& part) {
    for (const auto& e : Log::Captured())
        if (e.level == LogLevel::Error && e.text.find(part) != std::string::npos) return true;
    return false;
}
} // namespace

TEST_F(StudioTest, BrokenScenesAreReportedAndTheChildCanGoBack) {
    struct Case {
        int scene;
        const char* named; // what the error line names
    };
    const Case cases[] = {
        {2, "SceneObjectsConfig/Palette2"},        // a palette without colours
        {3, "SceneObjectsConfig/Palette3"},        // defaultColorIndex outside the palette
        {11, "SceneObjectsConfig/SceneObjects11"}, // no SceneObjects asset
        {8, "episodeSprites"},                     // too few episode sprites for scene 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        StartStudio(0);
        studio->SelectScene(c.scene);
        Step(8);
        EXPECT_TRUE(ErrorContains(c.named));
        ASSERT_TRUE(studio->episodePanelOpen);
        Input::SetKeyPressed(Key::Back, true);
        Step();
        Input::SetKeyPressed(Key::Back, false);
        Step();
        EXPECT_TRUE(LogContains("BACK - TO SCENES"));
        EXPECT_TRUE(studio->selectScenePanel->activeSelf());
        Engine::Get().Reset();
        SetUp();
    }
}

TEST_F(StudioTest, AMissingEpisodeKeepsTheEpisodePanel) {
    StartStudio(2);
    studio->SelectScene(1);
    Step();
    GameController::Instance()->sceneSelected = 8;
    studio->SelectEpisode(1);
    StepSeconds(3.0f);
    EXPECT_TRUE(ErrorContains("episodes/Scene8Episode1"));
    EXPECT_EQ(studio->episodeInstance(), nullptr);
    EXPECT_TRUE(studio->episodePanelOpen);
    EXPECT_TRUE(studio->selectEpisodePanel->activeSelf());
    EXPECT_FALSE(LogContains("InterfaceModeSwitch")) << "no puzzle is set up for a picture that is not there";
    // An episode that exists still opens afterwards.
    GameController::Instance()->sceneSelected = 1;
    studio->SelectEpisode(1);
    StepSeconds(4.0f);
    EXPECT_NE(studio->episodeInstance(), nullptr);
    EXPECT_TRUE(studio->gameEnabledNow());
}

TEST_F(StudioTest, AMissingObjectIsLeftOutOfTheObjectsList) {
    StartStudio(0);
    studio->SelectScene(2); // its SceneObjects has no list: one empty entry
    studio->LoadObjects();
    EXPECT_TRUE(LogContains("has no object and is left out"));
    EXPECT_TRUE(studio->constructObjectPointers.empty());
}
