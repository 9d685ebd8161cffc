/*
 * Follows the shell from its start: the intro, the splash with its start counter, and the loading
 * stage that picks where to go next or falls back to the main menu. Other tests cover the objects
 * that outlive a stage, which move to the engine's persistent stage and are reached through a
 * static Instance. Global strings choose the next stage and preferences hold the counter. Timed
 * steps are checked just before and just after the moment they are due.
 */
#include "ShellTest.h"

#include "platform/SceneObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "shell/AnimEvents.h"
#include "shell/GameController.h"
#include "shell/LoadingScene.h"
#include "shell/SplashScene.h"
#include "shell/StageFallback.h"

#include <cstdint>
#include <limits>

using namespace platform;
using game::GameController;
using game::GlobalVariables;
using game::SoundManager;

namespace {

class StartupTest : public testing_support::ShellTest {
protected:
    // Collects components from the current and the persistent stage, inactive objects included.
    // Both stages are needed, because an object that persists is no longer among the roots of the
    // current one.
    template <class T> static std::vector<T*> AllLive() {
        std::vector<T*> out;
        Engine& e = Engine::Get();
        for (Stage* stage : {&e.currentStage(), &e.persistentStage()})
            for (const auto& root : stage->roots())
                for (T* t : root->GetComponentsInChildren<T>(true))
                    out.push_back(t);
        return out;
    }
    // Compares addresses of root objects only, so a child of a persistent root gives false.
    static bool IsPersistent(const SceneObject& o) {
        for (const auto& root : Engine::Get().persistentStage().roots())
            if (root.get() == &o) return true;
        return false;
    }
};

TEST_F(StartupTest, SecondGameControllerAndSoundManagerAreDestroyedFirstOnesStay) {
    AudioSystem::Install(true);
    auto* controller = SceneObject::Create("GameController")->AddComponent<GameController>();
    auto* sounds = SceneObject::Create("SoundManager")->AddComponent<SoundManager>();
    // A frame has to pass before the two objects are found in the persistent stage. Both must be
    // there before the next stage brings its own copies.
    Step();
    ASSERT_TRUE(IsPersistent(controller->sceneObject()));
    ASSERT_TRUE(IsPersistent(sounds->sceneObject()));

    ASSERT_TRUE(Stages::Load("ShellSecondControllers"));
    Step(3);
    EXPECT_EQ(Stages::CurrentName(), "ShellSecondControllers");
    // Inactive objects are counted too, so a list of one shows that the second controller was
    // destroyed and not merely switched off.
    EXPECT_EQ(AllLive<GameController>(), std::vector<GameController*>{controller});
    EXPECT_EQ(AllLive<SoundManager>(), std::vector<SoundManager*>{sounds});
    EXPECT_EQ(GameController::Instance(), controller);
    EXPECT_EQ(SoundManager::Instance(), sounds);
    EXPECT_EQ(SceneObject::Find("LateSoundManager"), nullptr);
}

TEST_F(StartupTest, InstancesAreFoundInTheStagesWhenNoneIsRecordedAndReadEmptyWhenGone) {
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(GameController::Instance(), nullptr);
    ASSERT_TRUE(Stages::Load("ShellSecondControllers"));
    Step(2);
    ASSERT_NE(GameController::Instance(), nullptr);
    EXPECT_EQ(GameController::Instance()->sceneSelected, 7);
    EXPECT_NE(SoundManager::Instance(), nullptr);
    Engine::Get().Reset();
    // The objects are gone after the reset, so Instance must give null and not a pointer to a
    // destroyed component.
    EXPECT_EQ(GameController::Instance(), nullptr);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
}

TEST_F(StartupTest, GlobalStateObjectsPersistAndTurnMultiTouchOff) {
    auto* globals = SceneObject::Create("Globals")->AddComponent<GlobalVariables>();
    // Checked before any frame runs: multi-touch goes off as soon as the component is added, while
    // the move to the persistent stage is checked after a frame.
    EXPECT_FALSE(Input::multiTouchEnabled());
    Step();
    EXPECT_TRUE(IsPersistent(globals->sceneObject()));
    EXPECT_EQ(GlobalVariables::applicationID, Device::packageIdentifier());
    EXPECT_FALSE(GlobalVariables::applicationID.empty());

    // Switched on again so that the next check shows the controller turns it off by itself.
    Input::SetMultiTouchEnabled(true);
    SceneObject::Create("GameController")->AddComponent<GameController>();
    EXPECT_FALSE(Input::multiTouchEnabled());
    EXPECT_EQ(GameController::gameMode, 2);
}

TEST_F(StartupTest, PausingSavesThePreferencesResumingDoesNot) {
    SceneObject::Create("GameController")->AddComponent<GameController>();
    Step();
    Preferences::SetInt("appStartedNumber", 4);
    Device::Pause(false);
    // Opening the file again discards unsaved values, which is how the test tells a saved number
    // from one held in memory. For the same reason the number is set a second time below.
    Preferences::Open(prefsFile);
    EXPECT_FALSE(Preferences::HasKey("appStartedNumber"));
    Preferences::SetInt("appStartedNumber", 4);
    Device::Pause(true);
    Preferences::Open(prefsFile);
    EXPECT_EQ(Preferences::GetInt("appStartedNumber"), 4);
}

TEST_F(StartupTest, LoadingStageChoosesMainMenuCharacterChoiceOrTheWantedStage) {
    struct Case {
        const char* wanted;
        const char* character;
        const char* next;
    };
    const Case cases[] = {
        {"MainScene", "", "MainScene"},
        {"MainScene", "BabyBoy", "MainScene"},
        {"Gameplay_Lunch", "", "ChooseBaby"},
        {"", "", "ChooseBaby"},
        {"Gameplay_Lunch", "BabyGirl", "Gameplay_Lunch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wanted) + "/" + c.character);
        GlobalVariables::sceneToLoad = c.wanted;
        GlobalVariables::selectedCharacter = c.character;
        // The main menu needs no character, so it wins in the first two cases. Any other wish,
        // even an empty one, leads to ChooseBaby until a character is chosen; with BabyGirl set,
        // Gameplay_Lunch is passed through unchanged.
        EXPECT_EQ(game::LoadingScene::NextStage(), c.next);
    }
}

TEST_F(StartupTest, LoadingStageOpensTheWantedStageAfterOneSecond) {
    GlobalVariables::sceneToLoad = "ShellTarget";
    GlobalVariables::selectedCharacter = "BabyGirl";
    ASSERT_TRUE(Stages::Load("ShellLoading"));
    Step();
    // The checks at 0.95 and 1.05 seconds enclose the one-second wait without depending on the
    // exact frame.
    StepSeconds(0.95f);
    EXPECT_EQ(Stages::CurrentName(), "ShellLoading");
    StepSeconds(0.1f);
    EXPECT_EQ(Stages::CurrentName(), "ShellTarget");
}

TEST_F(StartupTest, LoadingStageThatCannotOpenTheNextStageReturnsToTheMainMenu) {
    struct Case {
        const char* wanted;
        const char* reason; // in the error line of the stage loader
    };
    // The first stage is found but its data cannot be built, so the reason points into its JSON;
    // the other two do not exist. The empty name gets this far only because a character is chosen.
    const Case cases[] = {
        {"ShellBroken", "stages/ShellBroken.json: /objects/0/components/0"},
        {"", "Stage \"\" does not exist"},
        {"NoSuchStage", "Stage \"NoSuchStage\" does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        // Each case must find its own error lines, not those left by the case before.
        Log::ClearCapture();
        GlobalVariables::sceneToLoad = c.wanted;
        GlobalVariables::selectedCharacter = "BabyGirl";
        ASSERT_TRUE(Stages::Load("ShellLoading"));
        Step();
        StepSeconds(1.05f);
        EXPECT_EQ(Stages::CurrentName(), "MainScene");
        EXPECT_TRUE(LogContains(c.reason));
        EXPECT_TRUE(LogContains(std::string("Stage \"") + c.wanted +
                                "\" could not be loaded; back to \"MainScene\""));
    }
}

TEST_F(StartupTest, FailedLoadBehindTheCurtainOpensTheMainMenuAndAFailedMainMenuStays) {
    ASSERT_TRUE(Stages::Load("ShellTarget"));
    Step();
    // The failure is returned at once, but the main menu becomes the current stage only after the
    // next frame.
    EXPECT_FALSE(game::LoadStageOrMainScene("NoSuchStage"));
    Step();
    EXPECT_EQ(Stages::CurrentName(), "MainScene");

    Assets::SetRoots({FAIRYTALE_TEST_FIXTURES}); // no main menu to go back to
    ASSERT_TRUE(Stages::Load("ShellTarget"));
    Step();
    Log::ClearCapture();
    std::string error;
    // When the main menu itself cannot load there is nothing to fall back to. The current stage
    // stays, the reason goes into the error string, and no line about going back is logged.
    EXPECT_FALSE(game::LoadStageOrMainScene("MainScene", &error));
    Step();
    EXPECT_EQ(Stages::CurrentName(), "ShellTarget");
    EXPECT_NE(error.find("Stage \"MainScene\" does not exist"), std::string::npos) << error;
    EXPECT_FALSE(LogContains("back to"));
}

TEST_F(StartupTest, SplashCountsStartsInitialisesAdsAndWaitsBeforeLoading) {
    InstallFakeAds();
    // Both runs share one preferences file, so the counter reads 1 and then 2, as over two
    // launches.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        adsCalls.clear();
        ASSERT_TRUE(Stages::Load("ShellSplash"));
        Step(2); // switch, then the splash's first frame
        auto* splash = SceneObject::Find("Splash")->GetComponent<game::SplashScene>();
        EXPECT_EQ(splash->appStartedNumber, run);
        EXPECT_EQ(Preferences::GetInt("appStartedNumber"), run);
        EXPECT_EQ(splash->sceneToLoad, "MainScene");
        // Comparing the whole list also rules out a banner or an interstitial at this point.
        EXPECT_EQ(adsCalls, std::vector<std::string>{"initialize"});
        splash->sceneToLoad = "ShellTarget"; // read only once the pacing is over
        StepSeconds(0.95f);
        EXPECT_EQ(Stages::CurrentName(), "ShellSplash");
        StepSeconds(0.25f);
        EXPECT_EQ(Stages::CurrentName(), "ShellTarget");
    }
}

TEST_F(StartupTest, SplashWithoutAdsManagerStillCounts) {
    Preferences::SetInt("appStartedNumber", 41);
    ASSERT_TRUE(Stages::Load("ShellSplash"));
    Step(2);
    // The stored 41 becomes 42, so counting does not depend on ads hooks being installed.
    EXPECT_EQ(Preferences::GetInt("appStartedNumber"), 42);
    EXPECT_TRUE(adsCalls.empty());
}

TEST_F(StartupTest, SplashCounterAtTheIntegerMaximumWrapsInsteadOfOverflowing) {
    Preferences::SetInt("appStartedNumber", std::numeric_limits<int32_t>::max());
    ASSERT_TRUE(Stages::Load("ShellSplash"));
    Step(2);
    // 2147483647 plus one becomes -2147483648. Signed overflow is undefined in C++, so the wrap
    // cannot be left to a plain signed addition.
    EXPECT_EQ(Preferences::GetInt("appStartedNumber"), std::numeric_limits<int32_t>::min());
}

TEST_F(StartupTest, IntroWaitsThreeSecondsThenAsksForSplash) {
    ASSERT_TRUE(Stages::Load("ShellIntro"));
    Step();
    // Any of three signs counts as the request: the stage is already current, its name appears in
    // the log, or a switch is pending. The test is about the timing of the request, not about
    // Splash opening.
    auto askedForSplash = [] {
        return Stages::CurrentName() == "Splash" || LogContains("\"Splash\"") ||
               Engine::Get().stageSwitchPending();
    };
    StepSeconds(2.9f);
    EXPECT_FALSE(askedForSplash());
    // The total is now 3.05 seconds, just past the three-second wait.
    StepSeconds(0.15f);
    EXPECT_TRUE(askedForSplash());
}

TEST_F(StartupTest, AnimEventsSoundsNeedASoundManager) {
    AudioSystem* audio = AudioSystem::Install(true);
    auto* events = SceneObject::Create("Animated")->AddComponent<game::AnimEvents>();
    events->PlaySound(game::AudioName::ButtonClick);
    events->StopSound(game::AudioName::ButtonClick);
    // Without a manager both calls do nothing and log nothing.
    EXPECT_TRUE(Log::Captured().empty());

    SceneObject* manager = SceneObject::Create("SoundManager");
    manager->AddComponent<SoundManager>();
    // The child's name must match the enum member's name, because that is how the manager finds
    // the sound.
    SceneObject* click = SceneObject::Create("ButtonClick", manager);
    click->AddComponent<AudioSource>()->clip = "Tone1s";
    // The same component is used as before the manager existed, so the manager has to be looked up
    // at the time of the call.
    events->PlaySound(game::AudioName::ButtonClick);
    EXPECT_EQ(audio->recording()->Count(AudioEventKind::Play, "Tone1s"), 1);
    events->StopSound(game::AudioName::ButtonClick);
    EXPECT_EQ(audio->recording()->Count(AudioEventKind::Stop, "Tone1s"), 1);
}

} // namespace
