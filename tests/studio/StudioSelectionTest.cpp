#include "StudioTest.h"

#include "platform/Resources.h"
#include "studio/SceneObjects.h"

using namespace platform;
using namespace game;
using testing_support::StudioTest;

// Ratios come back fully reduced: 1280x800 shares the factor 160 and gives 8:5, not the customary
// 16:10, and 2400x1080 shares 120 and gives 20:9.
TEST(StudioAspectRatio, SmallWholeNumbersOfEveryScreenShape) {
    struct Case {
        int x, y;
        float w;
        int h;
    };
    const Case cases[] = {{2048, 1536, 4, 3},  {1280, 800, 8, 5},  {1920, 1080, 16, 9},
                          {2400, 1080, 20, 9}, {1620, 1080, 3, 2}, {1800, 1080, 5, 3}};
    for (const Case& c : cases) {
        auto [w, h] = SceneController::GetAspectRatio(c.x, c.y);
        EXPECT_EQ(w, c.w) << c.x << "x" << c.y;
        EXPECT_EQ(h, c.h) << c.x << "x" << c.y;
    }
}

// The tolerance falls as the screen widens, from 1.6 at 4:3 through 1.0 at 8:5 to 0.6 at 16:9, and
// is still 0.6 at 20:9. The button keeps its full size in the first three shapes and shrinks to
// 0.88 at 20:9.
TEST_F(StudioTest, PuzzleToleranceAndButtonSizeFollowTheScreenShape) {
    struct Case {
        int width, height;
        float offset;
        float buttonScale;
    };
    for (const Case c : {Case{2048, 1536, 1.6f, 1.0f}, Case{1280, 800, 1.0f, 1.0f},
                         Case{1920, 1080, 0.6f, 1.0f}, Case{2400, 1080, 0.6f, 0.88f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The screen size is set before the stage loads, so components see the shape when they
        // start. The call also replaces the studio pointer, which the previous pass left pointing
        // into an engine that has since been reset.
        StartStudio(2, c.width, c.height);
        EXPECT_FLOAT_EQ(studio->puzzleTargetOffset, c.offset);
        SceneObject* undoButton =
            SceneObject::FindPath("Canvas/Menus/MainMenu/ButtonsHolder/AnimationHolder/UndoButton", true);
        ASSERT_TRUE(undoButton);
        EXPECT_FLOAT_EQ(undoButton->transform().localScale().x, c.buttonScale);
        // Each pass needs a fresh engine, and SetUp must follow the reset because it installs the
        // audio, physics, event and animation systems that the next load relies on.
        Engine::Get().Reset();
        SetUp();
    }
}

TEST_F(StudioTest, StartsInTheVariantsModeAndMovesTheCanvasLater) {
    struct Case {
        int gameMode;
        SceneMode mode;
    };
    for (const Case c : {Case{2, SceneMode::Puzzle}, Case{1, SceneMode::Move}, Case{0, SceneMode::Draw}}) {
        SCOPED_TRACE(c.gameMode);
        StartStudio(c.gameMode);
        EXPECT_EQ(studio->mode, c.mode);
        EXPECT_TRUE(studio->scenePanelOpen);
        // Comparing the two booleans checks both directions: the line must appear for variant 2
        // and be absent for 1 and 0. The puzzle case runs first, so the captured log has to be
        // emptied between passes or its line would still be found in the next two.
        EXPECT_EQ(LogContains("IM PUZZLE ON START!"), c.gameMode == 2);
        auto* canvas = SceneObject::Find("Canvas")->GetComponent<Canvas>();
        EXPECT_FLOAT_EQ(canvas->planeDistance, 20.0f);
        // The canvas is still at 20 after the first frame, so code that depends on its final
        // distance of 4.4 has to wait.
        StepSeconds(3.6f);
        EXPECT_FLOAT_EQ(canvas->planeDistance, 4.4f);
        Engine::Get().Reset();
        SetUp();
    }
}

TEST_F(StudioTest, SceneNumbersAreWrittenInFullAndEpisodesUnpadded) {
    EXPECT_EQ(SceneObjects::PathOf(10), "SceneObjectsConfig/SceneObjects10");
    StartStudio(0);
    // The scene is set by hand and InitLoad is called directly, so the panels play no part. Two
    // digits show that the number is neither cut nor padded.
    GameController::Instance()->sceneSelected = 10;
    studio->InitLoad(0);
    EXPECT_TRUE(LogContains("ce loaduje: episodes/Scene10Episode0"));
}

// A missing list differs from an empty one: asset 2 has none and gets a default entry with a null
// object and unit scale, while the written empty list of asset 3 keeps size 0. A size above zero
// therefore doesn't mean there is an object to use.
TEST_F(StudioTest, ASceneObjectsAssetWithoutAListGetsOneEmptyEntry) {
    auto without = Resources::Load<SceneObjects>("SceneObjectsConfig/SceneObjects2");
    ASSERT_TRUE(without);
    ASSERT_EQ(without->objects.size(), 1u);
    EXPECT_EQ(without->objects[0].obj, nullptr);
    EXPECT_EQ(without->objects[0].localScale, glm::vec3(1.0f));
    auto with = Resources::Load<SceneObjects>("SceneObjectsConfig/SceneObjects1");
    ASSERT_TRUE(with);
    ASSERT_EQ(with->objects.size(), 2u) << "a written list stays as it is";
    EXPECT_EQ(with->objects[1].localScale, glm::vec3(1.5f, 1.5f, 1.0f));
    auto empty = Resources::Load<SceneObjects>("SceneObjectsConfig/SceneObjects3");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->objects.empty()) << "an empty written list is kept empty";
}

TEST_F(StudioTest, ChoosingASceneThenAnEpisodeOpensThePicture) {
    StartStudio(0);
    studio->SelectScene(1);
    EXPECT_TRUE(LogContains("BTN SCENE1"));
    EXPECT_TRUE(studio->episodePanelOpen);
    EXPECT_FALSE(studio->scenePanelOpen);
    EXPECT_FALSE(studio->selectScenePanel->activeSelf());
    EXPECT_TRUE(studio->selectEpisodePanel->activeSelf());
    EXPECT_EQ(studio->palette.size(), 4u) << "the scene's palette";
    EXPECT_EQ(studio->episodeIcons[0]->sprite, studio->episodeSprites[6]);
    studio->SelectEpisode(1);
    EXPECT_TRUE(LogContains("BTN EPISODE1"));
    ASSERT_TRUE(studio->episodeInstance());
    // The picture exists as soon as the episode is chosen, but it is parked at z 10 and reaches
    // the origin within the next 2.3 seconds. By then the episode panel has closed and the
    // interaction blocker is on.
    EXPECT_EQ(studio->episodeInstance()->transform().position().z, 10.0f) << "behind, until shifted";
    StepSeconds(2.3f);
    EXPECT_EQ(studio->episodeInstance()->transform().position(), glm::vec3(0.0f));
    EXPECT_TRUE(studio->interactionBlocker->activeSelf());
    EXPECT_FALSE(studio->selectEpisodePanel->activeSelf());
    EXPECT_FALSE(studio->episodePanelOpen);
    EXPECT_FALSE(studio->gameEnabledNow()) << "the drawing variant waits for its first mode switch";
}

// SelectScene alone starts the load here: scene 3 leads to episode 2, scene 1 to episode 4, and
// scene 5 has no episode.
TEST_F(StudioTest, ConstructVariantChoosesTheEpisodeByTheScene) {
    StartStudio(1);
    studio->SelectScene(3);
    EXPECT_TRUE(LogContains("ce loaduje: episodes/Scene3Episode2"));
    EXPECT_FALSE(studio->selectEpisodePanel->activeSelf()) << "no episode panel";
    EXPECT_TRUE(studio->selectScenePanel->activeSelf()) << "the scene panel stays under it";
    // Without this the line logged for scene 3 would still match the shorter text looked for
    // below.
    Log::ClearCapture();
    studio->SelectScene(5);
    EXPECT_FALSE(LogContains("ce loaduje")) << "a scene without a chosen episode loads nothing";
    EXPECT_FALSE(studio->selectEpisodePanel->activeSelf());
    for (auto [scene, episode] : {std::pair{1, 4}, std::pair{3, 2}}) {
        Log::ClearCapture();
        studio->SelectScene(scene);
        EXPECT_TRUE(LogContains("ce loaduje: episodes/Scene" + std::to_string(scene) + "Episode" +
                                std::to_string(episode)))
            << scene;
    }
}

TEST_F(StudioTest, ScenesSixAndSevenMoveThePanelsAndOthersBringThemBack) {
    StartStudio(0);
    SceneObject* panels = SceneObject::FindPath("Canvas/Menus/MainMenu/GamePlayPanelsHolder", true);
    SceneObject* buttons = SceneObject::FindPath("Canvas/Menus/MainMenu/ButtonsHolder/AnimationHolder", true);
    studio->SelectScene(6);
    EXPECT_EQ(UiRect::Of(panels)->offsetMax(), glm::vec2(0.0f, 70.0f));
    // Raised, but no further than the screen's edge: the top row stood 30 units below it.
    EXPECT_EQ(buttons->transform().localPosition(), glm::vec3(0.0f, 30.0f, 0.0f));
    EXPECT_EQ(studio->selectScenePanel->GetChild(0)->GetComponent<Image>()->sprite, studio->bgSprites[1]);
    studio->GoToScenes();
    studio->SelectScene(2);
    EXPECT_EQ(UiRect::Of(panels)->offsetMax(), glm::vec2(0.0f, -74.0f));
    EXPECT_EQ(buttons->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(studio->selectScenePanel->GetChild(0)->GetComponent<Image>()->sprite, studio->bgSprites[1])
        << "the night backgrounds stay";
}

TEST_F(StudioTest, TheBackKeyWalksFromThePictureToTheMainMenuOnce) {
    StartStudio(0);
    OpenPicture();
    ASSERT_TRUE(studio->gameEnabledNow());
    // The key is held for one frame and released for the next, so that the following press counts
    // as a new one.
    Input::SetKeyPressed(Key::Back, true);
    Step();
    Input::SetKeyPressed(Key::Back, false);
    Step();
    EXPECT_TRUE(LogContains("BACK - TO EPISODES"));
    EXPECT_TRUE(studio->episodePanelOpen);
    EXPECT_TRUE(studio->selectEpisodePanel->activeSelf());
    auto back = [this] {
        Input::SetKeyPressed(Key::Back, true);
        Step();
        Input::SetKeyPressed(Key::Back, false);
        Step();
    };
    back();
    EXPECT_TRUE(LogContains("BACK - TO SCENES"));
    EXPECT_TRUE(studio->scenePanelOpen);
    back();
    EXPECT_TRUE(LogContains("BACK - TO M MENU"));
    EXPECT_TRUE(studio->escapingNow());
    // Leaving takes time: escapingNow is already true while the studio is still loaded. This
    // fourth press falls into that gap and must not start a second exit, hence three log lines for
    // four presses.
    back();
    EXPECT_EQ(LogCount("BACK - "), 3) << "further presses are ignored";
    StepSeconds(3.2f);
    EXPECT_EQ(Stages::CurrentName(), "MainScene");
}

TEST_F(StudioTest, TheRewardedVideoUnlocksTheLockedEpisode) {
    StartStudio(0);
    studio->SelectScene(1);
    SceneObject* lock =
        SceneObject::FindPath("Canvas/Menus/MainMenu/SelectEpisode/EpisodeHolder5/LockIcon", true);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->GetComponent<Image>()->enabled());
    // One call does both jobs: it lifts the lock and starts loading episode 5. The flag it sets is
    // static and outlives the stage, which is why SetUp clears it before each test.
    studio->UnlockSceneVideo("5");
    EXPECT_TRUE(GameController::scene1video);
    EXPECT_FALSE(lock->GetComponent<Image>()->enabled());
    EXPECT_TRUE(LogContains("ce loaduje: episodes/Scene1Episode5"));
}

TEST_F(StudioTest, ASecondEpisodeChosenWhileTheFirstComesInReplacesIt) {
    StartStudio(2);
    studio->SelectScene(1);
    Step();
    studio->SelectEpisode(1);
    // A few frames are enough for the first picture to exist, but too few for it to finish coming
    // in.
    Step(3);
    SceneObject* first = studio->episodeInstance();
    ASSERT_TRUE(first);
    // The Ref turns false once its object is destroyed, which the raw pointer could not show.
    Ref<SceneObject> firstRef = first;
    studio->SelectEpisode(4);
    StepSeconds(7.0f);
    EXPECT_FALSE(firstRef) << "the first picture is gone";
    ASSERT_TRUE(studio->episodeInstance());
    // Position 0 means the name starts with this text, so anything after it is allowed.
    EXPECT_EQ(studio->episodeInstance()->name.find("Scene1Episode4"), 0u);
    EXPECT_EQ(studio->episodeInstance()->transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(LogCount("InterfaceModeSwitch Draw Puzzle"), 1) << "the first set-up never runs";
    EXPECT_TRUE(studio->gameEnabledNow());
    EXPECT_EQ(studio->puzzleHits, 0);
    EXPECT_EQ(studio->puzzlePieces, 2);
}
