/*
 * Checks coroutine sequences and delayed calls by name on components driven by the engine's frame
 * loop. A test starts a sequence or an Invoke, advances the engine with Step, then compares a log
 * or counter with what should have run by then. Stepper's log entries carry the frame number, so
 * an expected list fixes both the order and the frame of each step.
 */
#include "Harness.h"

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"

#include <gmock/gmock.h>

using namespace platform;
using testing::ElementsAre;

namespace {

// Records, for each step of its sequences, the frame and the phase it ran in.
class Stepper : public Component {
public:
    std::vector<std::string> log;
    // Nothing resets this between frames, so it names the last hook that ran. "fixed" seen by a
    // sequence means that it resumed after OnFixedStep but before OnFrame.
    std::string phase = "outside";
    void OnFixedStep() override { phase = "fixed"; }
    void OnFrame() override { phase = "frame"; }
    void OnLateFrame() override { phase = "late"; }
    // In frame 1, Mark("next") adds "next@1".
    void Mark(const std::string& what) {
        log.push_back(what + "@" + std::to_string(Engine::Get().frameCount()));
    }

    Sequence Waits() {
        Mark("start");
        co_await WaitForNextFrame();
        Mark("next");
        // A wait of zero seconds still gives up the rest of the frame: "next" is logged in frame 1
        // and "zero" in frame 2.
        co_await WaitForSeconds(0.0f);
        Mark("zero");
        co_await WaitForSeconds(0.05f);
        Mark("seconds");
        co_await WaitForEndOfFrame();
        Mark("end:" + phase);
        co_await WaitForFixedStep();
        Mark("fixed:" + phase);
    }
    Sequence Inner(int n) {
        Mark("inner" + std::to_string(n));
        co_await WaitForNextFrame();
        Mark("inner-done" + std::to_string(n));
    }
    Sequence Outer() {
        Mark("outer");
        co_await Inner(1);
        Mark("between");
        // Immediate ends without waiting, so the outer sequence goes on in the same frame.
        co_await Immediate();
        Mark("outer-done");
    }
    Sequence Immediate() {
        Mark("immediate");
        co_return;
    }
    // The name is taken by value because the coroutine outlives the call that made it; a reference
    // to the caller's temporary string would dangle after the first wait.
    Sequence Forever(std::string name) {
        for (;;) {
            Mark(name);
            co_await WaitForNextFrame();
        }
    }
    void Tick() { Mark("tick"); }
};

class SequenceTest : public testing_support::EngineTest {
protected:
    Stepper* Make() { return SceneObject::Create("S")->AddComponent<Stepper>(); }
};

// Invoke finds its target by name, so Tick has to be registered for the delayed call tests.
REGISTER_TYPE(Stepper) {
    type.Base<Component>().Method("Tick", &Stepper::Tick);
}

TEST_F(SequenceTest, FirstStepRunsAtOnceAndEachWaitResumesInItsPhase) {
    Stepper* s = Make();
    s->StartSequence("Waits", s->Waits());
    // No Step has run yet, so the first mark was made while the sequence was being started.
    EXPECT_THAT(s->log, ElementsAre("start@0"));
    Step(6);
    // 0.05 s from frame 2 (t = 0.0333) is reached at frame 5 (t = 0.0833 > 0.0833 - eps).
    EXPECT_THAT(s->log,
                ElementsAre("start@0", "next@1", "zero@2", "seconds@5", "end:late@5", "fixed:fixed@6"));
}

TEST_F(SequenceTest, NestedSequencesRunInlineAndResumeTheOuterOne) {
    Stepper* s = Make();
    s->StartSequence("Outer", s->Outer());
    EXPECT_THAT(s->log, ElementsAre("outer@0", "inner1@0"));
    Step();
    EXPECT_THAT(s->log, ElementsAre("outer@0", "inner1@0", "inner-done1@1", "between@1", "immediate@1",
                                    "outer-done@1"));
    EXPECT_FALSE(s->IsRunning("Outer"));
}

TEST_F(SequenceTest, StopByNameByHandleAndAll) {
    Stepper* s = Make();
    s->StartSequence("A", s->Forever("a"));
    SequenceHandle b = s->StartSequence("B", s->Forever("b"));
    s->StartSequence("C", s->Forever("c"));
    s->StopSequence("A");
    s->StopSequence(b);
    // Drops the marks that all three made in frame 0, leaving only what runs after the stops.
    s->log.clear();
    Step();
    EXPECT_THAT(s->log, ElementsAre("c@1"));
    s->StopAllSequences();
    Step();
    EXPECT_THAT(s->log, ElementsAre("c@1"));
}

TEST_F(SequenceTest, DeactivationAndDestructionDropSequencesUnrun) {
    Stepper* s = Make();
    s->StartSequence("Outer", s->Outer());
    s->sceneObject().SetActive(false);
    // Activating the object again must not revive the sequence: neither the inner part nor the
    // outer one waiting on it goes on.
    s->sceneObject().SetActive(true);
    Step(3);
    EXPECT_THAT(s->log, ElementsAre("outer@0", "inner1@0"));
    s->StartSequence("F", s->Forever("f"));
    // The component goes with its object, so s must not be used after this line.
    SceneObject::DestroyImmediate(&s->sceneObject());
    Step(2); // nothing left to resume; ASan checks no frame was touched
}

TEST_F(SequenceTest, ASequenceMayDeactivateItsOwnObject) {
    struct SelfStopper : Component {
        int after = 0;
        Sequence Run() {
            co_await WaitForNextFrame();
            sceneObject().SetActive(false);
            ++after; // the rest of this step still runs
            co_await WaitForNextFrame();
            ++after;
        }
    };
    auto* c = SceneObject::Create("X")->AddComponent<SelfStopper>();
    c->StartSequence("Run", c->Run());
    // Three steps would be enough for the second increment if the sequence had survived, so a
    // count of 1 shows that it was dropped.
    Step(3);
    EXPECT_EQ(c->after, 1);
    EXPECT_FALSE(c->IsRunning("Run"));
}

TEST_F(SequenceTest, WaitUntilChecksEachFrame) {
    struct Waiter : Component {
        bool flag = false;
        int done = 0;
        Sequence Run() {
            co_await WaitUntil([this] { return flag; });
            ++done;
        }
    };
    auto* w = SceneObject::Create("W")->AddComponent<Waiter>();
    w->StartSequence("Run", w->Run());
    Step(3);
    EXPECT_EQ(w->done, 0);
    w->flag = true;
    Step();
    EXPECT_EQ(w->done, 1);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
    Stepper* s = Make();
    s->sceneObject().SetActive(false);
    EXPECT_FALSE(s->StartSequence("F", s->Forever("f")).Valid());
    EXPECT_TRUE(LogContains("couldn't be started"));
    // An empty log shows that the body did not run even up to its first wait.
    EXPECT_TRUE(s->log.empty());
}

TEST_F(SequenceTest, DelayedCallsByName) {
    Stepper* s = Make();
    // At 60 frames a second 0.05 s is three frames, so nothing is logged after two steps and the
    // call comes in frame 3.
    s->Invoke("Tick", 0.05f);
    EXPECT_TRUE(s->IsInvoking("Tick"));
    Step(2);
    EXPECT_TRUE(s->log.empty());
    Step(2);
    EXPECT_THAT(s->log, ElementsAre("tick@3"));
    EXPECT_FALSE(s->IsInvoking("Tick"));

    s->log.clear();
    // Called after frame 4 has run, so the call due at 4/60 is made in frame 5. Later due times
    // count from 4/60 and not from the late call, which gives frames 6 and 8.
    s->InvokeRepeating("Tick", 0.0f, 2.0f / 60.0f);
    Step(5);
    EXPECT_THAT(s->log, ElementsAre("tick@5", "tick@6", "tick@8")); // due at 4/60, then every 2/60
    s->CancelInvoke("Tick");
    Step(4);
    EXPECT_EQ(s->log.size(), 3u);

    s->Invoke("NoSuchMethod", 0.0f);
    // The check follows without a Step, so an unknown name is reported when Invoke is called, not
    // when the delay ends.
    EXPECT_TRUE(LogContains("Trying to Invoke method: Stepper.NoSuchMethod couldn't be called."));
}

TEST_F(SequenceTest, DisablingOrDeactivatingCancelsDelayedCalls) {
    Stepper* s = Make();
    s->InvokeRepeating("Tick", 0.0f, 0.0f);
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsInvoking());
    // Enabling again must not bring back the repeating call; the empty log at the end covers this
    // and the call dropped by deactivation.
    s->SetEnabled(true);
    s->Invoke("Tick", 0.01f);
    s->sceneObject().SetActive(false);
    s->sceneObject().SetActive(true);
    Step(3);
    EXPECT_TRUE(s->log.empty());
}

} // namespace
