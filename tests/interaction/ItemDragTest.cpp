#include "LabTest.h"
#include "platform/ui/Device.h"

#include "interaction/TargetCondition_FinishAfterPeriodOfTime.h"
#include "interaction/TargetCondition_RightAmountOfTime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

using namespace platform;
using namespace game;

namespace {

class ItemDragTest : public testing_support::LabTest {};

// Pointer coordinates for PickUpAndMove and MoveTo. An item and its target share x, so a drag
// between them goes straight up from y -220 to 300.
const glm::vec2 kStayItem{-480, -220}, kStayTarget{-480, 300};
const glm::vec2 kRubItem{-180, -220}, kRubTarget{-180, 300};
const glm::vec2 kTouchItem{-780, -220}, kTouchTarget{-780, 300};

TEST_F(ItemDragTest, PickUpRaisesTheItemShowsIndicatorsAndSwapsLooks) {
    ItemDrag* item = Item("StayItem");
    int begun = 0;
    item->beginDragEvent.AddListener(item, "count", [&] { ++begun; });
    // Stops short of the target at y 300, so what follows comes from the pick-up and not from a
    // touch.
    PickUpAndMove(kStayItem, {-480, 0});
    EXPECT_TRUE(LogContains("Begin drag"));
    EXPECT_EQ(begun, 1);
    // While dragged, the item is the last child of the canvas; after the glide it must be back
    // under Content at its recorded local position, compared exactly.
    EXPECT_EQ(item->sceneObject().parent(), SceneObject::FindPath("Canvas"));
    EXPECT_EQ(item->transform().GetSiblingIndex(), SceneObject::FindPath("Canvas")->childCount() - 1);
    EXPECT_TRUE(Lab("StayTarget/Indicator")->activeSelf());
    EXPECT_TRUE(Lab("StayItem/Dragged")->activeSelf());
    EXPECT_FALSE(Lab("StayItem/Idle")->activeSelf());
    EXPECT_FLOAT_EQ(item->transform().position().z, 90.0f);
    Release();
    EXPECT_FALSE(Lab("StayTarget/Indicator")->activeSelf());
    StepsUntilLog("StartSiblingIndex: 14");
    FixedSteps(40);
    EXPECT_EQ(item->sceneObject().Path(), "Canvas/Content/StayItem");
    EXPECT_EQ(item->transform().localPosition(), item->startPosition()) << "glided home exactly";
    EXPECT_TRUE(Lab("StayItem/Idle")->activeSelf());
}

TEST_F(ItemDragTest, AStayOfOneSecondIsFiftyTwoFixedStepsAndFillsTheBar) {
    ItemDrag* item = Item("StayItem");
    PickUpAndMove(kStayItem, kStayTarget);
    ASSERT_GE(StepsUntilLog("TargetEffects_Start", 5), 0);
    // The touch step is the first unit of work; 51 units stay below 1 s, the 52nd completes.
    auto* bar = LabComponent<Image>("StayItem/Bar");
    // One unit from the touch plus these 24 make 25, so the bar stands near 25 * 0.02 = 0.5 and 27
    // steps remain to the 52nd.
    FixedSteps(24);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.011f) << "25 units of 0.02 of the bar";
    EXPECT_EQ(StepsUntilLog("Target done"), 52 - 25);
    EXPECT_TRUE(LogContains("Item is done: StayItem"));
    EXPECT_TRUE(item->itemFinishedState());
    EXPECT_FALSE(item->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(Lab("StayItem/Check")->activeSelf());
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_FALSE(LabComponent<Collider>("StayTarget")->enabled())
        << "a finished timed target is switched off";
}

TEST_F(ItemDragTest, AStayTargetLeftEarlyKeepsItsTimeAndTheBarItsFill) {
    PickUpAndMove(kStayItem, kStayTarget);
    StepsUntilLog("TargetEffects_Start", 5);
    FixedSteps(19);
    MoveTo(-480, -100);
    EXPECT_GE(StepsUntilLog("TargetEffects_Stop", 5), 0);
    auto* condition = LabComponent<TargetCondition_FinishAfterPeriodOfTime>("StayTarget");
    const float kept = condition->timer();
    const float fill = LabComponent<Image>("StayItem/Bar")->fillAmount;
    EXPECT_GT(kept, 0.35f);
    FixedSteps(10);
    EXPECT_EQ(condition->timer(), kept);
    EXPECT_EQ(LabComponent<Image>("StayItem/Bar")->fillAmount, fill);
    // The first visit did 21 units: the touch step, 19 more, and the step before the pointer left.
    // Back on it: 52 units in all.
    EXPECT_FLOAT_EQ(kept, 21 * 0.02f);
    MoveTo(kStayTarget.x, kStayTarget.y);
    StepsUntilLog("TargetEffects_Start", 5);
    // The step that logged the new start already did a unit, hence the + 1: of the 52 units, 31
    // were left.
    EXPECT_EQ(StepsUntilLog("Target done") + 1, 52 - 21);
}

TEST_F(ItemDragTest, ReleasedOnAStayTargetTheBarGrowsButTheConditionWaits) {
    ItemDrag* item = Item("StayItem");
    // Keeps the released item on the target; gliding home would take it off again.
    item->backToStartPosition = false;
    PickUpAndMove(kStayItem, kStayTarget);
    StepsUntilLog("TargetEffects_Start", 5);
    Release();
    auto* condition = LabComponent<TargetCondition_FinishAfterPeriodOfTime>("StayTarget");
    auto* bar = LabComponent<Image>("StayItem/Bar");
    const float timer = condition->timer();
    const float fill = bar->fillAmount;
    FixedSteps(10);
    EXPECT_EQ(condition->timer(), timer);
    // Ten steps of 0.02 add about 0.2 to the bar, while the condition's timer stands still once
    // the drag is over.
    EXPECT_GT(bar->fillAmount, fill + 0.19f);
    EXPECT_TRUE(item->onTargetPlaceState());
}

TEST_F(ItemDragTest, GoingToTheBackgroundLetsTheItemGoAndCountsNoTimeAway) {
    // The item stays where it is let go, so that its bar could keep growing on the target.
    ItemDrag* item = Item("StayItem");
    item->backToStartPosition = false;
    PickUpAndMove(kStayItem, kStayTarget);
    StepsUntilLog("TargetEffects_Start", 5);
    FixedSteps(14);
    auto* condition = LabComponent<TargetCondition_FinishAfterPeriodOfTime>("StayTarget");
    auto* bar = LabComponent<Image>("StayItem/Bar");
    const float timer = condition->timer();
    EXPECT_FLOAT_EQ(timer, 15 * 0.02f);
    platform::Device::Pause(true);
    const float fill = bar->fillAmount;
    FixedSteps(5);
    EXPECT_TRUE(LogContains("OnEndDrag called")) << "the touch ended with the screen";
    EXPECT_FALSE(item->isDraggingState());
    EXPECT_EQ(condition->timer(), timer) << "no work in the background";
    EXPECT_EQ(bar->fillAmount, fill);
    platform::Device::Pause(false);
    // The finger is still down on the glass: it is no touch any more.
    MoveTo(kStayTarget.x + 5, kStayTarget.y);
    FixedSteps(5);
    EXPECT_FALSE(item->isDraggingState());
    EXPECT_EQ(condition->timer(), timer);
    EXPECT_GT(bar->fillAmount, fill) << "in front again, the bar of an item left on its target grows";
    Release();
}

TEST_F(ItemDragTest, RubbingCountsOnlyStepsInWhichThePointerMoved) {
    PickUpAndMove(kRubItem, kRubTarget);
    ASSERT_GE(StepsUntilLog("TargetEffects_Start", 5), 0);
    auto* condition = LabComponent<TargetCondition_FinishAfterPeriodOfTime>("RubTarget");
    struct Case {
        float pixelsPerStep;
        bool works;
    };
    // A unit needs more than 0.5 square pixels of movement since the previous fixed step.
    for (Case k : {Case{0.0f, false}, Case{0.5f, false}, Case{1.0f, true}, Case{30.0f, true}}) {
        // The moves alternate right and left, so after four of them the pointer is back at the
        // target's position and the next case begins without a jump. Half a pixel is 0.25 square
        // pixels, too little to count; one pixel gives 1 and counts.
        float x = kRubTarget.x;
        float expected = condition->timer();
        for (int i = 0; i < 4; ++i) {
            x += (i % 2 ? -1.0f : 1.0f) * k.pixelsPerStep;
            MoveTo(x, kRubTarget.y);
            // Summed the same way as the timer, one float addition per step, so that the two can
            // be compared exactly.
            if (k.works) expected += 0.02f;
            EXPECT_EQ(condition->timer(), expected) << k.pixelsPerStep << " step " << i;
        }
    }
    EXPECT_FALSE(LogContains("Target done"));
}

TEST_F(ItemDragTest, TimedTargetTooShortTooLongAndRight) {
    ItemDrag* item = Item("TimedItem");
    const glm::vec2 on{120, 300}, off{120, -60};
    PickUpAndMove({120, -220}, on);
    StepsUntilLog("TargetEffects_Start", 5);
    FixedSteps(9); // 0.2 s
    MoveTo(off.x, off.y);
    FixedSteps(2);
    EXPECT_FALSE(LogContains("Target done"));
    MoveTo(on.x, on.y);
    StepsUntilLog("TargetEffects_Start", 5);
    EXPECT_GE(StepsUntilLog("OverDoned"), 0);
    MoveTo(off.x, off.y);
    FixedSteps(2);
    EXPECT_FALSE(LogContains("Target done"));
    // Leaving too late throws the time away, so the third visit needs its full 25 steps to become
    // good.
    EXPECT_EQ(LabComponent<TargetCondition_RightAmountOfTime>("TimedTarget")->timer(), 0.0f);
    MoveTo(on.x, on.y);
    StepsUntilLog("TargetEffects_Start", 5);
    // Good at the first step past 0.5 s: 25 float steps of 0.02 s make 0.50000006.
    EXPECT_EQ(StepsUntilLog("GoodDoned") + 1, 25);
    MoveTo(off.x, off.y);
    // Becoming good does not yet finish the item; leaving the target in that state does.
    EXPECT_GE(StepsUntilLog("Item is done: TimedItem", 3), 0);
    EXPECT_TRUE(item->itemFinishedState());
}

TEST_F(ItemDragTest, ASecondTargetTouchedWhileTheFirstIsCurrentTakesOver) {
    ItemDrag* item = Item("StayItem");
    // RubTarget becomes a second target of this item and is moved next to StayTarget, so that the
    // pointer can be over the first, over both, and then off the first again.
    item->targets.emplace_back(LabComponent<BoxCollider>("RubTarget"));
    UiRect::Of(Lab("RubTarget"))->SetAnchoredPosition({-330, 300});
    auto* stay = LabComponent<TargetConditionBase>("StayTarget");
    auto* rub = LabComponent<TargetConditionBase>("RubTarget");
    PickUpAndMove(kStayItem, {-560, 300});
    StepsUntilLog("TargetEffects_Start", 5);
    EXPECT_EQ(item->currentTargetCondition(), stay);
    MoveTo(-400, 300); // over both now
    EXPECT_EQ(StepsUntilLog("TargetEffects_Start", 3), 1);
    EXPECT_TRUE(LogContains("TargetEffects_Stop"));
    EXPECT_EQ(item->currentTargetCondition(), rub);
    // On switching, the item takes its listener off the old target and puts it on the new one;
    // left in place, it would still react when the old target is done.
    EXPECT_EQ(stay->event_TargetDone.runtimeListenerCount(), 0u);
    EXPECT_EQ(rub->event_TargetDone.runtimeListenerCount(), 1u);
    MoveTo(-300, 300); // off the first: not the current one, nothing happens
    FixedSteps(2);
    EXPECT_EQ(item->currentTargetCondition(), rub);
    EXPECT_EQ(LogCount("TargetEffects_Stop"), 1);
}

TEST_F(ItemDragTest, TouchingACollierThatIsNoTargetChangesNothing) {
    ItemDrag* item = Item("TouchItem");
    // StayTarget is not among this item's targets, so contact alone must neither start it nor make
    // it current.
    PickUpAndMove(kTouchItem, kStayTarget);
    FixedSteps(3);
    EXPECT_FALSE(LogContains("TargetEffects_Start"));
    EXPECT_EQ(item->currentTargetCondition(), nullptr);
}

TEST_F(ItemDragTest, ReArmingAndResetDuringTheGlideHome) {
    ItemDrag* item = Item("TouchItem");
    const glm::vec3 home = item->transform().localPosition();
    PickUpAndMove(kTouchItem, kTouchTarget);
    ASSERT_GE(StepsUntilLog("Item is done: TouchItem", 3), 0);
    EXPECT_FALSE(LabComponent<Collider>("TouchTarget")->enabled());
    Release();
    StepsUntilLog("StartSiblingIndex: 13", 10);
    // Two steps into the glide, so the resets below meet an item that is between target and home.
    // If its position at that moment were recorded as the start, later glides would end in the
    // wrong place.
    FixedSteps(2);
    ASSERT_TRUE(item->IsRunning("LerpToTargetPos"));
    item->ItemReset();
    item->ResetTargets();
    EXPECT_FALSE(item->IsRunning("LerpToTargetPos"));
    EXPECT_EQ(item->transform().localPosition(), home)
        << "the glide is finished before the start is recorded";
    EXPECT_EQ(item->startPosition(), home);
    EXPECT_TRUE(LogContains("ItemReset TouchItem "));
    EXPECT_TRUE(LabComponent<Collider>("TouchTarget")->enabled());
    EXPECT_EQ(LabComponent<Image>("TouchItem/Bar")->fillAmount, 0.0f);
    PickUpAndMove(kTouchItem, kTouchTarget);
    EXPECT_GE(StepsUntilLog("Item is done: TouchItem", 3), 0);
    EXPECT_EQ(LogCount("Item is done: TouchItem"), 2);
}

TEST_F(ItemDragTest, ADragOfAnItemThatIsNotDraggable) {
    ItemDrag* item = Item("TouchItem");
    item->isDraggable = false;
    int begun = 0, ended = 0;
    item->beginDragEvent.AddListener(item, "b", [&] { ++begun; });
    item->endDragEvent.AddListener(item, "e", [&] { ++ended; });
    const glm::vec3 before = item->transform().position();
    PickUpAndMove(kTouchItem, {-780, 100});
    // The drag still logs its begin and raises the end event, but the begin event and the movement
    // are held back; the release also schedules the return to the start.
    EXPECT_TRUE(LogContains("Begin drag"));
    EXPECT_EQ(item->transform().position(), before);
    Release();
    EXPECT_EQ(begun, 0);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(item->IsInvoking("BackToStartPosition"));
}

TEST_F(ItemDragTest, AxisLockedItemKeepsItsHeightStaysInsideItsLimitsAndGlidesOntoItsTarget) {
    ItemDrag* item = Item("SliderItem");
    const float y = item->transform().position().y;
    // The pointer goes up by 260 as well as sideways, but the item follows in x alone.
    PickUpAndMove({-700, 40}, {-600, 300});
    EXPECT_FLOAT_EQ(item->transform().position().y, y);
    // This move and the next go past the limits, where x must stop at the position of the limit
    // object.
    MoveTo(-900, 0);
    EXPECT_FLOAT_EQ(item->transform().position().x, Lab("LeftLimit")->transform().position().x);
    MoveTo(800, 400);
    EXPECT_FLOAT_EQ(item->transform().position().x, Lab("RightLimit")->transform().position().x);
    EXPECT_FLOAT_EQ(item->transform().position().y, y);
    // At the right limit the item touches its target; once done it becomes a child of SlideTarget
    // and glides to local position 0.
    ASSERT_GE(StepsUntilLog("Item is done: SliderItem", 3), 0);
    FixedSteps(30);
    EXPECT_EQ(item->sceneObject().parent(), Lab("SlideTarget"));
    EXPECT_EQ(item->transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(ItemDragTest, SmoothFollowingTrailsThePointerAndStopsWithIt) {
    ItemDrag* item = Item("RubItem");
    item->lepring = true;
    item->lerpingSpeed = 15.0f; // 0.2 of the way per drag event
    PickUpAndMove(kRubItem, {-180, 200});
    // Following happens in drag events, not per frame, so five steps with a still pointer must
    // leave y exactly as it was.
    const float y1 = item->transform().position().y;
    EXPECT_LT(y1, Lab("RubTarget")->transform().position().y);
    FixedSteps(5);
    EXPECT_EQ(item->transform().position().y, y1) << "no drag event, no movement";
}

TEST_F(ItemDragTest, ThreeTargetsMakeTheItemDoneAndOnItemDoneFollowsItsWaitOnce) {
    ItemDrag* item = Item("TripleItem");
    int done = 0;
    item->OnItemDone.AddListener(item, "count", [&] { ++done; });
    PickUpAndMove({620, -220}, {420, 300});
    StepsUntilLog("Target done", 3);
    EXPECT_EQ(item->targetsDoneCount(), 1);
    EXPECT_FALSE(Lab("TripleA/Indicator")->activeSelf());
    EXPECT_TRUE(Lab("TripleB/Indicator")->activeSelf()) << "only the done target's indicator goes";
    MoveTo(620, 300);
    StepsUntilLog("Target done", 3);
    EXPECT_EQ(item->targetsDoneCount(), 2);
    // Two of three targets are done; lowering the number needed to two finishes the item without
    // another touch, while OnItemDone still has to wait.
    item->DecreseTargetsToBeDone();
    EXPECT_TRUE(item->itemFinishedState()) << "one target fewer needed: done at once";
    EXPECT_EQ(done, 0);
    // These checks put the wait between about 0.45 and 0.55 s, and the further second at the end
    // shows that the event is not raised again.
    StepSeconds(0.45f, 0.02f);
    EXPECT_EQ(done, 0);
    StepSeconds(0.1f, 0.02f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Lab("Lamp")->activeSelf()) << "the channel raised by OnItemDone reached the listener";
    StepSeconds(1.0f, 0.02f);
    EXPECT_EQ(done, 1);
}

// Only an item that has targets to count and none to count them on is stuck; one that counts no
// targets is finished some other way and starts quietly.
TEST_F(ItemDragTest, AtTheStartOnlyAnItemThatMustCountTargetsAndHasNoneIsNamed) {
    struct Case {
        const char* name;
        bool withTarget;
        int toBeDone;
        bool named;
    };
    SceneObject* target = SceneObject::Create("SomeTarget");
    target->AddComponent<BoxCollider>()->isTrigger = true;
    for (const Case c :
         {Case{"NoTargetsNothingToCount", false, 0, false}, Case{"NoTargetsOneToCount", false, 1, true},
          Case{"NoTargetsTwoToCount", false, 2, true}, Case{"ATargetOneToCount", true, 1, false}}) {
        SceneObject* o = MakeInactive(c.name);
        auto* item = o->AddComponent<ItemDrag>();
        item->targetsToBeDone = c.toBeDone;
        if (c.withTarget) item->targets.push_back(target->GetComponent<Collider>());
        o->SetActive(true);
        FixedSteps(2);
        EXPECT_EQ(LogContains(std::string("ItemDrag ") + c.name + ": targets is empty"), c.named) << c.name;
    }
}

} // namespace
