/*
 * Loads a real stage and checks that its transition curtain starts out covering the view and is
 * switched off within a second. The fixture installs the audio, event and animation systems first,
 * so the stage's components have them when it loads.
 */
#include "Harness.h"

#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/EventSystem.h"

using namespace platform;

namespace {

class TransitionTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioSystem::Install(true);
        Engine::Get().AddSystem(std::make_unique<EventSystem>());
        Engine::Get().AddSystem(std::make_unique<AnimationSystem>());
    }
};

TEST_F(TransitionTest, TheCurtainOpensOntoEveryStageAndGetsOutOfTheWay) {
    ASSERT_TRUE(Stages::Load("ChooseBaby"));
    Step(2); // the stage goes live at the end of the first frame, and animates from the next
    // The lookup passes true so that inactive objects count too, and the pointer is kept because
    // the curtain is asked again after it has gone off.
    SceneObject* curtain =
        SceneObject::FindPath("Canvas/TransitionScreenHolder/AnimationHolder/Curtain", true);
    ASSERT_NE(curtain, nullptr);
    auto* anim = SceneObject::FindPath("Canvas/TransitionScreenHolder/AnimationHolder")
                     ->GetComponent<AnimationController>();
    EXPECT_EQ(anim->GetCurrentState(0).name, "TransitionHide");
    EXPECT_TRUE(curtain->activeSelf())
        << anim->GetCurrentState(0).normalizedTime << " " << anim->isActiveAndEnabled();
    // The hide animation needs time to run: the curtain is still on at its start and off 0.8
    // seconds later.
    StepSeconds(0.8f);
    EXPECT_FALSE(curtain->activeSelf())
        << "state " << anim->GetCurrentState(0).name << " at " << anim->GetCurrentState(0).normalizedTime;
}

} // namespace
