/*
 * Drives the two timed target conditions by calling TargetCondition by hand, one call standing for
 * one step of 0.02 s, and checks at which call they finish, fail or change state. The fixture
 * hooks listeners to their events that append a word to one shared list, so a test can compare
 * what happened and in which order. A condition is built on an inactive object and gets its times
 * before it is started, because starting adjusts the period.
 */
#include "InteractionTest.h"

#include "interaction/TargetCondition_FinishAfterPeriodOfTime.h"
#include "interaction/TargetCondition_RightAmountOfTime.h"
#include "platform/physics/BoxCollider.h"

#include <gmock/gmock.h>

using namespace platform;
using namespace game;
using testing::ElementsAre;

namespace {

class ConditionTest : public testing_support::InteractionTest {
protected:
    // Event words in the order they fired. Tests clear the list between cases or phases where
    // earlier words would spoil a count or an exact comparison.
    std::vector<std::string> calls;

    template <class C> C* MakeCondition(EEffectTriggerEnum trigger) {
        SceneObject* o = MakeInactive("Target");
        o->AddComponent<BoxCollider>()->isTrigger = true;
        auto* c = o->AddComponent<C>();
        c->effectTriggerEnum = trigger;
        // The returned listener keeps just the pointer `what`, which stays valid because the calls
        // below pass string literals.
        auto note = [this, c](const char* what) { return [this, what] { calls.push_back(what); }; };
        c->event_TargetDone.AddListener(c, "done", note("done"));
        c->event_TargetTriggerEnter.AddListener(c, "enter", note("enter"));
        c->event_TargetTriggerExit.AddListener(c, "exit", note("exit"));
        // The branch not taken is not instantiated for C, so C needs to have just the events named
        // in its own branch.
        if constexpr (std::is_same_v<C, TargetCondition_RightAmountOfTime>) {
            c->event_BecameGoodDone.AddListener(c, "good", note("good"));
            c->event_BecameOverDone.AddListener(c, "over", note("over"));
            c->event_TargetFail.AddListener(c, "fail", note("fail"));
        } else {
            c->event_targetCondition.AddListener(c, "work", note("work"));
        }
        return c;
    }
    // Creates and starts the condition (OnStart adjusts its period).
    void Start(Component* c) {
        c->sceneObject().SetActive(true);
        Step();
    }
    // Calls TargetCondition n times; returns the 1-based call at which `what` was first noted (0: never).
    int CallsUntil(TargetConditionBase* c, int n, const std::string& what) {
        int at = 0;
        for (int i = 1; i <= n; ++i) {
            // Words noted before this call are skipped. The loop goes on to n even after a hit, so
            // events of later calls still land in `calls` and a test can show that nothing fires
            // twice.
            const size_t before = calls.size();
            c->TargetCondition(nullptr);
            for (size_t k = before; k < calls.size(); ++k)
                if (calls[k] == what && at == 0) at = i;
        }
        return at;
    }
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), what));
    }
};

TEST_F(ConditionTest, PeriodIsSummedInFloatStepsAndCompletesOnTheCallAfterReachingIt) {
    struct Case {
        EEffectTriggerEnum trigger;
        float authored;
        int workCalls; // event_targetCondition before completion
    };
    // 50 steps of 0.02 s stay just below 1 s; an OnRub period of 0 becomes 0.1 s; OnTriggerEnter
    // completes at once whatever was authored.
    for (Case k :
         {Case{EEffectTriggerEnum::OnTriggerStay, 1.0f, 51},
          Case{EEffectTriggerEnum::OnTriggerStay, 2.0f, 101}, Case{EEffectTriggerEnum::OnRub, 0.0f, 6},
          Case{EEffectTriggerEnum::OnTriggerEnter, 5.0f, 0}}) {
        calls.clear();
        auto* c = MakeCondition<TargetCondition_FinishAfterPeriodOfTime>(k.trigger);
        c->periodOfTime = k.authored;
        Start(c);
        // With a period of 1 s, calls 1 to 51 do work and call 52 completes; the remaining 248 of
        // the 300 must add neither work nor a second "done". OnTriggerEnter does no work and
        // completes on call 1.
        EXPECT_EQ(CallsUntil(c, 300, "done"), k.workCalls + 1) << k.authored;
        EXPECT_EQ(Count("work"), k.workCalls) << k.authored;
        EXPECT_EQ(Count("done"), 1) << "later calls do nothing";
        EXPECT_TRUE(c->targetDone());
        EXPECT_FALSE(c->GetComponent<Collider>()->enabled());
        c->TargetReset();
        EXPECT_TRUE(c->GetComponent<Collider>()->enabled());
        EXPECT_EQ(c->timer(), 0.0f);
        EXPECT_EQ(CallsUntil(c, 300, "done"), k.workCalls + 1) << "worked again after the reset";
    }
}

TEST_F(ConditionTest, TimerAccumulatesOverVisits) {
    auto* c = MakeCondition<TargetCondition_FinishAfterPeriodOfTime>(EEffectTriggerEnum::OnTriggerStay);
    c->periodOfTime = 1.0f;
    Start(c);
    c->TargetEffects_Start();
    CallsUntil(c, 30, "done");
    c->TargetEffects_Stop();
    c->TargetEffects_Start();
    // 30 calls of the first visit plus 22 of the second give 52, the same call that completes an
    // unbroken stay of 1 s, so stopping must not clear the timer.
    EXPECT_EQ(CallsUntil(c, 100, "done"), 22);
    EXPECT_EQ(LogCount("TargetEffects_Start"), 2);
    EXPECT_EQ(LogCount("TargetEffects_Stop"), 1);
}

TEST_F(ConditionTest, RightAmountOfTimeWindows) {
    struct Case {
        int steps; // fixed steps of one visit
        ETargetDoneGood state;
        std::vector<std::string> onExit;
    };
    // minTime 1, maxTime 3: leaving at 0.6 s, 2 s and 4 s.
    const Case cases[] = {
        {30, ETargetDoneGood::UnderDone, {"exit"}},
        {100, ETargetDoneGood::DoneGood, {"exit", "done"}},
        {200, ETargetDoneGood::OverDone, {"exit", "fail"}},
    };
    for (const Case& k : cases) {
        calls.clear();
        auto* c = MakeCondition<TargetCondition_RightAmountOfTime>(EEffectTriggerEnum::OnTriggerStay);
        c->minTime = 1.0f;
        c->maxTime = 3.0f;
        Start(c);
        c->TargetEffects_Start();
        // Call 51 is the first to pass 1 s, with the sum 1.0199996 logged below, so the visit of
        // 30 steps does not get there and 0 is expected.
        EXPECT_EQ(CallsUntil(c, k.steps, "good"), k.steps > 50 ? 51 : 0) << k.steps;
        EXPECT_EQ(c->tgd(), k.state) << k.steps;
        // Drops what the visit itself noted, so the comparison covers just the events raised by
        // leaving, in their order.
        calls.clear();
        c->TargetEffects_Stop();
        EXPECT_EQ(calls, k.onExit) << k.steps;
        EXPECT_EQ(c->tgd(), ETargetDoneGood::UnderDone);
        if (k.state == ETargetDoneGood::OverDone) {
            EXPECT_EQ(c->timer(), 0.0f) << "a failed stay clears the timer";
        }
        if (k.state == ETargetDoneGood::UnderDone) {
            EXPECT_GT(c->timer(), 0.5f) << "a short visit keeps its time";
        }
        EXPECT_TRUE(c->GetComponent<Collider>()->enabled()) << "this condition never disables its collider";
    }
    // The cases of 100 and 200 steps pass minTime, the one of 200 alone passes maxTime.
    EXPECT_EQ(LogCount("GoodDoned1.0199996"), 2);
    EXPECT_EQ(LogCount("OverDoned3.0199978"), 1);
}

TEST_F(ConditionTest, OverDoneAtCall151AndAShortVisitCountsTowardTheNext) {
    auto* c = MakeCondition<TargetCondition_RightAmountOfTime>(EEffectTriggerEnum::OnTriggerStay);
    c->minTime = 1.0f;
    c->maxTime = 3.0f;
    Start(c);
    EXPECT_EQ(CallsUntil(c, 200, "over"), 151);
    EXPECT_EQ(Count("over"), 1) << "once per visit, while the timer keeps counting";
    // Leaving after the overlong stay clears the timer, so the 30 calls of the next visit and 21
    // of the one after add up to the 51 that reach "good".
    c->TargetEffects_Stop();
    calls.clear();
    // 0.6 s, then about 0.4 s more in a second visit, and leaving completes the target.
    CallsUntil(c, 30, "good");
    c->TargetEffects_Stop();
    EXPECT_EQ(CallsUntil(c, 30, "good"), 21);
    calls.clear();
    c->TargetEffects_Stop();
    EXPECT_THAT(calls, ElementsAre("exit", "done"));
}

TEST_F(ConditionTest, RightAmountOfTimeRefusesOnTriggerEnter) {
    auto* c = MakeCondition<TargetCondition_RightAmountOfTime>(EEffectTriggerEnum::OnTriggerEnter);
    Start(c);
    // The trigger kind is refused with a log line; the component stays on its object.
    EXPECT_TRUE(LogContains("effectTriggerEnum should be set OnTriggerStay or OnRub for this effect"));
    EXPECT_NE(c->sceneObject().GetComponent<TargetCondition_RightAmountOfTime>(), nullptr);
}

} // namespace
