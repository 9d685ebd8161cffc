#include "ShellTest.h"

#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/ui/ScrollView.h"
#include "shell/ScrollNavButtons.h"

using namespace platform;
using game::ScrollNavButtons;

namespace {

class ScrollNavButtonsTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Engine::Get().AddSystem(std::make_unique<AnimationSystem>());
        ASSERT_TRUE(Stages::Load("ShellScroll"));
        Step();
        nav = SceneObject::Find("Nav")->GetComponent<ScrollNavButtons>();
        list = SceneObject::Find("List")->GetComponent<ScrollView>();
        // Starting from the middle leaves room to move either way without running into an end of
        // the list.
        list->SetVerticalNormalizedPosition(0.5f);
        ASSERT_NEAR(list->verticalNormalizedPosition(), 0.5f, 1e-4f);
    }
    ScrollNavButtons* nav = nullptr;
    ScrollView* list = nullptr;
};

TEST_F(ScrollNavButtonsTest, ScrollUpTwiceKeepsOneRepeatedCall) {
    nav->ScrollUp();
    nav->ScrollUp();
    // A second repeated call would log 24 lines over these 12 frames and move the list twice as
    // far.
    Step(12);
    EXPECT_EQ(LogCount("ScrollUp"), 12) << "one call per frame";
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.5f + 12 * kFrame, 1e-3f);
    nav->StopScrolling();
    Step(5);
    EXPECT_EQ(LogCount("ScrollUp"), 12);
}

TEST_F(ScrollNavButtonsTest, ScrollDownMovesTheOtherWayAndStopsWhenDisabled) {
    nav->scrollSpeed = 2.0f;
    nav->ScrollDown();
    Step(6);
    EXPECT_EQ(LogCount("ScrollDown"), 6);
    // Speed 2 doubles the distance: 6 frames here cover as much as 12 frames at speed 1, towards
    // smaller values.
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.5f - 6 * kFrame * 2.0f, 1e-3f);
    nav->SetEnabled(false);
    // Enabling the component again must not bring the scroll back, so the count stays at 6.
    nav->SetEnabled(true);
    Step(3);
    EXPECT_EQ(LogCount("ScrollDown"), 6);
}

TEST_F(ScrollNavButtonsTest, ToggleInOutTwiceReturnsIsOpen) {
    auto* animator = SceneObject::Find("Panel")->GetComponent<AnimationController>();
    const bool first = animator->GetBool("IsOpen");
    nav->ToggleInOut();
    EXPECT_NE(animator->GetBool("IsOpen"), first);
    nav->ToggleInOut();
    EXPECT_EQ(animator->GetBool("IsOpen"), first);
}

class StartFromRandomFrameTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Engine::Get().AddSystem(std::make_unique<AnimationSystem>());
    }
    static AnimationController* MakeAnimated(const std::string& name) {
        SceneObject* o = SceneObject::Create(name);
        // The object stays inactive until its controller asset is set, so the component first
        // becomes active with the asset in place.
        o->SetActive(false);
        auto* a = o->AddComponent<AnimationController>();
        a->controller = Resources::Load<AnimationControllerAsset>("ShellRandomLoop");
        o->SetActive(true);
        return a;
    }
    static float Normalized(AnimationController* a) { return a->GetCurrentState().normalizedTime; }
};

TEST_F(StartFromRandomFrameTest, EachObjectStartsOnceAtItsOwnRandomPointWithoutMovingTheGamesDraws) {
    Random::Seed(11);
    const float game = Random::Range(0.0f, 2.0f);
    // The starts come from a stream of their own, in thousandths of the state's length.
    Random::Seed(11);
    platform::RandomStream starts("StartFromRandomFrame");
    const float first = 2.0f * static_cast<float>(starts.Range(0, 1001)) / 1000;
    const float second = 2.0f * static_cast<float>(starts.Range(0, 1001)) / 1000;
    Random::Seed(11);
    AnimationController* a = MakeAnimated("A");
    AnimationController* b = MakeAnimated("B");
    ASSERT_NE(a->controller, nullptr);
    Step();
    // Drawn over the clip's 2 seconds and used as the normalised start.
    EXPECT_FLOAT_EQ(Normalized(a), first);
    EXPECT_FLOAT_EQ(Normalized(b), second);
    EXPECT_NE(first, second);
    // What the game draws next is what it would have drawn without the two objects.
    EXPECT_EQ(Random::Range(0.0f, 2.0f), game);

    // Entering the state again plays it from its start.
    a->Play("Rest");
    Step();
    a->Play("Sway");
    Step();
    EXPECT_FLOAT_EQ(Normalized(a), 0.0f);
    EXPECT_TRUE(a->GetCurrentState().IsName("Sway"));
}

TEST_F(StartFromRandomFrameTest, StartLiesWithinTheStateLength) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Random::Seed(seed);
        AnimationController* a = MakeAnimated("Obj" + std::to_string(seed));
        Step();
        SCOPED_TRACE(seed);
        // The draw is not scaled down to 0..1, so a start of 1.5 is as valid as 0.5.
        EXPECT_GE(Normalized(a), 0.0f);
        EXPECT_LE(Normalized(a), 2.0f);
    }
}

} // namespace
