#include "tutorial/StageTest.h"

#include "interaction/GameEvent.h"
#include "interaction/GameEventListener.h"
#include "minigames/MagicPotion/MagicPotionManager.h"
#include "minigames/MagicPotion/PotionDragScript.h"
#include "minigames/MagicPotion/PotionScript.h"
#include "platform/Random.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tutorial/TutorialController.h"

#include <algorithm>
#include <set>

namespace {

using game::MagicPotionManager;
using game::PotionScript;
using platform::Color;

const std::string kPopUp = "Canvas/PopUps/PopUpMagicPotion";
const std::string kGame = kPopUp + "/AnimationHolder/MagicPotion";
const std::string kPlay = kGame + "/Gameplay/";

std::string Bottle(int i) {
    return kPlay + "Potions/Bottle" + std::to_string(i);
}

TEST(LiquidGoal, MovesHalfwayToThePouredColourInThirtyTwoBitFloats) {
    struct Case {
        Color current, poured, goal;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {1, 0, 0, 1}, {1, 0.5f, 0.5f, 1}},
        {{1, 0.5f, 0.5f, 1}, {1, 0, 0, 1}, {1, 0.25f, 0.25f, 1}},
        // Alpha is always 1, whatever either colour's alpha.
        {{0.2f, 0.4f, 0.6f, 0.3f}, {0, 0, 0, 0}, {0.1f, 0.2f, 0.3f, 1}},
        // Rounded as 32-bit floats round: (0.1f + 0.7f) / 2 is not the double 0.4.
        {{0.1f, 0.3f, 0.9f, 1},
         {0.7f, 0.6f, 0.2f, 1},
         {(0.1f + 0.7f) / 2, (0.3f + 0.6f) / 2, (0.9f + 0.2f) / 2, 1}},
    };
    // Equality is exact on purpose. The first two cases chain: pouring red into white takes green
    // from 1 to 0.5, and pouring red again takes it to 0.25, so repeated pours approach the poured
    // colour.
    for (const Case& c : cases) {
        const Color goal = MagicPotionManager::LiquidGoal(c.current, c.poured);
        EXPECT_EQ(goal.r, c.goal.r);
        EXPECT_EQ(goal.g, c.goal.g);
        EXPECT_EQ(goal.b, c.goal.b);
        EXPECT_EQ(goal.a, c.goal.a);
    }
}

class MagicPotionTest : public testing_support::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        LoadStage("MiniGameMagicPotion");
        Step(2); // the stage opens the pop-up before its first frame
        manager = Get<MagicPotionManager>(kGame);
        ASSERT_NE(manager, nullptr);
        // The first mission is picked 0.1 s after opening; the stage's curtain is open after a second.
        StepSeconds(1.2f);
        // Kept on the heap so that the callback can hold a plain pointer to it; it must live as
        // long as the listener does.
        done = std::make_unique<int>(0);
        // Without a channel no listener is made and the counter simply stays at 0.
        if (manager->actionDoneInPhase) {
            listener = platform::SceneObject::Create("CountDone");
            listener->SetActive(false);
            auto* l = listener->AddComponent<game::GameEventListener>();
            l->gameEvent = manager->actionDoneInPhase;
            int* counter = done.get();
            l->AddListener(listener, "Count", [counter] { ++*counter; });
            listener->SetActive(true);
        }
    }
    static PotionScript* Slot(int i) {
        return Get<PotionScript>(kPlay + "Missions/Mission" + std::to_string(i));
    }
    // A bottle that no open slot wants.
    int UnwantedBottle() const {
        // With slots wanting 0 and 2 this gives 1. Two slots cannot use up four bottles, so -1
        // would mean the stage is not set up as expected.
        for (int i = 0; i < 4; ++i)
            if (Slot(0)->potionIndex != i && Slot(1)->potionIndex != i) return i;
        return -1;
    }
    // Picks the bottle up, carries it onto the cauldron, lets the pour start, lets go.
    void Pour(int bottle) {
        // Both centres are read at the moment of the call, so a bottle still gliding home would be
        // picked up from where it is then.
        const glm::vec2 from = CentreOf(Bottle(bottle));
        const glm::vec2 cauldron = CentreOf(kPlay + "Cauldron");
        DragTo(from, cauldron, 10);
        // The pointer stays down over the cauldron for this time; letting go at once would test a
        // drop instead of a pour.
        StepSeconds(0.4f);
        PointerUp();
    }
    // The colour now on screen, which may still be moving towards its goal.
    Color Liquid() const { return manager->liquidImage->color; }

    MagicPotionManager* manager = nullptr;
    platform::SceneObject* listener = nullptr;
    std::unique_ptr<int> done;
};

TEST_F(MagicPotionTest, EachMissionWantsDifferentBottlesAndKeepsTheOthersPickable) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        platform::Random::Seed(seed);
        manager->RestartMissionPotions();
        // Outlasts a mission swap, which takes 0.7 + 0.34 = 1.04 s.
        StepSeconds(1.1f);
        const int a = Slot(0)->potionIndex, b = Slot(1)->potionIndex;
        EXPECT_NE(a, b) << "seed " << seed;
        EXPECT_FALSE(Slot(0)->potionUsed);
        // Used and unused indices together must hold each bottle exactly once. If the slots want 2
        // and 0, the unused list holds 1 and 3, and the sorted union is 0, 1, 2, 3. A bottle lost
        // or doubled by an earlier restart would show here.
        std::vector<int> all = manager->indices;
        all.insert(all.end(), manager->usedIndices.begin(), manager->usedIndices.end());
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3})) << "seed " << seed;
        // The used list follows slot order, so it is compared unsorted.
        EXPECT_EQ(manager->usedIndices, (std::vector<int>{a, b}));
        // Each slot shows the picture of the bottle it wants.
        EXPECT_EQ(Get<platform::Image>(kPlay + "Missions/Mission0")->sprite,
                  Get<platform::Image>(Bottle(a))->sprite);
    }
}

TEST_F(MagicPotionTest, PouringAWantedBottleMarksItsSlotAndTintsTheLiquidHalfwayToItsColour) {
    const int wanted = Slot(0)->potionIndex;
    const Color white = Liquid();
    ASSERT_EQ(white, (Color{1, 1, 1, 1}));
    Pour(wanted);
    StepSeconds(0.6f);
    EXPECT_TRUE(Slot(0)->potionUsed);
    EXPECT_FALSE(Slot(1)->potionUsed);
    EXPECT_EQ(StateOf(kPlay + "Missions/Mission0"), "MissionPotionUsed");
    EXPECT_FALSE(manager->pouringSequenceStarted);
    // The liquid is on its way to the goal and never passes it.
    const Color potion = Get<platform::Image>(Bottle(wanted) + "/Stream")->color;
    const Color goal = MagicPotionManager::LiquidGoal(white, potion);
    StepSeconds(2.0f);
    for (float Color::*channel : {&Color::r, &Color::g, &Color::b}) {
        const float from = white.*channel, to = goal.*channel, now = Liquid().*channel;
        EXPECT_LE(std::min(from, to) - 1e-6f, now);
        EXPECT_LE(now, std::max(from, to) + 1e-6f);
        if (from != to) {
            EXPECT_GT(std::abs(now - from), 0.5f * std::abs(to - from));
        }
    }
    // The bottle went home.
    StepSeconds(1.0f);
    EXPECT_EQ(Object(Bottle(wanted))->transform().localPosition(),
              Get<PotionScript>(Bottle(wanted))->startPosition);
}

TEST_F(MagicPotionTest, AnUnwantedBottleSwapsTheMissionInAPuffAndNoBottleCanBeHeldMeanwhile) {
    const int wrong = UnwantedBottle();
    ASSERT_GE(wrong, 0);
    Pour(wrong);
    // Judged 0.32 s after reaching the cauldron: the swap runs for 0.7 s + 0.34 s.
    ASSERT_GE(SecondsUntil([&] { return manager->IsRunning("MissionSequence"); }, 2.0f), 0.0f);
    EXPECT_TRUE(manager->pouringSequenceStarted);
    // The next index, wrapping from 3 to 0, is certain to be a different bottle from the one just
    // poured.
    auto* other = Get<game::PotionDragScript>(Bottle((wrong + 1) % 4));
    PointerDown(CentreOf(Bottle((wrong + 1) % 4)));
    EXPECT_FALSE(other->isHoldingItem);
    PointerUp();
    const float swapped = SecondsUntil([&] { return !manager->pouringSequenceStarted; }, 3.0f);
    // The swap's 1.04 s less two frames that pass before the measuring starts, so about 1.007 s.
    EXPECT_NEAR(swapped, 0.7f + 0.34f - 2.0f / 60.0f, 0.05f);
    EXPECT_GT(Get<platform::ParticleEmitter>(kPlay + "Puff")->particles().size(), 0u);
    EXPECT_EQ(StateOf(kPlay + "Missions"), "SwapMissionPotions");
    // The flags belong to the new mission, so neither slot may count as served.
    EXPECT_FALSE(Slot(0)->potionUsed);
    EXPECT_FALSE(Slot(1)->potionUsed);
}

TEST_F(MagicPotionTest, TheSameBottleTwiceSwapsTheMission) {
    const int wanted = Slot(1)->potionIndex;
    Pour(wanted);
    StepSeconds(1.0f);
    // The second pour tests a repeat only if the first one was accepted, so the test stops here
    // otherwise.
    ASSERT_TRUE(Slot(1)->potionUsed);
    Pour(wanted);
    ASSERT_GE(SecondsUntil([&] { return manager->IsRunning("MissionSequence"); }, 2.0f), 0.0f);
    // Longer than the 1.04 s swap, after which the slot belongs to a new mission and is open
    // again.
    StepSeconds(1.2f);
    EXPECT_FALSE(Slot(1)->potionUsed);
}

TEST_F(MagicPotionTest, ABottleLetGoOutsideTheCauldronGlidesHomeAtReducedSpeedAndSnaps) {
    auto* drag = Get<game::PotionDragScript>(Bottle(0));
    const glm::vec3 home = drag->startPosition;
    DragTo(CentreOf(Bottle(0)), CentreOf(Bottle(0)) + glm::vec2(300.0f, -50.0f), 10);
    StepSeconds(0.5f);
    EXPECT_TRUE(drag->isHoldingItem);
    // A loose bound: the bottle has to be far enough from home for the return to be measured.
    EXPECT_GT(glm::distance(Object(Bottle(0))->transform().localPosition(), home), 100.0f);
    PointerUp();
    EXPECT_FALSE(drag->isHoldingItem);
    // The speed that the return formula uses is the bottle's start speed from the moment of
    // release.
    EXPECT_EQ(drag->draggingSpeed, Get<PotionScript>(Bottle(0))->startSpeed);
    // One frame of the return covers draggingSpeed * dt / 1.5 of the way.
    const float before = glm::distance(Object(Bottle(0))->transform().localPosition(), home);
    Step(1);
    const float after = glm::distance(Object(Bottle(0))->transform().localPosition(), home);
    // The ratio is the share of the way still left. With a draggingSpeed of 9 and a frame of 1/60
    // s, 9 / 60 / 1.5 = 0.1 is covered and 0.9 remains.
    EXPECT_NEAR(after / before, 1.0f - drag->draggingSpeed * kFrame / 1.5f, 1e-3f);
    // Covering a fixed share per frame never quite arrives, so the exact match below depends on
    // the final snap that clears this flag.
    EXPECT_GE(SecondsUntil([&] { return !drag->returningToStartPosition; }, 5.0f), 0.0f);
    EXPECT_EQ(Object(Bottle(0))->transform().localPosition(), home);
}

TEST_F(MagicPotionTest, TheLastSlotWakesTheBlenderAndBlendingColoursThePorridgeThenCloses) {
    auto* tutorial = Get<game::TutorialController>(kGame + "/Tutorial");
    auto* blend = Get<platform::Button>(kPlay + "ButtonBlend");
    EXPECT_FALSE(blend->enabled());
    EXPECT_FLOAT_EQ(Object(kPlay + "ButtonBlend")->transform().localEulerAngles().z, -90.0f);
    Pour(Slot(0)->potionIndex);
    StepSeconds(1.0f);
    // One served slot of two is not enough to move the tutorial on.
    EXPECT_EQ(tutorial->currentStepIndex(), 0);
    Pour(Slot(1)->potionIndex);
    StepSeconds(1.0f);
    // Every bottle goes, the blend button wakes, the tutorial shows its next step.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Object(Bottle(i))->activeInHierarchy()) << i;
    EXPECT_TRUE(blend->enabled());
    EXPECT_EQ(tutorial->currentStepIndex(), 1);
    Tap(kPlay + "ButtonBlend");
    EXPECT_EQ(tutorial->currentStepIndex(), 2);
    EXPECT_FALSE(blend->enabled());
    Tap(kPlay + "ButtonBlend"); // a second press does nothing
    // Goes past the disabled button and calls the manager directly, so the refusal has to come
    // from GameCompleted itself. The single raise counted at the end confirms that no second
    // ending was started.
    manager->GameCompleted();
    EXPECT_EQ(tutorial->currentStepIndex(), 2);
    StepSeconds(1.1f);
    const Color liquid = Liquid();
    EXPECT_EQ(Get<platform::Image>(kPlay + "Bowl/Porridge")->color, liquid);
    EXPECT_EQ(*done, 0);
    const float raised = SecondsUntil([&] { return *done > 0; }, 6.0f);
    // Works out at 4.1 s, counted from the end of the 1.1 s wait above and not from the press.
    EXPECT_NEAR(raised, 1.5f + 0.7f + 2.0f - 0.1f, 0.1f);
    EXPECT_TRUE(LogContains("Game finished!"));
    StepSeconds(2.0f);
    EXPECT_EQ(*done, 1);
    EXPECT_FALSE(Object(kPopUp)->activeSelf());
    // Opened again: a fresh mission, through the swap, with every bottle back home.
    Tap("Canvas/Content/ButtonOpen");
    // Gives the swap of the reopened game time to finish before the slots are read.
    StepSeconds(1.5f);
    // The bottles were hidden when the last slot was served, so reopening must both show them and
    // put them back.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Object(Bottle(i))->activeInHierarchy()) << i;
        EXPECT_EQ(Object(Bottle(i))->transform().localPosition(),
                  Get<PotionScript>(Bottle(i))->startPosition);
    }
    EXPECT_FALSE(Slot(0)->potionUsed);
    EXPECT_FALSE(blend->enabled());
}

class MagicPotionBareTest : public testing_support::StageTest {};

TEST_F(MagicPotionBareTest, MissingPartsAreLoggedAndNothingBreaks) {
    platform::SceneObject* root = platform::SceneObject::Create("Potion");
    root->SetActive(false);
    auto* manager = root->AddComponent<MagicPotionManager>();
    // This slot has a PotionScript but no Image, and the second entry is null; both end in the
    // same message, told apart by the index.
    platform::SceneObject* slot = platform::SceneObject::Create("Slot", root);
    slot->AddComponent<PotionScript>();
    manager->missionItems = {slot, nullptr};
    root->SetActive(true);
    // Past the 0.1 s after which the first mission is picked, when the slots are looked at.
    StepSeconds(0.3f);
    EXPECT_TRUE(LogContains("buttonBlend is not set"));
    EXPECT_TRUE(LogContains("missionItems[0] needs a PotionScript and an Image"));
    EXPECT_TRUE(LogContains("missionItems[1] needs a PotionScript and an Image"));
    // No slot can want bottle 3 here, so the call leads into a swap, which is where the missing
    // particle emitter is noticed.
    manager->CheckIfPotionIsMission(3);
    StepSeconds(1.2f);
    EXPECT_TRUE(LogContains("puffParticleHolder has no particle emitter"));
    manager->ChangeLiquidColor({1, 0, 0, 1});
    StepSeconds(0.3f);
    EXPECT_TRUE(LogContains("liquidImage is not set"));
    manager->GameCompleted();
    // The ending takes about 1.1 + 4.1 = 5.2 s in the test above, so 6 s reaches its last
    // messages.
    StepSeconds(6.0f);
    EXPECT_TRUE(LogContains("Game finished!"));
    EXPECT_TRUE(LogContains("actionDoneInPhase is not set"));
    EXPECT_TRUE(LogContains("no Menu above the game"));
}

TEST_F(MagicPotionBareTest, MoreSlotsThanBottlesIsAnErrorNamingTheCounts) {
    platform::SceneObject* root = platform::SceneObject::Create("Potion");
    root->SetActive(false);
    auto* manager = root->AddComponent<MagicPotionManager>();
    platform::SceneObject* bottle = platform::SceneObject::Create("Bottle", root);
    // Bottle and slots get the components they need, leaving the count as the one thing wrong.
    bottle->AddComponent<platform::Image>();
    manager->allPotions = {bottle};
    for (const char* name : {"A", "B"}) {
        platform::SceneObject* slot = platform::SceneObject::Create(name, root);
        slot->AddComponent<platform::Image>();
        slot->AddComponent<PotionScript>();
        manager->missionItems.emplace_back(slot);
    }
    root->SetActive(true);
    StepSeconds(0.3f);
    EXPECT_TRUE(LogContains("2 mission slots but only 1 bottles"));
    // The first slot still receives the only bottle, and the second slot adds no index.
    EXPECT_EQ(manager->usedIndices, std::vector<int>{0});
}

} // namespace
