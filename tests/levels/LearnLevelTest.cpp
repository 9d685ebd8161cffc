#include "tutorial/StageTest.h"

#include "interaction/GameEventListener_Int.h"
#include "interaction/GameEvent_Int.h"
#include "levels/LearnLevelManager.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "shell/GlobalVariables.h"
#include "support/ScreenShapes.h"

namespace {

using game::LearnLevelManager;
using platform::SceneObject;

const char* const kLaunch[] = {"ButtonFindTheDifference", "ButtonMatchTheColor", "ButtonJigsaw",
                               "ButtonColoringBook", "ButtonDrawing"};

std::string Launch(int i) {
    return std::string("Canvas/Content/Games/") + kLaunch[i];
}

class LearnLevelTest : public testing_support::StageTest {
protected:
    void Load(int width = 1920) {
        platform::Screen::SetSize(width, 1080);
        LoadStage("Gameplay_Learn");
        level = Get<LearnLevelManager>("LearnLevel");
        ASSERT_NE(level, nullptr);
        channel = Get<game::GameEventListener_Int>("LearnLevel")->gameEvent;
        ASSERT_TRUE(channel);
    }
    void TearDown() override {
        game::GlobalVariables::selectedCharacter = "";
        StageTest::TearDown();
    }
    bool NextShown() const { return Object("Canvas/Content/ButtonNext")->activeSelf(); }
    bool HintShown(int i) const { return Object(Launch(i) + "/HandTutorial")->activeSelf(); }

    LearnLevelManager* level = nullptr;
    std::shared_ptr<game::GameEvent_Int> channel;
};

TEST_F(LearnLevelTest, SetUpLogsTheGameCountAloneHidesNextAndPlacesTheChosenBabyUnchanged) {
    for (const char* baby : {"BabyGirl", ""}) {
        SCOPED_TRACE(baby);
        platform::Log::ClearCapture();
        game::GlobalVariables::selectedCharacter = baby;
        Load();
        EXPECT_EQ(level->finished(), std::vector<bool>(5, false));
        const std::vector<std::string> lines = LogTexts();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "5"), 1) << "the count is logged alone";
        EXPECT_FALSE(NextShown());
        EXPECT_TRUE(Object("Canvas/UIButtonsHolder/ButtonHome")->activeSelf());
        ASSERT_NE(level->baby(), nullptr);
        EXPECT_EQ(level->baby()->parent(), Object("Canvas/Content/BabyHolder"));
        EXPECT_NE(level->baby()->name.find(*baby ? "BabyGirl" : "BabyBoy"), std::string::npos)
            << level->baby()->name;
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(HintShown(i)) << i;
    }
}

TEST_F(LearnLevelTest, EveryGameFinishedOnceEndsTheLevelAndANextButtonFollowsASecondLater) {
    Load();
    // In an order of its own, with repeats.
    const int order[] = {4, 0, 4, 2, 1, 0};
    for (int index : order) {
        channel->Rise(index);
        EXPECT_FALSE(HintShown(index)) << index;
    }
    EXPECT_EQ(LogCount("Learn mini game doned: 4"), 2);
    EXPECT_EQ(LogCount("Learn mini game doned: 0"), 2);
    EXPECT_EQ(level->actionsDoneInPhaseCount(), 4) << "a repeat counted";
    EXPECT_TRUE(HintShown(3));
    EXPECT_FALSE(LogContains("Level is done"));
    channel->Rise(3);
    EXPECT_TRUE(LogContains("Level is done"));
    EXPECT_TRUE(level->levelFinishedState());
    EXPECT_FALSE(HintShown(3));
    EXPECT_FALSE(NextShown());
    StepSeconds(0.9f);
    EXPECT_FALSE(NextShown());
    StepSeconds(0.2f);
    EXPECT_TRUE(NextShown());
    EXPECT_FALSE(Object("Canvas/UIButtonsHolder/ButtonHome")->activeSelf());
    // Late games change nothing but the log.
    channel->Rise(2);
    EXPECT_EQ(LogCount("Level is done"), 1);
}

TEST_F(LearnLevelTest, TheListenerHearsOnceHoweverOftenSetUpRunsAndStrayIndicesAreOnlyLogged) {
    Load();
    level->OnCreate();
    level->OnCreate();
    channel->Rise(1);
    EXPECT_EQ(LogCount("Learn mini game doned: 1"), 1);
    for (int stray : {-1, 5, 99}) {
        channel->Rise(stray);
        EXPECT_TRUE(LogContains("Learn mini game doned: " + std::to_string(stray)));
        EXPECT_TRUE(LogContains("no launch object has the index " + std::to_string(stray)));
    }
    EXPECT_EQ(level->actionsDoneInPhaseCount(), 1);
}

TEST_F(LearnLevelTest, UpToAspectOnePointFourTheBackgroundGoesToTheOrigin) {
    struct Case {
        int width;
        bool moved;
    };
    for (Case c :
         {Case{1440, true}, Case{1512, true}, Case{1520, false}, Case{1920, false}, Case{2520, false}}) {
        SCOPED_TRACE(c.width);
        Load(c.width);
        const glm::vec3 at = Object("Canvas/Background")->transform().localPosition();
        if (c.moved)
            EXPECT_EQ(at, glm::vec3(0.0f));
        else
            EXPECT_NE(at, glm::vec3(0.0f));
    }
}

// A corner of a card under the rate or home button would open the grown-ups' gate or leave the
// level instead of the game: every card lies clear of both at every shape, banner showing.
TEST_F(LearnLevelTest, NoGameCardLiesUnderACornerButtonAtAnyShape) {
    testing_support::InstallDefaultAds();
    for (const testing_support::ScreenShape& shape : testing_support::kLandscapeShapes) {
        SCOPED_TRACE(shape.name);
        Load(shape.width);
        StepSeconds(0.6f);
        for (int i = 0; i < 5; ++i)
            for (const char* button :
                 {"Canvas/UIButtonsHolder/RateButton", "Canvas/UIButtonsHolder/ButtonHome"})
                EXPECT_FALSE(testing_support::ScreenRectOf(*Object(Launch(i)))
                                 .Overlaps(testing_support::ScreenRectOf(*Object(button))))
                    << kLaunch[i] << " under " << button;
    }
    testing_support::ForgetAds();
}

TEST_F(LearnLevelTest, EveryTapTargetFitsAtEveryShapeWithEachPopUpOpen) {
    testing_support::TapTargetRules rules;
    rules.prepare = [] { SceneObject::FindPath("Canvas/Content/ButtonNext", true)->SetActive(true); };
    // The jigsaw's slots take the pieces dropped on them; the child taps the pieces.
    rules.tappable = [](const platform::Collider& c) { return !c.sceneObject().CompareTag("PuzzleSlot"); };
    EXPECT_GT(testing_support::ExpectTapTargetsFit("Gameplay_Learn", rules), 0);
}

} // namespace
