/*
 * Checks the tutorial controller through what a player would notice: the hand's animation state
 * and position, which objects accept touches, and the drag threshold. Each stage test starts from
 * a freshly loaded fixture, steps the engine, and moves on by waiting, touching or calling the
 * step methods directly. Times are measured on the engine's clock with a tolerance of a few
 * frames. The last test builds a bare object instead, to cover a controller that has nothing to
 * work with.
 */
#include "StageTest.h"

#include "platform/ui/HitTester.h"
#include "tutorial/TutorialAnimEvents.h"
#include "tutorial/TutorialController.h"

namespace {

using game::TutorialController;
using platform::HitTester;

constexpr const char* kHand = "Canvas/Tutorial/Hand";

class TutorialTest : public testing_support::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        LoadStage("TutorialFixture");
        tutorial = Get<TutorialController>("Canvas/Tutorial");
        ASSERT_NE(tutorial, nullptr);
    }
    // False means either a disabled tester or none at all, so an expectation of false does not
    // tell the two apart.
    static bool TesterOn(const std::string& path) {
        auto* tester = Get<HitTester>(path);
        return tester && tester->enabled();
    }
    static int DragThreshold() {
        return platform::Engine::Get().GetSystem<platform::EventSystem>()->dragThreshold;
    }
    static glm::vec3 HandPosition() { return Object(kHand)->transform().position(); }
    static glm::vec3 PositionOf(const std::string& path) { return Object(path)->transform().position(); }

    TutorialController* tutorial = nullptr;
};

TEST_F(TutorialTest, BlocksEverythingButTheFirstPointAndShowsTheStepAfterItsDelay) {
    Step(2);
    EXPECT_EQ(DragThreshold(), TutorialController::kBlockedDragThreshold);
    EXPECT_FALSE(TesterOn("Canvas"));
    EXPECT_FALSE(TesterOn("Canvas/Content/Other"));
    EXPECT_TRUE(TesterOn("Canvas/Content/Target"));
    EXPECT_TRUE(tutorial->isInitialized());
    EXPECT_EQ(StateOf(kHand), "None");
    // Polls once a frame, so the measured time is exact to about 1/60 s; the 0.05 s tolerance
    // below is three frames.
    const float shown = SecondsUntil([] { return StateOf(kHand) == "Drag"; });
    // 0.5 s of delay from the start-up's first frame; two frames of it have passed.
    EXPECT_NEAR(shown, 0.5f - 2.0f / 60.0f, 0.05f);
    // Only the first point takes a press; the other button is untouchable.
    EXPECT_EQ(
        platform::Engine::Get().GetSystem<platform::EventSystem>()->HitTest(CentreOf("Canvas/Content/Other")),
        nullptr);
    EXPECT_EQ(platform::Engine::Get().GetSystem<platform::EventSystem>()->HitTest(
                  CentreOf("Canvas/Content/Target")),
              Object("Canvas/Content/Target"));
}

TEST_F(TutorialTest, DragMovesOverEachSegmentInAboutASecondThenFiresTheEndTrigger) {
    ASSERT_GE(SecondsUntil([] { return StateOf(kHand) == "Drag"; }), 0.0f);
    Step(2); // the entry event puts the hand on the first point
    EXPECT_LT(glm::distance(HandPosition(), PositionOf("Canvas/Content/Target")), 1e-3f);
    // The press pose lasts until its StartMoving event; then two segments of about a second each.
    const float lifted = SecondsUntil([] { return StateOf(kHand) == "DragLift"; });
    // The press pose takes about 0.45 s, so the lift is accepted from 2.30 s to 2.60 s after the
    // two frames above.
    EXPECT_NEAR(lifted, 0.45f + 2.0f, 0.15f);
    EXPECT_LT(glm::distance(HandPosition(), PositionOf("Canvas/Content/Other")), 1e-3f);
    // The demonstration starts again by itself.
    EXPECT_GE(SecondsUntil([] { return StateOf(kHand) == "Drag"; }, 2.0f), 0.0f);
}

TEST_F(TutorialTest, ATouchHidesTheHandWhereItIsAndTheReleaseShowsTheStepAgainAfterItsDelay) {
    ASSERT_GE(SecondsUntil([] { return StateOf(kHand) == "Drag"; }), 0.0f);
    // About 0.45 s of this second goes to the press pose, which leaves some 0.55 s of movement on
    // a segment that lasts about a second.
    StepSeconds(1.0f); // half-way along the first segment
    PointerDown({100.0f, 100.0f});
    EXPECT_EQ(StateOf(kHand), "None");
    const glm::vec3 stopped = HandPosition();
    StepSeconds(0.5f);
    // Compared exactly, not within a distance: any movement still running behind the hidden hand
    // would show up here.
    EXPECT_EQ(HandPosition(), stopped);
    PointerUp();
    EXPECT_TRUE(tutorial->isInDelay());
    EXPECT_EQ(tutorial->currentStepIndex(), 0);
    const float again = SecondsUntil([] { return StateOf(kHand) == "Drag"; });
    // The whole delay runs again from the release, not what was left of an earlier one. PointerUp
    // has already used one frame of it, which the tolerance covers.
    EXPECT_NEAR(again, 0.5f, 0.05f);
    Step(2);
    EXPECT_LT(glm::distance(HandPosition(), PositionOf("Canvas/Content/Target")), 1e-3f);
}

TEST_F(TutorialTest, AReleaseDuringAJumpsDelayDoesNotRestartTheDelay) {
    Step(3);
    tutorial->NextStep(); // the tap step, after 1 s
    // The testers follow the new step at once, while its hand is still waiting for the delay.
    EXPECT_TRUE(TesterOn("Canvas/Content/Other"));
    EXPECT_FALSE(TesterOn("Canvas/Content/Target"));
    StepSeconds(0.5f);
    PointerDown({100.0f, 100.0f});
    PointerUp();
    const float shown = SecondsUntil([] { return StateOf(kHand) == "Tap"; });
    // Of the 1 s delay, 0.5 s was stepped and the press and release took a frame each, leaving
    // about 0.467 s. A delay started afresh by the release would take about 1 s and fail.
    EXPECT_NEAR(shown, 0.5f - 2.0f / 60.0f, 0.05f);
    EXPECT_FALSE(tutorial->isInDelay());
}

TEST_F(TutorialTest, NextStepPastTheLastGivesEveryTouchBackAfterAFifthOfASecond) {
    Step(3);
    // Three calls go from step 0 through 1 and 2 to past the end, where there is no current step.
    tutorial->NextStep();
    tutorial->NextStep();
    tutorial->NextStep();
    EXPECT_EQ(tutorial->GetCurrentStep(), nullptr);
    EXPECT_EQ(StateOf(kHand), "None");
    // The two waits straddle the 0.2 s: at 0.15 s touches are still blocked, and at 0.25 s they
    // are back.
    StepSeconds(0.15f);
    EXPECT_FALSE(TesterOn("Canvas"));
    EXPECT_EQ(DragThreshold(), TutorialController::kBlockedDragThreshold);
    StepSeconds(0.1f);
    EXPECT_TRUE(TesterOn("Canvas"));
    EXPECT_TRUE(TesterOn("Canvas/Content/Other"));
    EXPECT_TRUE(TesterOn("Canvas/Content/Target"));
    EXPECT_EQ(DragThreshold(), TutorialController::kDragThreshold);
    // Finished, the hand stays hidden whatever the child touches.
    Tap("Canvas/Content/Other");
    StepSeconds(2.0f);
    EXPECT_EQ(StateOf(kHand), "None");
}

TEST_F(TutorialTest, AFirstPointWithoutAHitTesterIsLoggedAndLeavesEverythingUntouchable) {
    Step(3);
    // The first point of step 2 is an object without a HitTester, so there is nothing to leave
    // enabled.
    tutorial->JumpToStep(2);
    EXPECT_TRUE(LogContains("Caught exeption in DisableRaycasters: no HitTester on Canvas/Content/NoTester"));
    for (const char* path : {"Canvas", "Canvas/Content/Target", "Canvas/Content/Other"})
        EXPECT_FALSE(TesterOn(path)) << path;
    // The logged error does not stop the step: its hand animation still appears.
    EXPECT_GE(SecondsUntil([] { return StateOf(kHand) == "PointAt"; }, 1.0f), 0.0f);
}

TEST_F(TutorialTest, GoingAwayInTheMiddleGivesTheTouchesBack) {
    Step(3);
    ASSERT_FALSE(TesterOn("Canvas"));
    // No frame is stepped before the checks, so the touches must come back during the deactivation
    // itself.
    Object("Canvas/Tutorial")->SetActive(false);
    EXPECT_TRUE(TesterOn("Canvas"));
    EXPECT_TRUE(TesterOn("Canvas/Content/Other"));
    EXPECT_EQ(DragThreshold(), TutorialController::kDragThreshold);
    // Enabled again it keeps its step (it restarts only with reInitializeOnEnable).
    tutorial->JumpToStep(1);
    // The jump was made while the object was inactive. Index 1 must survive the activation; a
    // restart would give 0.
    Object("Canvas/Tutorial")->SetActive(true);
    EXPECT_EQ(tutorial->currentStepIndex(), 1);
}

TEST_F(TutorialTest, ReInitializeOnEnableStartsAgainFromTheFirstStep) {
    Step(3);
    tutorial->reInitializeOnEnable = true;
    // Leaves step 0 first, so that the index of 0 below can only come from a restart.
    tutorial->NextStep();
    Object("Canvas/Tutorial")->SetActive(false);
    Object("Canvas/Tutorial")->SetActive(true);
    EXPECT_EQ(tutorial->currentStepIndex(), 0);
    EXPECT_GE(SecondsUntil([] { return StateOf(kHand) == "Drag"; }, 1.0f), 0.0f);
}

TEST_F(TutorialTest, OnlyADragStepMovesTheHand) {
    auto* events = Get<game::TutorialAnimEvents>(kHand);
    ASSERT_NE(events, nullptr);
    game::TutorialStep tap;
    tap.stepType = game::TutorialStepType::Tap;
    // The events component is called directly with a tap step, which must be refused with a log
    // line and start no movement.
    events->MoveTutorialPointer(tap);
    EXPECT_TRUE(LogContains("Step type is not Drag!"));
    EXPECT_FALSE(events->isMoving());
}

// Loads no stage, so the test has only the objects it creates itself.
class TutorialBareTest : public testing_support::StageTest {};

TEST_F(TutorialBareTest, AnEmptyListOrAMissingHandIsLoggedAndShowsNothing) {
    platform::SceneObject* object = platform::SceneObject::Create("Tutorial");
    // Inactive while the component is added, so that blockEnabled is already set when the
    // activation below enables the controller.
    object->SetActive(false);
    auto* tutorial = object->AddComponent<TutorialController>();
    tutorial->blockEnabled = true;
    object->SetActive(true);
    StepSeconds(1.0f);
    EXPECT_FALSE(tutorial->isInitialized());
    EXPECT_TRUE(LogContains("no animation controller for the hand"));
    EXPECT_TRUE(LogContains("tutorialSteps is empty"));
    EXPECT_TRUE(LogContains("there is no 'Canvas'"));
    // From here on nothing is checked: the calls and the touch only have to get through without a
    // crash when there are no steps and no hand.
    tutorial->NextStep();
    tutorial->playCurrentStepAnimation();
    PointerDown({10.0f, 10.0f});
    PointerUp();
    StepSeconds(0.5f);
}

} // namespace
