#include "ShellTest.h"
#include "support/ScreenShapes.h"

#include "platform/SceneObject.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "shell/GrownUpGate.h"
#include "shell/GrownUpsCorner.h"
#include "shell/PlayTimeLimit.h"
#include "shell/SoundManager.h"

using namespace platform;
using game::GrownUpsCorner;
using game::PlayTimeLimit;

namespace {

constexpr const char* kBedtime = "Canvas/PopUps/PopUpBedtime";
constexpr const char* kCorner = "Canvas/PopUps/PopUpGrownUpsCorner";

class GrownUpsCornerTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        PlayTimeLimit::Forget();
        AudioSystem::Install(true);
        Engine::Get().AddSystem(std::make_unique<AnimationSystem>());
        Engine::Get().AddSystem(std::make_unique<EventSystem>());
    }
    void TearDown() override {
        Input::SetPointerPressed(false);
        Preferences::DeleteAll(); // no bedtime left waiting for the tests that follow
        PlayTimeLimit::Forget();
        ShellTest::TearDown();
    }
    game::MenuManager* Start(const char* stage = "MainScene") {
        EXPECT_TRUE(Stages::Load(stage));
        Step(2);
        EXPECT_EQ(Stages::CurrentName(), stage);
        return SceneObject::Find("Canvas")->GetComponent<game::MenuManager>();
    }
    static bool BedtimeShows() {
        SceneObject* screen = SceneObject::FindPath(kBedtime, true);
        return screen && screen->activeInHierarchy();
    }
    static GrownUpsCorner* Corner() {
        return SceneObject::FindPath(kCorner, true)->GetComponent<GrownUpsCorner>();
    }
    static int ErrorsContaining(const std::string& part) {
        int n = 0;
        for (const auto& e : Log::Captured())
            n += e.level == LogLevel::Error && e.text.find(part) != std::string::npos;
        return n;
    }
};

// What keeps the bedtime screen away once the time is up: a finger still down, or a pop-up game
// open, each for at most the grace; with no limit, nothing ever brings it.
TEST_F(GrownUpsCornerTest, TheBedtimeScreenWaitsForTheChildToFinishButNotForever) {
    struct Case {
        const char* what;
        int limit;
        bool finger, popUp;
        bool shownAtOnce; // a second after the time is up
    } cases[] = {
        {"nothing under way", 15, false, false, true},
        {"a finger down", 15, true, false, false},
        {"a pop-up open", 30, false, true, false},
        {"no limit", 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayTimeLimit::Forget();
        Preferences::DeleteAll(); // a first start each time
        game::MenuManager* menus = Start();
        PlayTimeLimit::SetLimitMinutes(c.limit);
        const float limitSeconds = c.limit > 0 ? float(c.limit) * 60.0f : 3600.0f;
        StepSeconds(limitSeconds - 2.0f, 0.5f);
        EXPECT_FALSE(PlayTimeLimit::TimeIsUp());
        if (c.finger) Input::SetPointerPressed(true);
        if (c.popUp) menus->ShowPopUpMenu(SceneObject::FindPath("Canvas/PopUps/PopUpMessage", true));
        StepSeconds(3.0f, 0.5f);
        EXPECT_EQ(PlayTimeLimit::TimeIsUp(), c.limit > 0);
        EXPECT_EQ(BedtimeShows(), c.shownAtOnce);
        if (c.limit == 0) continue;
        // Not for ever: after the grace it shows, whatever is under way.
        StepSeconds(PlayTimeLimit::kGraceSeconds, 0.5f);
        EXPECT_TRUE(BedtimeShows());
        EXPECT_TRUE(PlayTimeLimit::BedtimeShown());
        Input::SetPointerPressed(false);
        Step();
    }
}

TEST_F(GrownUpsCornerTest, NothingAChildDoesClosesTheBedtimeScreenAndItComesBackAtTheNextStart) {
    game::GrownUpGate::enabled = true;
    Start("ChooseBaby");
    PlayTimeLimit::SetLimitMinutes(15);
    StepSeconds(15.0f * 60.0f + 1.0f, 0.5f);
    ASSERT_TRUE(BedtimeShows());
    EXPECT_EQ(Preferences::GetInt(PlayTimeLimit::kBedtimePreference), 1);
    // The back key: no home question, no stage change.
    PressKey(Key::Back);
    StepSeconds(2.0f);
    EXPECT_EQ(Stages::CurrentName(), "ChooseBaby");
    EXPECT_FALSE(SceneObject::FindPath("Canvas/PopUps/PopUpDialog", true)->activeSelf());
    EXPECT_TRUE(BedtimeShows());
    // A new start (the store read again, the clock of this run gone) shows it again.
    PlayTimeLimit::Forget();
    Preferences::Open(prefsFile);
    Start();
    EXPECT_TRUE(BedtimeShows());
    // The grown-up button asks the gate; the gate is drawn over the screen.
    SceneObject* bedtime = SceneObject::FindPath(kBedtime, true);
    bedtime->GetComponentInParent<PlayTimeLimit>()->AskGrownUp();
    StepSeconds(0.6f);
    SceneObject* gate = SceneObject::FindPath("Canvas/PopUps/PopUpGrownUpGate", true);
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->activeSelf());
    EXPECT_GT(gate->transform().GetSiblingIndex(), bedtime->transform().GetSiblingIndex());
    const int answer = gate->GetComponent<game::GrownUpGate>()->rightAnswer();
    for (int slot = 0; slot < 3; ++slot) {
        SceneObject* button = gate->FindChild("AnimationHolder/Body/Answers/Answer" + std::to_string(slot));
        if (button->FindChild("Text")->GetComponent<Text>()->text == std::to_string(answer))
            PressFor(button, 3.1f);
    }
    StepSeconds(1.5f);
    EXPECT_FALSE(BedtimeShows());
    EXPECT_FALSE(Preferences::HasKey(PlayTimeLimit::kBedtimePreference));
    EXPECT_FALSE(PlayTimeLimit::TimeIsUp());
    // Play goes on, the limit counting again from there.
    EXPECT_LT(PlayTimeLimit::PlayedSeconds(), 2.0f);
    EXPECT_EQ(PlayTimeLimit::LimitMinutes(), 15);
}

// The time runs out while the grown-up is in the corner (a pop-up, so the screen waits): a new
// choice there starts the count again instead of bringing the screen.
TEST_F(GrownUpsCornerTest, ANewLimitChosenAsTheTimeRunsOutStartsTheCountAgain) {
    // Off, the same limit again, a longer one.
    for (int chosen : {0, 15, 60}) {
        SCOPED_TRACE(chosen);
        PlayTimeLimit::Forget();
        Preferences::DeleteAll();
        game::MenuManager* menus = Start();
        PlayTimeLimit::SetLimitMinutes(15);
        menus->ShowPopUpMenu(SceneObject::FindPath(kCorner, true));
        StepSeconds(15.0f * 60.0f + 1.0f, 0.5f);
        ASSERT_TRUE(PlayTimeLimit::TimeIsUp());
        ASSERT_FALSE(BedtimeShows()) << "the corner is open";
        Corner()->SetPlayTimeLimit(chosen);
        EXPECT_FALSE(PlayTimeLimit::TimeIsUp());
        StepSeconds(PlayTimeLimit::kGraceSeconds + 1.0f, 0.5f);
        EXPECT_FALSE(BedtimeShows());
        EXPECT_EQ(PlayTimeLimit::LimitMinutes(), chosen);
    }
}

// After the grace the screen comes over an open pop-up game too; the colouring book, which reads
// the pointer itself, then colours nothing under it.
TEST_F(GrownUpsCornerTest, AColouringBookUnderTheBedtimeScreenColoursNothing) {
    Start("MiniGameColoringBook");
    StepSeconds(1.0f);
    PlayTimeLimit::SetLimitMinutes(15);
    StepSeconds(15.0f * 60.0f + PlayTimeLimit::kGraceSeconds + 1.0f, 0.5f);
    ASSERT_TRUE(BedtimeShows());
    Log::ClearCapture();
    Input::SetPointerPosition({960.0f, 540.0f});
    Input::SetPointerPressed(true);
    Step(2);
    Input::SetPointerPressed(false);
    Step(2);
    EXPECT_FALSE(LogContains("TargetDraw!"));
}

TEST_F(GrownUpsCornerTest, AStoredLimitThatIsNoChoiceKeepsNoLimitAndIsKept) {
    for (int stored : {7, -15, 120}) {
        SCOPED_TRACE(stored);
        PlayTimeLimit::Forget();
        Preferences::SetInt(PlayTimeLimit::kLimitPreference, stored);
        ASSERT_TRUE(Preferences::Save());
        Log::ClearCapture();
        EXPECT_EQ(PlayTimeLimit::LimitMinutes(), 0);
        EXPECT_EQ(ErrorsContaining(prefsFile + ": \"PlayTimeLimit\" is " + std::to_string(stored) +
                                   ", which is none of off, 15, 30 or 60 minutes; no limit is kept"),
                  1);
        Preferences::Open(prefsFile);
        EXPECT_EQ(Preferences::GetInt(PlayTimeLimit::kLimitPreference), stored);
    }
    PlayTimeLimit::SetLimitMinutes(45);
    EXPECT_TRUE(LogContains("45 minutes is not one of the choices"));
    EXPECT_EQ(PlayTimeLimit::LimitMinutes(), 0);
}

// The switches are read at a start only when "SoundOn" is stored: the music switch alone must
// store it too, or a child's next start would play music again.
TEST_F(GrownUpsCornerTest, TheMusicSwitchAloneHoldsAtTheNextStart) {
    Start();
    Corner()->ToggleMusic();
    EXPECT_EQ(game::SoundManager::musicOn, 0);
    EXPECT_EQ(game::SoundManager::soundOn, 1);
    Preferences::Open(prefsFile);
    EXPECT_EQ(Preferences::GetInt("MusicOn", -1), 0);
    EXPECT_EQ(Preferences::GetInt("SoundOn", -1), 1);
    // The next start: the process's switches back at their first values, the store read again.
    Engine::Get().Reset();
    game::SoundManager::musicOn = 1;
    AudioSystem::Install(true);
    Engine::Get().AddSystem(std::make_unique<AnimationSystem>());
    Engine::Get().AddSystem(std::make_unique<EventSystem>());
    Start();
    EXPECT_EQ(game::SoundManager::musicOn, 0);
    EXPECT_FALSE(LogContains("Music is allready playing"));
}

TEST_F(GrownUpsCornerTest, TheCornerAndTheBedtimeScreenFitEveryShape) {
    testing_support::TapTargetRules corner;
    corner.popUps = false;
    corner.prepare = [] {
        SceneObject::Find("Canvas")->GetComponent<game::MenuManager>()->ShowPopUpMenu(
            SceneObject::FindPath(kCorner, true));
    };
    // The two switches, eight choices and the close button, at each shape with and without the banner.
    EXPECT_GE(testing_support::ExpectTapTargetsFit("MainScene", corner), 2 * 7 * 11);
    testing_support::TapTargetRules bedtime;
    bedtime.popUps = false;
    bedtime.prepare = [] {
        SceneObject::Find("Canvas")->GetComponent<game::MenuManager>()->ShowPopUpMenu(
            SceneObject::FindPath(kBedtime, true));
    };
    for (const char* stage : {"MainScene", "ChooseBaby", "Gameplay_Lunch", "Gameplay_Playground"}) {
        SCOPED_TRACE(stage);
        EXPECT_GT(testing_support::ExpectTapTargetsFit(stage, bedtime), 0);
    }
}

} // namespace
