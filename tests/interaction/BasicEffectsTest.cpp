/*
 * Drives the ready-made effects through their public calls, then steps frames or fixed time and
 * reads the result from the components they act on: images, colliders, draggable items, animators
 * and groups of items. Many effects finish over later steps, so how far a test steps is part of
 * what it checks. Wrong use, such as an index past the end or an absent controller, is expected to
 * leave a log line and change nothing.
 */
#include "InteractionTest.h"

#include "interaction/BasicEffects_AnimatorStateManager.h"
#include "interaction/BasicEffects_ItemGroupManager.h"
#include "interaction/BasicEffects_Other.h"
#include "interaction/ItemDrag.h"
#include "interaction/TargetCondition_FinishAfterPeriodOfTime.h"
#include "platform/Resources.h"
#include "platform/animation/AnimationController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"

#include <gmock/gmock.h>

using namespace platform;
using namespace game;

namespace {

class BasicEffectsTest : public testing_support::InteractionTest {
protected:
    // Builds the group while its object is inactive, so the items and the listener are in place
    // before the component wakes. Only item 0 starts active, which is the state the one-by-one
    // effects begin from. The caller's vector receives raw pointers in the same order as the
    // group's own list.
    BasicEffects_ItemGroupManager* MakeGroup(int n, std::vector<SceneObject*>& items) {
        SceneObject* o = MakeInactive("Group");
        auto* group = o->AddComponent<BasicEffects_ItemGroupManager>();
        for (int i = 0; i < n; ++i) {
            items.push_back(SceneObject::Create("Item" + std::to_string(i)));
            items.back()->SetActive(i == 0);
            group->items.emplace_back(items.back());
        }
        // Counts how often the group reports its end, so a test can tell once from twice and early
        // from late.
        group->finishedGroupOfItems.AddListener(group, "finished", [this] { ++finished; });
        o->SetActive(true);
        return group;
    }
    int finished = 0;
};

TEST_F(BasicEffectsTest, SoftDisappearTurnsWhiteFadesAndHides) {
    SceneObject* o = SceneObject::Create("Bubble");
    auto* image = o->AddComponent<Image>();
    image->color = {1, 0, 0, 1};
    auto* effects = o->AddComponent<BasicEffects_Other>();
    Step();
    // The colour turns white at once, before any step; only the alpha then changes over time.
    effects->Effect_SoftDisappear(0.5f);
    EXPECT_EQ(image->color, (Color{1, 1, 1, 1}));
    EXPECT_TRUE(LogContains("BubbleCSoftDissapear"));
    Step(1, 0.0f); // the end of this frame: the first step
    EXPECT_EQ(image->color.a, 0.5f);
    // Alpha goes 1, 0.5, 0, and the object is still active at 0. It takes one more step to switch
    // it off, and the colour is then put back to opaque white, not to the red it began with, so it
    // would show if activated again.
    FixedSteps(1);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_TRUE(o->activeSelf());
    FixedSteps(1);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(image->color, (Color{1, 1, 1, 1}));
}

TEST_F(BasicEffectsTest, FillAndOneStepFades) {
    SceneObject* o = SceneObject::Create("Meter");
    auto* image = o->AddComponent<Image>();
    image->fillAmount = 0.0f;
    image->color.a = 0.5f;
    auto* effects = o->AddComponent<BasicEffects_Other>();
    Step();
    // These two act at once and add to the present alpha: 0.5 + 0.25 = 0.75, then 0.75 - 0.5 =
    // 0.25. The values are exact in binary, so comparing for equality is sound.
    effects->Effect_FadeInByAmmount(0.25f);
    EXPECT_EQ(image->color.a, 0.75f);
    effects->Effect_FadeOutByAmmount(0.5f);
    EXPECT_EQ(image->color.a, 0.25f);
    // The fill runs over fixed steps instead; six are enough to take it from 0 to exactly 1.
    effects->Effect_FillImage(0.25f);
    FixedSteps(6);
    EXPECT_EQ(image->fillAmount, 1.0f);
}

TEST_F(BasicEffectsTest, ActivateOneByOneForwardReplacingTheCurrentItem) {
    std::vector<SceneObject*> items;
    auto* group = MakeGroup(3, items);
    // Passing true destroys the item being replaced, so a raw pointer to it would dangle. A Ref
    // turns false when its object is gone and can still be asked.
    std::vector<Ref<SceneObject>> refs(items.begin(), items.end());
    group->Effect_ActivateOneByOneForward(true);
    Step();
    EXPECT_FALSE(refs[0]);
    EXPECT_TRUE(refs[1]->activeSelf());
    EXPECT_TRUE(LogContains("Counter: 1 List count: 3"));
    group->Effect_ActivateOneByOneForward(true);
    Step();
    EXPECT_FALSE(refs[1]);
    EXPECT_TRUE(refs[2]->activeSelf());
    EXPECT_EQ(finished, 0);
    // On the last item there is no next one to activate: the item is still destroyed, and this is
    // the call that raises the finished event.
    group->Effect_ActivateOneByOneForward(true);
    Step();
    EXPECT_FALSE(refs[2]);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(LogContains("Group of items finished"));
}

TEST_F(BasicEffectsTest, DeactivateOneByOneForwardAndSteppingPastTheEnd) {
    std::vector<SceneObject*> items;
    auto* group = MakeGroup(3, items);
    // MakeGroup leaves only the first item on, so the others are switched on here to give each
    // call something to switch off.
    for (SceneObject* o : items)
        o->SetActive(true);
    // The check at the top of the loop shows that the first two calls do not raise the event; the
    // third does.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(finished, 0);
        group->Effect_DeactivateOneByOneForward(false);
    }
    EXPECT_EQ(finished, 1);
    for (SceneObject* o : items)
        EXPECT_FALSE(o->activeSelf());
    EXPECT_FALSE(LogContains("Group of items finished"));
    group->Effect_DeactivateOneByOneForward(false); // not reset: reported, nothing touched
    EXPECT_TRUE(LogContains("items has no entry 3"));
    // The highest counter value is the last valid index, 2 for three items, not the count.
    group->SetCounterToMax();
    EXPECT_EQ(group->counterValue(), 2);
    group->SetCounterToZero();
    EXPECT_EQ(group->counterValue(), 0);
}

TEST_F(BasicEffectsTest, EnablingADraggableItemResetsItAndItsTargets) {
    SceneObject* target = SceneObject::Create("Target");
    target->AddComponent<BoxCollider>()->isTrigger = true;
    auto* condition = target->AddComponent<TargetCondition_FinishAfterPeriodOfTime>();
    condition->effectTriggerEnum = EEffectTriggerEnum::OnTriggerEnter;
    SceneObject* o = MakeInactive("Sponge");
    o->AddComponent<BoxCollider>();
    o->AddComponent<RigidBody>();
    auto* item = o->AddComponent<ItemDrag>();
    item->targets.emplace_back(target->GetComponent<BoxCollider>());
    auto* effects = o->AddComponent<BasicEffects_Other>();
    o->SetActive(true);
    Step(2);
    // Finishing the condition switches off the target's collider, which gives the later reset a
    // visible effect to prove.
    condition->TargetCondition(nullptr); // done: its collider goes off
    ASSERT_FALSE(target->GetComponent<Collider>()->enabled());
    // Disabling reaches only the item, its collider and its body. The reset of item and targets
    // belongs to enabling, so a finished target must stay finished here.
    effects->Effect_EnableDragableItem(false);
    EXPECT_FALSE(item->isDraggable);
    EXPECT_FALSE(o->GetComponent<Collider>()->enabled());
    EXPECT_FALSE(o->GetComponent<RigidBody>()->simulated);
    EXPECT_FALSE(target->GetComponent<Collider>()->enabled()) << "targets untouched";
    EXPECT_FALSE(LogContains("ItemReset"));
    effects->Effect_EnableDragableItem(true);
    EXPECT_TRUE(item->isDraggable);
    EXPECT_TRUE(o->GetComponent<RigidBody>()->simulated);
    EXPECT_TRUE(LogContains("ItemReset Sponge "));
    EXPECT_TRUE(target->GetComponent<Collider>()->enabled());
    // Finishes the target again, since the enabling above has just reset it; otherwise resetting
    // target 0 alone would show nothing.
    condition->TargetCondition(nullptr);
    effects->Effect_EnableSpecifficTarget(0);
    EXPECT_TRUE(target->GetComponent<Collider>()->enabled());
    // The item has one target, so index 4 is out of range and must be reported rather than read.
    effects->Effect_EnableSpecifficTarget(4);
    EXPECT_TRUE(LogContains("targets[4] has no TargetCondition to reset"));
}

TEST_F(BasicEffectsTest, NotDraggableForAWhileAndHiddenForAWhile) {
    SceneObject* o = SceneObject::Create("Toy");
    auto* image = o->AddComponent<Image>();
    auto* collider = o->AddComponent<BoxCollider>();
    auto* item = o->AddComponent<ItemDrag>();
    auto* effects = o->AddComponent<BasicEffects_Other>();
    Step();
    // Two timers run on one object at once. After one second the image and its collider return
    // together while dragging stays off until the second one has passed, so neither timer may end
    // the other.
    effects->Effect_NotDragableForPeriodOfTime(2.0f);
    effects->Effect_HideImageForPeriodOfTime(1.0f);
    EXPECT_FALSE(item->isDraggable);
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(collider->enabled());
    StepSeconds(1.0f);
    EXPECT_TRUE(image->enabled());
    EXPECT_TRUE(collider->enabled());
    EXPECT_FALSE(item->isDraggable);
    StepSeconds(1.0f);
    EXPECT_TRUE(item->isDraggable);
}

TEST_F(BasicEffectsTest, AnimatorCountersAndAMissingController) {
    SceneObject* o = MakeInactive("Counter");
    auto* animator = o->AddComponent<AnimationController>();
    // The controller is set before the object is activated, so that the manager finds it on
    // waking.
    animator->controller = Resources::Load<AnimationControllerAsset>("LabPulse");
    o->AddComponent<BasicEffects_AnimatorStateManager>();
    auto* other = o->AddComponent<BasicEffects_Other>();
    o->SetActive(true);
    Step();
    auto* manager = o->GetComponent<BasicEffects_AnimatorStateManager>();
    manager->Effect_IncreaseStateCounter();
    manager->Effect_IncreaseStateCounter();
    manager->Effect_DecreaseStateCounter();
    EXPECT_EQ(animator->GetInteger("Counter"), 1);
    // The animator holds 1 by now, from two steps up and one down. Getting 2 shows that this
    // component counts on from the animator's value, not from a count of its own that would begin
    // at 0.
    other->IncreaseAnimatorCounter();
    EXPECT_EQ(animator->GetInteger("Counter"), 2);
    EXPECT_EQ(other->tempAnimCounterValue(), 2);
    other->Effect_PlayAnimation("Pulse");
    EXPECT_EQ(animator->GetCurrentState(0).name, "Pulse");
    // Stopping disables the whole animation component, not just the current state.
    other->Effect_StopAnimation();
    EXPECT_FALSE(animator->enabled());

    SceneObject* bare = SceneObject::Create("Bare");
    auto* lonely = bare->AddComponent<BasicEffects_AnimatorStateManager>();
    Step();
    EXPECT_TRUE(LogContains("BasicEffects_AnimatorStateManager on Bare: no animation controller is set in "
                            "anim or present on the object"));
    // The absence is reported once on start, and the call itself must also report and return
    // without touching an animator.
    lonely->Effect_IncreaseStateCounter();
    EXPECT_TRUE(LogContains("no animation controller, the counter is not changed"));
}

} // namespace
