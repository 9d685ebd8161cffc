/*
 * Steps the physics world in fixed steps and checks which contact messages arrive, how often and,
 * in one case, in what order. The tests build boxes through the fixture, whose recorders write
 * lines such as "Item Begin Target" into a shared journal, then move, switch or destroy an object,
 * step again and compare. Clearing the journal between phases limits an expectation to the steps
 * that follow. Most comparisons ignore which side hears first; only the jump between two triggers
 * checks order, because there an end must come before a begin.
 */
#include "PhysicsTestSupport.h"

#include <algorithm>
#include <gmock/gmock.h>

namespace physics_test {
namespace {

using ::testing::UnorderedElementsAre;

// One mix of flags for the moving item and the target. The target is built without a rigid body in
// all of them, and the label becomes part of the test name, so it must be unique and hold only
// letters, digits or underscores.
struct PairCase {
    const char* label;
    bool itemRigid;
    bool itemTrigger;
    bool targetTrigger;
};

class ContactPairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// The game moves items by their transform, with or without a rigid body, against targets that
// have none: every such pair must report, whichever side is the trigger.
TEST_P(ContactPairTest, ItemMovedIntoTargetBeginsStaysAndEndsOnce) {
    const PairCase& c = GetParam();
    Box("Target", {0, 0}, {1, 1}, c.targetTrigger, false);
    SceneObject* item = Box("Item", {5, 0}, {1, 1}, c.itemTrigger, c.itemRigid);
    FixedSteps(3);
    EXPECT_TRUE(journal.empty());

    // The target spans x -0.5..0.5 and the item now 0.1..1.1, so they overlap by 0.4. The matcher
    // accepts exactly two entries, so a stay in the same step as the begin would fail.
    item->transform().SetPosition({0.6f, 0.0f, 0.0f});
    FixedSteps(1);
    EXPECT_THAT(journal, UnorderedElementsAre("Item Begin Target", "Target Begin Item"));

    journal.clear();
    FixedSteps(4);
    // Four steps give one stay per side and step, 8 entries in all; the size check rules out an
    // extra begin or end among them.
    EXPECT_EQ(Count("Item Stay Target"), 4);
    EXPECT_EQ(Count("Target Stay Item"), 4);
    EXPECT_EQ(journal.size(), 8u);

    journal.clear();
    item->transform().SetPosition({1.2f, 0.0f, 0.0f}); // edges 0.2 apart
    // The second step shows that the end is told once and not repeated while the boxes stay apart.
    FixedSteps(2);
    EXPECT_THAT(journal, UnorderedElementsAre("Item End Target", "Target End Item"));
}

// Each row has at least one trigger. The last has two and still expects a single begin per side,
// not one per trigger.
INSTANTIATE_TEST_SUITE_P(Pairs, ContactPairTest,
                         ::testing::Values(PairCase{"RigidItemStaticTrigger", true, false, true},
                                           PairCase{"StaticItemStaticTrigger", false, false, true},
                                           PairCase{"RigidTriggerItemStaticTarget", true, true, false},
                                           PairCase{"StaticTriggerItemOnTrigger", false, true, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, TwoSolidCollidersNeverReport) {
    // A spans x -0.5..0.5 and B 0..1, so they do overlap. The zero count shows that the pair is
    // not even held as touching, rather than just being silent.
    Box("A", {0, 0}, {1, 1}, false, false);
    Box("B", {0.5f, 0}, {1, 1}, false, true);
    FixedSteps(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world->touchingCount(), 0u);
}

TEST_F(PhysicsTest, CollidersOfOneObjectNeverTouchEachOther) {
    SceneObject* o = Box("A", {0, 0}, {1, 1}, true, false);
    // The circle lies wholly inside the trigger box, an overlap that would report if the two
    // belonged to different objects.
    o->AddComponent<CircleCollider>()->radius = 0.3f;
    FixedSteps(2);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsTest, SecondTriggerEnteredWhileInsideFirstIsReportedSeparately) {
    Box("First", {0, 0}, {2, 2}, true, false);     // x -1..1
    Box("Second", {1.7f, 0}, {1, 1}, true, false); // x 1.2..2.2
    SceneObject* item = Box("Item", {-0.5f, 0}, {0.4f, 0.4f}, false, true);
    // The item is 0.4 wide and spans -0.7..-0.3, inside the first trigger only.
    FixedSteps(1);
    EXPECT_THAT(journal, UnorderedElementsAre("First Begin Item", "Item Begin First"));

    journal.clear();
    // At 1.1 the item spans 0.9..1.3, which reaches back over the first trigger's edge at 1 and
    // over the second's at 1.2. The old contact must go on as a stay while the new one begins.
    item->transform().SetPosition({1.1f, 0, 0}); // inside both
    FixedSteps(1);
    EXPECT_EQ(Count("Item Begin Second"), 1);
    EXPECT_EQ(Count("Item Stay First"), 1);
    EXPECT_EQ(Count("Item Begin First"), 0);

    journal.clear();
    // At 1.8 the item spans 1.6..2.0, clear of the first trigger and within 1.2..2.2.
    item->transform().SetPosition({1.8f, 0, 0}); // left the first, still in the second
    FixedSteps(1);
    EXPECT_THAT(journal, UnorderedElementsAre("First End Item", "Item End First", "Item Stay Second",
                                              "Second Stay Item"));
}

TEST_F(PhysicsTest, MovingFromOneTriggerToAnotherInOneStepEndsBeforeItBegins) {
    Box("Left", {0, 0}, {1, 1}, true, false);
    Box("Right", {3, 0}, {1, 1}, true, false);
    SceneObject* item = Box("Item", {0, 0}, {0.5f, 0.5f}, false, true);
    FixedSteps(1);
    journal.clear();
    item->transform().SetPosition({3, 0, 0});
    FixedSteps(1);
    // This has to be fatal: with fewer entries, the iterators two places in would run past the end
    // of the journal.
    ASSERT_EQ(journal.size(), 4u);
    // Both sides hear the end before either hears the begin.
    EXPECT_THAT(std::vector<std::string>(journal.begin(), journal.begin() + 2),
                UnorderedElementsAre("Item End Left", "Left End Item"));
    EXPECT_THAT(std::vector<std::string>(journal.begin() + 2, journal.end()),
                UnorderedElementsAre("Item Begin Right", "Right Begin Item"));
}

// Ways to end a contact without moving anything. The boxes would still overlap where they stand,
// so the end must come from the change of state alone.
enum class Cut { DisableCollider, SimulationOff, DeactivateItem, DestroyItem };
struct CutCase {
    const char* label;
    Cut cut;
    bool itemHearsEnd; // an inactive or destroyed object receives no hooks
};

class ContactCutTest : public PhysicsTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(ContactCutTest, EndsTheContact) {
    SceneObject* target = Box("Target", {0, 0}, {1, 1}, true, false);
    SceneObject* item = Box("Item", {0.2f, 0}, {1, 1}, false, true);
    FixedSteps(2);
    // Without a live contact here, a missing end message could not be told from a contact that
    // never began.
    ASSERT_TRUE(world->IsTouching(*target->GetComponent<Collider>(), *item->GetComponent<Collider>()));
    journal.clear();

    switch (GetParam().cut) {
    case Cut::DisableCollider:
        item->GetComponent<BoxCollider>()->SetEnabled(false);
        break;
    case Cut::SimulationOff:
        item->GetComponent<RigidBody>()->simulated = false;
        break;
    case Cut::DeactivateItem:
        item->SetActive(false);
        break;
    case Cut::DestroyItem:
        SceneObject::Destroy(item);
        break;
    }
    Step(1, 0.001f); // no fixed step in this frame: a deferred destroy happens at its end
    FixedSteps(3);
    // Counted over all three fixed steps, so an end that is repeated in a later step fails as well
    // as one that never comes.
    EXPECT_EQ(Count("Target End Item"), 1);
    EXPECT_EQ(Count("Item End Target"), GetParam().itemHearsEnd ? 1 : 0);
    EXPECT_EQ(Count("Target Stay Item"), 0);
    EXPECT_EQ(world->touchingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cuts, ContactCutTest,
                         ::testing::Values(CutCase{"DisableCollider", Cut::DisableCollider, true},
                                           CutCase{"SimulationOff", Cut::SimulationOff, true},
                                           CutCase{"DeactivateItem", Cut::DeactivateItem, false},
                                           CutCase{"DestroyItem", Cut::DestroyItem, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, ReenabledColliderBeginsAgain) {
    Box("Target", {0, 0}, {1, 1}, true, false);
    SceneObject* item = Box("Item", {0.2f, 0}, {1, 1}, false, true);
    FixedSteps(1);
    item->GetComponent<BoxCollider>()->SetEnabled(false);
    // This step lets the contact end while the collider is off. Its messages are then cleared, so
    // the journal holds only what switching the collider on again causes.
    FixedSteps(1);
    journal.clear();
    item->GetComponent<BoxCollider>()->SetEnabled(true);
    FixedSteps(1);
    EXPECT_THAT(journal, UnorderedElementsAre("Item Begin Target", "Target Begin Item"));
}

TEST_F(PhysicsTest, SimulationSwitchedBackOnBeginsAgain) {
    Box("Target", {0, 0}, {1, 1}, true, false);
    SceneObject* item = Box("Item", {0.2f, 0}, {1, 1}, false, true);
    // Switched off before the first step, so no contact has existed yet and the begin expected
    // below is the first one.
    item->GetComponent<RigidBody>()->simulated = false;
    FixedSteps(2);
    EXPECT_TRUE(journal.empty());
    item->GetComponent<RigidBody>()->simulated = true;
    FixedSteps(1);
    EXPECT_EQ(Count("Target Begin Item"), 1);
}

// Destroys the other object from inside its contact hook.
class Destroyer : public Component {
public:
    bool immediate = false;
    // Runs while the world is still delivering contacts. In the immediate case the other object,
    // and with it the collider passed in, is gone when this returns.
    void OnContactBegin(Collider& other) override {
        if (immediate)
            SceneObject::DestroyImmediate(&other.sceneObject());
        else
            SceneObject::Destroy(&other.sceneObject());
    }
};

class DestroyInsideBeginTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DestroyInsideBeginTest, IsSafeAndEndsTheContact) {
    SceneObject* target = Box("Target", {0, 0}, {1, 1}, true, false);
    target->AddComponent<Destroyer>()->immediate = GetParam();
    // Two items enter in the same step; the first one's hooks destroy it mid-delivery.
    Box("ItemA", {0.2f, 0}, {1, 1}, false, true);
    Box("ItemB", {-0.2f, 0}, {1, 1}, false, true);
    FixedSteps(3);
    // Looked up by name because pointers to the items would dangle by now. The target survives and
    // must hear one end for each item, in both ways of destroying.
    EXPECT_EQ(SceneObject::Find("ItemA"), nullptr);
    EXPECT_EQ(SceneObject::Find("ItemB"), nullptr);
    EXPECT_EQ(Count("Target End ItemA"), 1);
    EXPECT_EQ(Count("Target End ItemB"), 1);
    EXPECT_EQ(Count("Target Stay ItemA") + Count("Target Stay ItemB"), 0);
    EXPECT_EQ(world->touchingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Both, DestroyInsideBeginTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Immediate" : "Deferred"; });

TEST_F(PhysicsTest, ContactHooksReachEveryComponentOfBothObjects) {
    SceneObject* target = Box("Target", {0, 0}, {1, 1}, true, false);
    // Box already gave the target one recorder. Both write the same object name into the same
    // journal, so the begin shows up as two equal lines.
    auto* extra = target->AddComponent<Recorder>();
    extra->journal = &journal;
    extra->SetEnabled(false); // disabled components still hear contacts
    Box("Item", {0.2f, 0}, {1, 1}, false, true);
    FixedSteps(1);
    EXPECT_EQ(Count("Target Begin Item"), 2);
    EXPECT_EQ(Count("Item Begin Target"), 1);
}

TEST_F(PhysicsTest, WorldAddedLaterTakesInLiveColliders) {
    // The boxes are created after the reset and before the new world, so that world has to find
    // colliders that are already live. The fixture's pointer is then replaced, as it referred to
    // the world from before the reset.
    Engine::Get().Reset();
    Box("Target", {0, 0}, {1, 1}, true, false);
    Box("Item", {0.2f, 0}, {1, 1}, false, true);
    world = Engine::Get().AddSystem(std::make_unique<PhysicsWorld>());
    FixedSteps(1);
    EXPECT_EQ(Count("Target Begin Item"), 1);
}

TEST_F(PhysicsTest, ScaleChangeRebuildsShapeAndStartsContact) {
    Box("Target", {0, 0}, {1, 1}, true, false);
    // Spans x 1..2 at first, leaving a gap of 0.5 to the target. Scaling the width to 2.5 moves
    // the left edge to 1.5 - 1.25 = 0.25 without the position changing.
    SceneObject* item = Box("Item", {1.5f, 0}, {1, 1}, false, false);
    FixedSteps(1);
    EXPECT_TRUE(journal.empty());
    item->transform().SetLocalScale({2.5f, 1, 1}); // reaches x = 0.25
    FixedSteps(1);
    EXPECT_EQ(Count("Target Begin Item"), 1);
}

} // namespace
} // namespace physics_test
