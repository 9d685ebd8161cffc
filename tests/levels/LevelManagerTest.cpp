/*
 * Checks how a level counts reported actions into phases and phases into a finished level.
 * ActionDoneInPhase hands the current count to the bound phase handler, raises it and, when the
 * phase is full, resets it, binds the next phase's handler and announces the change. The scripted
 * level records these calls in order, and the captured log shows the same path from the manager's
 * side. Most tests build the phases in code; the last loads them from a stage and reports actions
 * through button clicks.
 */
#include "LevelTest.h"

#include "interaction/InteractionTest.h"
#include "platform/Stages.h"
#include "platform/ui/Button.h"

#include <gmock/gmock.h>

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class LevelManagerTest : public InteractionTest {
protected:
    // The config and the script length are set while the object is inactive, because activation
    // binds the first phase from them. Only the recorded calls are cleared afterwards; the log
    // keeps "Set Phase: 0".
    ScriptedLevel* MakeLevel(const std::vector<int>& items, int scripted = 3) {
        platform::SceneObject* o = MakeInactive("Level");
        auto* level = o->AddComponent<ScriptedLevel>();
        level->levelConfig = MakePhases(items);
        level->scripted = scripted;
        o->SetActive(true);
        level->calls.clear();
        return level;
    }
    static void Act(ScriptedLevel* level, int times = 1) {
        for (int i = 0; i < times; ++i)
            level->ActionDoneInPhase();
    }
};

TEST_F(LevelManagerTest, SetUpBindsTheFirstPhase) {
    MakeLevel({3});
    EXPECT_THAT(LogTexts(), ElementsAre("Set Phase: 0"));
}

TEST_F(LevelManagerTest, APhaseOfThreeItemsCountsZeroOneTwoAndThenEnds) {
    ScriptedLevel* level = MakeLevel({3, 2});
    Act(level, 3);
    // The handler gets the count before it is raised, so three items give 0, 1 and 2. The phase
    // event carries the number of finished phases, which is also the index of the next one.
    EXPECT_THAT(level->calls, ElementsAre("handler 0:0", "handler 0:1", "handler 0:2", "phase done 1"));
    EXPECT_EQ(level->phasesDoneCount(), 1);
    EXPECT_EQ(level->actionsDoneInPhaseCount(), 0);
    // The next phase's handler took over from the first one.
    level->calls.clear();
    Act(level);
    EXPECT_THAT(level->calls, ElementsAre("handler 1:0"));
}

TEST_F(LevelManagerTest, EveryActionIsLoggedWithItsPhase) {
    ScriptedLevel* level = MakeLevel({2, 1});
    Act(level, 3);
    // Three actions fill phases of two and one. Phase 2 is set although the config ends at 1; it
    // brings no "not handeled" line because the script has a handler for index 2.
    EXPECT_THAT(LogTexts(), ElementsAre("Set Phase: 0", "Level Action 0 done in phase 0",
                                        "Level Action 1 done in phase 0", "Set Phase: 1",
                                        "Level Action 0 done in phase 1", "Set Phase: 2"));
}

TEST_F(LevelManagerTest, TheLastActionRunsItsHandlerThenThePhaseChangeThenTheLevelEndOnce) {
    ScriptedLevel* level = MakeLevel({1, 1, 1, 2});
    // Three actions finish the three single-item phases and the fourth is the first of two in
    // phase 3, so the next action is the level's last.
    Act(level, 4);
    platform::Log::ClearCapture();
    level->calls.clear();
    Act(level);
    EXPECT_THAT(level->calls, ElementsAre("handler 3:1", "phase done 4", "level done"));
    EXPECT_THAT(LogTexts(),
                ElementsAre("Level Action 1 done in phase 3", "Set Phase: 4", "Phase not handeled: 4"));
    EXPECT_TRUE(level->levelFinishedState());

    // A finished level hears nothing more: no log line, no callback.
    platform::Log::ClearCapture();
    level->calls.clear();
    Act(level, 3);
    EXPECT_THAT(level->calls, IsEmpty());
    EXPECT_THAT(LogTexts(), IsEmpty());
}

TEST_F(LevelManagerTest, ActionsTheHandlerDoesNotScriptAreLoggedAndStillCounted) {
    ScriptedLevel* level = MakeLevel({5, 1}, 2);
    Act(level, 5);
    // Two of the five actions are scripted, which leaves 2, 3 and 4 to be logged. They still
    // count, so an unscripted action cannot block the phase.
    EXPECT_EQ(LogCount("Action not handeled: "), 3);
    EXPECT_TRUE(LogContains("Action not handeled: 2"));
    EXPECT_TRUE(LogContains("Action not handeled: 4"));
    EXPECT_EQ(level->phasesDoneCount(), 1);
}

TEST_F(LevelManagerTest, APhaseWithoutItemsIsDoneByItsFirstAction) {
    ScriptedLevel* level = MakeLevel({0, 2});
    Act(level);
    // The count is 1 after the first action and already past the 0 items, so the end of a phase
    // must be tested as "at least"; a test for equality would never be met.
    EXPECT_THAT(level->calls, ElementsAre("handler 0:0", "phase done 1"));
    EXPECT_EQ(level->phasesDoneCount(), 1);
}

TEST_F(LevelManagerTest, AnUnscriptedPhaseKeepsThePreviousHandlerBound) {
    // Five phases, four handlers: the fifth phase goes on being told to the fourth handler.
    ScriptedLevel* level = MakeLevel({1, 1, 1, 1, 2});
    Act(level, 4);
    EXPECT_TRUE(LogContains("Phase not handeled: 4"));
    level->calls.clear();
    Act(level);
    // The count restarted at 0 with the new phase, while the handler is still that of phase 3.
    EXPECT_THAT(level->calls, ElementsAre("handler 3:0"));
}

TEST_F(LevelManagerTest, ResetLevelStartsTheCountingAgainWithoutTouchingTheHandlers) {
    ScriptedLevel* level = MakeLevel({1, 1, 1, 1});
    Act(level, 4);
    ASSERT_TRUE(level->levelFinishedState());
    level->ResetLevel();
    EXPECT_FALSE(level->levelFinishedState());
    EXPECT_EQ(level->phasesDoneCount(), 0);
    level->calls.clear();
    // Phase 0 has one item, so this single action also ends it.
    Act(level);
    // The handler bound last (phase 3's: "Set Phase: 4" bound nothing) still answers.
    EXPECT_THAT(level->calls, ElementsAre("handler 3:0", "phase done 1"));
}

TEST_F(LevelManagerTest, AnEmptyLevelConfigIsReportedAndTheLevelStaysInert) {
    ScriptedLevel* level = MakeLevel({});
    EXPECT_TRUE(LogContains("Level on Level: levelConfig is empty"));
    Act(level, 2);
    EXPECT_THAT(level->calls, IsEmpty());
    EXPECT_EQ(LogCount("levelConfig has no phase 0; the action is ignored"), 2);
    // Zero finished phases out of zero must not count as a finished level, so the action is
    // dropped before any counting.
    EXPECT_FALSE(level->levelFinishedState());
}

TEST_F(LevelManagerTest, ItemsOutsideThePhasesAreReportedNotCrashedOn) {
    ScriptedLevel* level = MakeLevel({2});
    EXPECT_EQ(level->Item(0, 1)->name, "Item0_1");
    // An item past the end, a phase past the end and a negative phase each return null and log one
    // line, which gives the three below.
    EXPECT_EQ(level->Item(0, 2), nullptr);
    EXPECT_EQ(level->Item(1, 0), nullptr);
    EXPECT_EQ(level->Item(-1, 0), nullptr);
    EXPECT_EQ(LogCount("levelConfig has no item"), 3);
    EXPECT_TRUE(LogContains("levelConfig has no item 2 in phase 0; the step is skipped"));
}

// The authored form: phases of references, and buttons whose clicks report actions.
TEST_F(LevelManagerTest, AStageAuthorsPhasesAndReportsActionsFromButtonClicks) {
    ASSERT_TRUE(platform::Stages::Load("LevelCounting"));
    Step();
    auto* level = platform::SceneObject::FindPath("Level")->GetComponent<game::LevelManagerBase>();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->levelConfig.size(), 2u);
    EXPECT_EQ(level->levelConfig[0].itemsInPhase.size(), 2u);
    EXPECT_EQ(level->levelConfig[1].itemsInPhase[0].Get(), platform::SceneObject::FindPath("Buttons/Third"));
    // The first two clicks fill the two items of phase 0; the third is action 0 of phase 1 and
    // ends the level.
    for (const char* path : {"Buttons/First", "Buttons/Second", "Buttons/Third"})
        platform::SceneObject::FindPath(path)->GetComponent<platform::Button>()->onClick.Invoke();
    EXPECT_EQ(level->phasesDoneCount(), 2);
    EXPECT_TRUE(level->levelFinishedState());
    EXPECT_TRUE(LogContains("Level Action 0 done in phase 1"));
}

} // namespace
