#include "tutorial/StageTest.h"

#include "interaction/ItemDrag.h"
#include "levels/StepHint.h"
#include "platform/ui/Button.h"

#include <functional>

namespace {

using game::ItemDrag;
using game::StepHint;
using platform::SceneObject;

template <class T> T* On(const char* path) {
    SceneObject* o = SceneObject::FindPath(path, true);
    return o ? o->GetComponent<T>() : nullptr;
}

class StepHintTest : public testing_support::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        LoadStage("StepHintFixture");
        Step(1);
    }
    static bool Shown(const std::string& hint) {
        return Object("Canvas/Hints/" + hint + "/Shown")->activeSelf();
    }
    static ItemDrag* Item() { return Get<ItemDrag>("Canvas/Content/Item"); }
};

// How each kind of item starts to wait for the child, and stops waiting without being touched.
struct Kind {
    const char* name;
    const char* hint;
    const char* item;
    const char* pressAt; // a part of the item that takes the press
    std::function<void()> startStep;
    std::function<void()> endStep;
};

const Kind kKinds[] = {
    {"button", "ForButton", "Canvas/Content/Button", "Canvas/Content/Button",
     [] { On<platform::Button>("Canvas/Content/Button")->interactable = true; },
     [] { On<platform::Button>("Canvas/Content/Button")->interactable = false; }},
    {"draggable item", "ForItem", "Canvas/Content/Item", "Canvas/Content/Item/Picture",
     [] { On<ItemDrag>("Canvas/Content/Item")->ItemReset(); },
     [] { On<ItemDrag>("Canvas/Content/Item")->ItemDone(); }},
};

TEST_F(StepHintTest, ShowsFromEachStepsStartUntilTheFirstTouchOfItsItem) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        kind.endStep();
        Step(2);
        EXPECT_FALSE(Shown(kind.hint)) << "nothing to do yet";
        kind.startStep();
        Step(1);
        EXPECT_TRUE(Shown(kind.hint)) << "the step starts";
        // A touch somewhere else is not the step's.
        PointerDown(CentreOf("Canvas/Content/Elsewhere"));
        PointerUp();
        EXPECT_TRUE(Shown(kind.hint));
        // The first touch of the item ends the hint at once, and it stays away for this step even
        // though the step is not done.
        PointerDown(CentreOf(kind.pressAt));
        EXPECT_FALSE(Shown(kind.hint));
        PointerUp();
        StepSeconds(1.0f);
        EXPECT_FALSE(Shown(kind.hint));
        // The same item in a later step: the hint comes back.
        kind.endStep();
        Step(1);
        kind.startStep();
        Step(1);
        EXPECT_TRUE(Shown(kind.hint)) << "the next step with the same item";
        // A step that ends by other means takes its hint with it.
        kind.endStep();
        Step(1);
        EXPECT_FALSE(Shown(kind.hint));
    }
}

TEST_F(StepHintTest, AnItemThatGoesAwayOrIsHiddenTakesItsHintAlong) {
    ASSERT_TRUE(Shown("ForButton")) << "the button can be used from the start";
    Object("Canvas/Content/Button")->SetActive(false);
    Step(1);
    EXPECT_FALSE(Shown("ForButton"));
    Object("Canvas/Content/Button")->SetActive(true);
    Step(1);
    EXPECT_TRUE(Shown("ForButton")) << "shown again, it waits again";
    // A hint whose holder goes away is hidden with it, and comes back with the item's next wait.
    Object("Canvas/Hints/ForButton")->SetActive(false);
    EXPECT_FALSE(Shown("ForButton"));
    Object("Canvas/Hints/ForButton")->SetActive(true);
    Step(1);
    EXPECT_TRUE(Shown("ForButton"));
    SceneObject::Destroy(Object("Canvas/Content/Button"));
    Step(2);
    EXPECT_FALSE(Shown("ForButton"));
    EXPECT_EQ(
        LogCount("StepHint on Canvas/Hints/ForButton: its item is not set (or is gone); no hint is shown"),
        1);
}

TEST_F(StepHintTest, AnItemHeldWhenItsStepStartsCountsAsTouched) {
    PointerDown(CentreOf("Canvas/Content/Item"));
    Item()->ItemReset();
    Step(1);
    EXPECT_FALSE(Shown("ForItem"));
    PointerUp();
    Step(2);
    EXPECT_FALSE(Shown("ForItem"));
}

TEST_F(StepHintTest, AHintWithoutItsItemOrItsPictureIsReportedOnceAndShowsNothing) {
    Step(3);
    EXPECT_FALSE(Shown("WithoutItem")) << "a hint with nothing to point at is hidden";
    EXPECT_EQ(
        LogCount("StepHint on Canvas/Hints/WithoutItem: its item is not set (or is gone); no hint is shown"),
        1);
    EXPECT_EQ(
        LogCount("StepHint on Canvas/Hints/WithoutHint: its hint is not set (or is gone); no hint is shown"),
        1);
    EXPECT_TRUE(Shown("ForButton")) << "the others go on";
}

} // namespace
