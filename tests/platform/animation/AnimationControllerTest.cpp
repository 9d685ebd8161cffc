/*
 * Plays test clips on small object trees and checks poses, events, transitions and state hooks
 * frame by frame. The fixture adds the animation system, which advances the controllers on each
 * step, and builds a mover whose receiver counts the clip events that reach it. Most tests follow
 * one pattern: play a state or set a parameter, step some frames, then compare the pose, the state
 * name or the counters. A state is entered during a step, so a change shows only after at least
 * one.
 */
#include "AnimationTestTypes.h"
#include "Harness.h"

#include "platform/SceneObject.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"

#include <memory>

namespace {

using namespace platform;
using anim_test::AnimTestEnterCounter;
using anim_test::AnimTestOtherReceiver;
using anim_test::AnimTestReceiver;

class AnimationControllerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Get().AddSystem(std::make_unique<AnimationSystem>());
        // These records are static and would otherwise carry over from the test before.
        AnimTestEnterCounter::enters.clear();
        AnimTestEnterCounter::exits = 0;
    }

    // "Mover" with "Body/Arm", a receiver and a controller on TestMover.
    AnimationController* MakeMover(const char* name = "Mover") {
        // The fixture's pointers move to the newest mover, so after a second call X() and
        // `receiver` refer to that one.
        mover = SceneObject::Create(name);
        body = SceneObject::Create("Body", mover);
        arm = SceneObject::Create("Arm", body);
        receiver = mover->AddComponent<AnimTestReceiver>();
        return Attach(mover, "TestMover");
    }

    // Adds the controller while the object is inactive, as the data loader does.
    static AnimationController* Attach(SceneObject* object, const char* asset) {
        // The asset must be set before the component starts, hence the switch to inactive; an
        // object that was inactive to begin with stays so.
        bool wasActive = object->activeSelf();
        object->SetActive(false);
        auto* c = object->AddComponent<AnimationController>();
        c->controller = Resources::Load<AnimationControllerAsset>(asset);
        object->SetActive(wasActive);
        return c;
    }

    float X() const { return mover->transform().localPosition().x; }
    std::string State(AnimationController* c, int layer = 0) const {
        return std::string(c->GetCurrentState(layer).name);
    }

    SceneObject* mover = nullptr;
    SceneObject* body = nullptr;
    SceneObject* arm = nullptr;
    AnimTestReceiver* receiver = nullptr;
};

TEST_F(AnimationControllerTest, EndEventFiresOncePerPlayAndOncePerLoop) {
    AnimationController* c = MakeMover();
    ASSERT_NE(c->controller, nullptr);
    c->Play("Slide");
    StepSeconds(2.0f); // ends at 1 s, then the exit-time transition goes to Idle
    EXPECT_EQ(receiver->ends, 1);
    EXPECT_EQ(receiver->endArg, "Done");
    EXPECT_EQ(receiver->quarters, 1);
    EXPECT_EQ(receiver->quarterArg, 7);

    c->Play("Slide");
    StepSeconds(2.0f);
    EXPECT_EQ(receiver->ends, 2);

    c->Play("LoopSlide");
    // The first frame enters the state at time 0, so the 3.5 s below are counted from the start of
    // the clip.
    Step(1);
    StepSeconds(3.5f); // loop ends at 1, 2, 3; quarters at 0.25, 1.25, 2.25, 3.25
    // The counters run on through the whole test: two from the Slide plays, the rest from the
    // loops.
    EXPECT_EQ(receiver->ends, 2 + 3);
    EXPECT_EQ(receiver->quarters, 2 + 4);
}

TEST_F(AnimationControllerTest, PlayFromNormalizedTimeStartsThere) {
    struct Case {
        const char* state;
        float normalizedTime;
        float x;
    };
    const Case cases[] = {
        {"Slide", 0.0f, 0.0f},      {"Slide", 0.5f, 5.0f},
        {"Slide", 1.0f, 10.0f},     {"Slide", 1.7f, 10.0f}, // a non-looping clip holds its end
        {"LoopSlide", 1.25f, 2.5f},                         // a looping one wraps
    };
    // x runs from 0 to 10 over the clip, y is twice x and the arm turns 9 degrees per unit of x.
    // Played at 0.5 this gives x = 5, y = 10 and 45 degrees; 1.25 on the looping clip wraps to
    // 0.25, so x = 2.5.
    AnimationController* c = MakeMover();
    for (const Case& k : cases) {
        // Layer -1 searches the layers for the state.
        c->Play(k.state, -1, k.normalizedTime);
        Step(1); // the entry pose is shown at the time played
        EXPECT_FLOAT_EQ(X(), k.x) << k.state << " at " << k.normalizedTime;
        EXPECT_FLOAT_EQ(mover->transform().localPosition().y, 2.0f * k.x);
        EXPECT_NEAR(arm->transform().localEulerAngles().z, 9.0f * k.x, 1e-3f);
    }
}

TEST_F(AnimationControllerTest, PlayFromHalfwaySkipsEarlierEvents) {
    AnimationController* c = MakeMover();
    c->Play("Slide", 0, 0.5f);
    // Half a second finishes the clip; the rest is spent in Idle, where End must not fire again.
    StepSeconds(1.0f);
    EXPECT_EQ(receiver->quarters, 0);                          // at 0.25, before the start
    EXPECT_EQ(receiver->mood, anim_test::AnimTestMood::Happy); // exactly at the start: fires
    EXPECT_EQ(receiver->ends, 1);
}

TEST_F(AnimationControllerTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
    AnimationController* c = MakeMover();
    Step(1);
    ASSERT_EQ(State(c), "Idle");
    c->SetTrigger("Go");
    Step(1);
    EXPECT_EQ(State(c), "Bounce");
    // GetBool on a trigger tells whether it is still waiting to be used.
    EXPECT_FALSE(c->GetBool("Go"));
    StepSeconds(0.6f); // Bounce is 0.5 s, then back to Idle by exit time
    EXPECT_EQ(State(c), "Idle");
    // A trigger that had not been consumed would start Bounce again during this second.
    StepSeconds(1.0f);
    EXPECT_EQ(State(c), "Idle");
    EXPECT_EQ(receiver->bounced, 1);

    // A trigger no transition of the current state uses waits until one does.
    c->Play("Slide");
    c->SetTrigger("Go");
    StepSeconds(0.5f);
    EXPECT_EQ(State(c), "Slide");
    EXPECT_TRUE(c->GetBool("Go"));
    // 1.1 s in all: Slide ends at 1 s and goes to Idle, whose transition then uses the waiting
    // trigger.
    StepSeconds(0.6f);
    EXPECT_EQ(State(c), "Bounce");
    EXPECT_FALSE(c->GetBool("Go"));

    c->SetTrigger("Go");
    // Withdrawn while Bounce is still playing, so the return to Idle does not lead to a third
    // bounce.
    c->ResetTrigger("Go");
    StepSeconds(1.0f);
    EXPECT_EQ(State(c), "Idle");
    EXPECT_EQ(receiver->bounced, 2);
}

TEST_F(AnimationControllerTest, EnterHookRunsOncePerEntry) {
    AnimationController* c = MakeMover();
    c->Play("Spin");
    StepSeconds(1.2f); // a looping state: loops are not entries
    ASSERT_EQ(AnimTestEnterCounter::enters.size(), 1u);
    EXPECT_EQ(AnimTestEnterCounter::enters[0].state, "Spin");
    c->Play("Spin"); // a restart is an exit and an entry
    Step(2);
    EXPECT_EQ(AnimTestEnterCounter::enters.size(), 2u);
    EXPECT_EQ(AnimTestEnterCounter::exits, 1);

    // An any-state transition whose condition keeps holding does not re-enter its own target.
    c->Play("Idle");
    // Meets the condition of the transition to Spin and keeps meeting it for the whole second, yet
    // only one entry is added.
    c->SetInteger("Counter", 10);
    StepSeconds(1.0f);
    EXPECT_EQ(State(c), "Spin");
    EXPECT_EQ(AnimTestEnterCounter::enters.size(), 3u);
}

TEST_F(AnimationControllerTest, EnterHookRestartingItsStatePlaysFromThereOnce) {
    AnimationController* c = MakeMover();
    c->Play("Wander");
    Step(1);
    EXPECT_FLOAT_EQ(X(), 5.0f); // restarted halfway by its hook, in the same frame
    // The restart made by the hook counts as part of the same entry: one record, already at 0.5,
    // not one at 0 and another at 0.5.
    ASSERT_EQ(AnimTestEnterCounter::enters.size(), 1u);
    EXPECT_FLOAT_EQ(AnimTestEnterCounter::enters[0].normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(c->GetCurrentState().normalizedTime, 0.5f);

    c->Play("Wander"); // later entries play normally
    Step(1);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(AnimTestEnterCounter::enters.size(), 2u);

    // Each controller has its own copy of the hook.
    AnimationController* other = MakeMover("Mover2");
    other->Play("Wander");
    Step(1);
    EXPECT_FLOAT_EQ(X(), 5.0f);
}

TEST_F(AnimationControllerTest, BoolDrivesOpenAndCloseAndSurvivesBeforeCreate) {
    SceneObject* menu = SceneObject::Create("Menu");
    SceneObject* panel = SceneObject::Create("Panel", menu);
    menu->SetActive(false);
    auto* c = menu->AddComponent<AnimationController>();
    c->controller = Resources::Load<AnimationControllerAsset>("TestDoor");
    c->SetBool("IsOpen", true); // before the component was ever created
    EXPECT_TRUE(c->GetBool("IsOpen"));
    // An object that has not started reports its default state; the parameter takes effect only
    // once frames run.
    EXPECT_EQ(State(c), "Close");
    menu->SetActive(true);
    // A single step starts the controller, follows the transition to Open and shows that clip's
    // first pose, still scaled to zero.
    Step(1);
    EXPECT_EQ(State(c), "Open");
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(0.0f, 0.0f, 1.0f));
    StepSeconds(0.6f);
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(1.0f));

    c->SetBool("IsOpen", false);
    Step(1);
    EXPECT_EQ(State(c), "Close");
    StepSeconds(0.6f);
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(0.0f, 0.0f, 1.0f));
    // The controller's warnings begin with its type name, so this means that there were none.
    EXPECT_FALSE(LogContains("AnimationController"));
}

TEST_F(AnimationControllerTest, ExitTimeLeavesANonLoopingClipAtItsEnd) {
    AnimationController* c = MakeMover();
    c->Play("Slide");
    StepSeconds(0.9f);
    EXPECT_EQ(State(c), "Slide");
    // Time is normalized to the clip's length, which is 1 s here, so 0.9 s reads as 0.9.
    EXPECT_NEAR(c->GetCurrentState().normalizedTime, 0.9f, 0.02f);
    EXPECT_FLOAT_EQ(c->GetCurrentState().length, 1.0f);
    // Brings the total to 1.05 s, just past the end.
    StepSeconds(0.15f);
    EXPECT_EQ(State(c), "Idle");
    // The end pose is written exactly, even if no frame falls on 1 s.
    EXPECT_FLOAT_EQ(X(), 10.0f); // the last pose stays where Idle animates nothing
}

TEST_F(AnimationControllerTest, DisabledControllerStandsStill) {
    AnimationController* c = MakeMover();
    c->Play("LoopSlide");
    // Past the event at 0.25 s, so there is already a count that must not change.
    StepSeconds(0.3f);
    c->SetEnabled(false);
    float x = X();
    float t = c->GetCurrentState().normalizedTime;
    int quarters = receiver->quarters;
    StepSeconds(2.0f);
    EXPECT_EQ(X(), x);
    EXPECT_EQ(c->GetCurrentState().normalizedTime, t);
    EXPECT_EQ(receiver->quarters, quarters);
    // Two seconds of playing would have passed two loop ends.
    EXPECT_EQ(receiver->ends, 0);

    c->SetEnabled(true);
    Step(3);
    EXPECT_GT(X(), x); // carries on from where it stood

    // Speed 0 also stops the motion, but the controller stays in the system's live list;
    // deactivating its object takes it out.
    c->speed = 0.0f;
    x = X();
    StepSeconds(1.0f);
    EXPECT_EQ(X(), x);
    EXPECT_EQ(Engine::Get().GetSystem<AnimationSystem>()->liveCount(), 1u);
    mover->SetActive(false);
    EXPECT_EQ(Engine::Get().GetSystem<AnimationSystem>()->liveCount(), 0u);
}

TEST_F(AnimationControllerTest, EventsCallEveryComponentThatHasTheMethod) {
    AnimationController* c = MakeMover();
    // Has End but not the other methods. That must not cause a warning, as other components on the
    // object do have them.
    auto* other = mover->AddComponent<AnimTestOtherReceiver>();
    auto* second = mover->AddComponent<AnimTestReceiver>();
    c->Play("Slide");
    StepSeconds(1.1f);
    EXPECT_EQ(receiver->ends, 1);
    EXPECT_EQ(second->ends, 1);
    EXPECT_EQ(other->ends, 1);
    EXPECT_EQ(second->mood, anim_test::AnimTestMood::Happy); // an enumeration argument by member name
    EXPECT_FALSE(LogContains("no receiver"));
}

TEST_F(AnimationControllerTest, ActiveTrackOnAnotherLayer) {
    AnimationController* c = MakeMover();
    EXPECT_TRUE(c->HasState(1, "Blink"));
    EXPECT_FALSE(c->HasState(0, "Blink"));
    EXPECT_EQ(c->GetLayerIndex("Extra"), 1);
    c->Play("Blink"); // found on layer 1
    Step(1);
    EXPECT_EQ(State(c, 1), "Blink");
    // Layers play independently: starting Blink leaves layer 0 in its own state.
    EXPECT_EQ(State(c, 0), "Idle");
    StepSeconds(0.4f);
    EXPECT_TRUE(body->activeSelf());
    // Now 0.6 s in; the track switched the body off somewhere after 0.4 s.
    StepSeconds(0.2f);
    EXPECT_FALSE(body->activeSelf()); // stepped, not interpolated
    // Starting again also restores what the end of the clip had switched off.
    c->Play("Blink", 1);
    Step(1);
    EXPECT_TRUE(body->activeSelf());
}

TEST_F(AnimationControllerTest, TrackFindsAReplacedTargetAgain) {
    AnimationController* c = MakeMover();
    c->Play("Slide", -1, 0.5f);
    Step(1);
    EXPECT_NEAR(arm->transform().localEulerAngles().z, 45.0f, 1e-3f);
    // `arm` dangles from here on. The new object has the same path, and the next step must find it
    // by that path and turn it a little beyond the 45 degrees reached so far.
    SceneObject::DestroyImmediate(arm);
    SceneObject* newArm = SceneObject::Create("Arm", body);
    Step(1);
    EXPECT_GT(newArm->transform().localEulerAngles().z, 45.0f);

    // Takes the new arm with it, so the path leads nowhere. The warning comes once, not on every
    // frame of the 0.2 s.
    SceneObject::DestroyImmediate(body);
    StepSeconds(0.2f);
    EXPECT_EQ(LogCount("clip \"Slide\" animates \"Body/Arm\", which does not exist"), 1);
}

TEST_F(AnimationControllerTest, UnknownNamesWarnAndChangeNothing) {
    AnimationController* c = MakeMover();
    Step(1);
    c->Play("Fly");
    c->SetBool("Nope", true);
    // Counter is an int. A setter of the wrong type is refused, so it keeps its default of 3.
    c->SetBool("Counter", true);
    EXPECT_EQ(c->GetInteger("Counter"), 3);
    EXPECT_FLOAT_EQ(c->GetFloat("Pace"), 0.5f);
    Step(1);
    EXPECT_EQ(State(c), "Idle");
    EXPECT_TRUE(LogContains("AnimationController on \"Mover\": no state \"Fly\" in any layer"));
    EXPECT_TRUE(LogContains("AnimationController on \"Mover\": no parameter \"Nope\""));
    EXPECT_TRUE(LogContains("parameter \"Counter\" is an int, not a bool"));
}

} // namespace
