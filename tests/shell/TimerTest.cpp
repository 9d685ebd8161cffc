/*
 * Checks delayed callbacks by stepping the frame clock and reading the words they append to a
 * shared vector. The tests schedule against one component on a fresh scene object, and what
 * happens to that owner (switched off, stopped, destroyed, or inactive from the start) decides
 * whether a callback still runs.
 */
#include "ShellTest.h"

#include "platform/SceneObject.h"
#include "platform/core/Recorder.h"
#include "shell/Timer.h"

#include <gmock/gmock.h>

using namespace platform;
using game::Timer;
using testing::ElementsAre;

namespace {

class TimerTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        owner = SceneObject::Create("Owner")->AddComponent<testing_support::Recorder>();
    }
    testing_support::Recorder* owner = nullptr;
    std::vector<std::string> ran;
};

TEST_F(TimerTest, ShorterDelayScheduledLaterRunsFirst) {
    Timer::Schedule(owner, 3.0f, [this] { ran.push_back("three"); });
    Timer::Schedule(owner, 2.0f, [this] { ran.push_back("two"); });
    EXPECT_EQ(Timer::behaviour.Get(), owner);
    // The clock is read at about 1.9, 2.1 and 3.1 seconds, so the two delays fall due in different
    // steps and the order can't come from a shared frame.
    StepSeconds(1.9f);
    EXPECT_TRUE(ran.empty());
    StepSeconds(0.2f);
    EXPECT_THAT(ran, ElementsAre("two"));
    StepSeconds(1.0f);
    EXPECT_THAT(ran, ElementsAre("two", "three"));
    StepSeconds(3.0f);
    EXPECT_EQ(ran.size(), 2u) << "each task runs once";
}

TEST_F(TimerTest, ZeroDelayRunsOnTheNextFrameNotDuringTheCall) {
    Timer::Schedule(owner, 0.0f, [this] { ran.push_back("now"); });
    EXPECT_TRUE(ran.empty());
    Step();
    EXPECT_THAT(ran, ElementsAre("now"));
}

TEST_F(TimerTest, DeactivatedOrStoppedOwnerDropsItsTasks) {
    Timer::Schedule(owner, 0.5f, [this] { ran.push_back("dropped"); });
    Step();
    // Off for only 0.2 of the 0.5 seconds: the task is lost through the deactivation, not by
    // falling due while its owner was off.
    owner->sceneObject().SetActive(false);
    StepSeconds(0.2f);
    owner->sceneObject().SetActive(true);
    StepSeconds(1.0f);
    EXPECT_TRUE(ran.empty()) << "reactivation does not bring a dropped task back";

    Timer::Schedule(owner, 0.5f, [this] { ran.push_back("stopped"); });
    owner->StopAllSequences();
    StepSeconds(1.0f);
    EXPECT_TRUE(ran.empty());
}

TEST_F(TimerTest, DestroyedOwnerDropsItsTasks) {
    Timer::Schedule(owner, 0.5f, [this] { ran.push_back("destroyed"); });
    SceneObject::Destroy(&owner->sceneObject());
    StepSeconds(1.0f);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(Timer::behaviour);
}

TEST_F(TimerTest, InactiveOwnerNeverRunsTheTask) {
    owner->sceneObject().SetActive(false);
    Timer::Schedule(owner, 0.0f, [this] { ran.push_back("inactive"); });
    // Active again before a frame passes, so the owner's state at the Schedule call is what
    // counts.
    owner->sceneObject().SetActive(true);
    StepSeconds(0.5f);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(LogContains("couldn't be started"));
}

} // namespace
