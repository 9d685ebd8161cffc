#include "tutorial/StageTest.h"

#include "interaction/GameEvent.h"
#include "interaction/GameEventListener.h"
#include "interaction/ItemDrag.h"
#include "minigames/Cooking/MiniGameCooking.h"
#include "minigames/MagicPotion/MagicPotionManager.h"
#include "minigames/PrepareMilk/MiniGamePrepareMilk.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "shell/Menu.h"

#include <memory>

namespace {

using game::ItemDrag;

const std::string kCookingPopUp = "Canvas/PopUps/PopUpCooking";
const std::string kCooking = kCookingPopUp + "/AnimationHolder/Cooking";
const std::string kMilkPopUp = "Canvas/PopUps/PopUpMilk";
const std::string kMilk = kMilkPopUp + "/AnimationHolder/PrepareMilk";

class KitchenTest : public testing_support::StageTest {
protected:
    // Loads the fixture stage whose pop-up opens as it starts, and counts the raises of `channel`.
    void Open(const std::string& stage, std::shared_ptr<game::GameEvent> channel) {
        LoadStage(stage);
        Step(2);
        platform::SceneObject* counter = platform::SceneObject::Create("CountDone");
        // Stays inactive until the channel and the callback are set, so the listener first wakes
        // with both in place.
        counter->SetActive(false);
        auto* listener = counter->AddComponent<game::GameEventListener>();
        listener->gameEvent = std::move(channel);
        // The callback writes through a pointer into the fixture, so the fixture must outlive the
        // listener.
        int* count = &raised;
        listener->AddListener(counter, "Count", [count] { ++*count; });
        counter->SetActive(true);
    }
    static bool Draggable(const std::string& path) {
        // Answers false both for a locked item and for a path without an ItemDrag, so the step
        // tests also expect true for the same path once its turn comes.
        auto* item = Get<ItemDrag>(path);
        return item && item->isDraggable;
    }
    static bool ButtonOn(const std::string& path) {
        auto* button = Get<platform::Button>(path);
        return button && button->enabled();
    }
    // Degrees about z. The path must name an existing object, since the result of Object is used
    // directly.
    static float TurnOf(const std::string& path) { return Object(path)->transform().localEulerAngles().z; }

    int raised = 0;
};

class CookingTest : public KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        LoadStage("MiniGameCooking");
        cooking = Get<game::MiniGameCooking>(kCooking);
        // A fatal failure here also keeps the test body from running, so the tests may use the
        // pointer without checking it.
        ASSERT_NE(cooking, nullptr);
        // The channel is passed by value as a shared pointer, so it stays alive while the stage it
        // was read from is replaced.
        Open("MiniGameCooking", cooking->actionDoneInPhase);
        // The pointer from the first load must not be used any more; the tests need the game of
        // the stage that is now running.
        cooking = Get<game::MiniGameCooking>(kCooking);
    }
    std::string Item(const char* name) const { return kCooking + "/Items/" + name; }
    game::MiniGameCooking* cooking = nullptr;
};

TEST_F(CookingTest, SixStepsWithTheSwitchTurnedAndTurnedBackThenTheEndFourSecondsLater) {
    const std::string knob = kCooking + "/Stove/Switch";
    const std::string pot = kCooking + "/Stove/Pot";
    for (const char* item : {"Jug", "Corn", "Butter", "MixerItem"})
        EXPECT_FALSE(Draggable(Item(item))) << item;
    EXPECT_TRUE(ButtonOn(knob));

    cooking->ActionDoneInPhase(); // 0: the switch
    EXPECT_NEAR(TurnOf(knob), -90.0f, 1e-3f);
    EXPECT_FALSE(ButtonOn(knob));
    EXPECT_TRUE(Draggable(Item("Jug")));
    EXPECT_FALSE(Draggable(Item("Corn")));
    EXPECT_EQ(StateOf(pot), "CornPoridge_Steaming");

    cooking->ActionDoneInPhase(); // 1: the jug's water shows in the pot
    EXPECT_TRUE(Draggable(Item("Corn")));
    EXPECT_EQ(StateOf(pot), "CornPoridge_Water");
    Step(2);
    EXPECT_TRUE(Object(pot + "/Water")->activeSelf());
    EXPECT_TRUE(Object(pot + "/Steam")->activeSelf());
    cooking->ActionDoneInPhase(); // 2: the spoon; the switch wakes 3 s later
    EXPECT_EQ(StateOf(pot), "CornPoridge_Spoon");
    const float awake = SecondsUntil([&] { return ButtonOn(knob); }, 5.0f);
    EXPECT_NEAR(awake, 3.0f, 0.03f);

    cooking->ActionDoneInPhase(); // 3: the switch back, relative to where it stood
    EXPECT_NEAR(TurnOf(knob), 0.0f, 1e-3f);
    EXPECT_FALSE(ButtonOn(knob));
    EXPECT_TRUE(Draggable(Item("Butter")));
    EXPECT_FALSE(Draggable(Item("MixerItem")));
    EXPECT_EQ(StateOf(pot), "CornPoridge_Cooked");
    Step(2);
    EXPECT_FALSE(Object(pot + "/Steam")->activeSelf()) << "no steam once the stove is off";
    EXPECT_TRUE(Object(pot + "/Porridge")->activeSelf());
    cooking->ActionDoneInPhase(); // 4
    EXPECT_TRUE(Draggable(Item("MixerItem")));
    cooking->ActionDoneInPhase(); // 5: the mixer, and the end of the one phase
    EXPECT_EQ(StateOf(pot), "CornPoridge_Mixer");
    EXPECT_TRUE(cooking->levelFinishedState());

    StepSeconds(3.9f);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(Get<game::Menu>(kCookingPopUp)->IsOpen());
    StepSeconds(0.2f);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(Get<game::Menu>(kCookingPopUp)->IsOpen()); // closing from that moment
    // Latched: later actions count nothing and write nothing.
    const size_t lines = LogTexts().size();
    cooking->ActionDoneInPhase();
    EXPECT_EQ(LogTexts().size(), lines);
    StepSeconds(5.0f);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(Object(kCookingPopUp)->activeSelf());
}

TEST_F(CookingTest, ItemsTakeWhereTheyStandAsTheirStartASecondAfterOpening) {
    EXPECT_TRUE(LogContains("Inicijalizujemo: Jug"));
    EXPECT_TRUE(LogContains("Inicijalizujemo: MixerItem"));
    platform::Transform& jug = Object(Item("Jug"))->transform();
    const glm::vec3 moved = jug.localPosition() + glm::vec3(40.0f, -30.0f, 0.0f);
    // Moved after the first initialisation and before the one a second after opening, so the start
    // position can match only if it is read again.
    jug.SetLocalPosition(moved);
    StepSeconds(1.1f);
    EXPECT_EQ(Get<ItemDrag>(Item("Jug"))->startPosition(), moved);
}

TEST_F(CookingTest, AnActionBeyondTheScriptIsLoggedAndIgnored) {
    // Passes the index straight in. The script covers 0 to 5, and the Jug staying locked shows
    // that 7 did not fall back to the first step.
    cooking->ActionDone(7);
    EXPECT_TRUE(LogContains("Action not handeled: 7"));
    EXPECT_FALSE(Draggable(Item("Jug")));
}

class MilkTest : public KitchenTest {
protected:
    void SetUp() override {
        KitchenTest::SetUp();
        LoadStage("MiniGameMilk");
        milk = Get<game::MiniGamePrepareMilk>(kMilk);
        ASSERT_NE(milk, nullptr);
        // The milk game reports its end on miniGameFinished, where the cooking game uses
        // actionDoneInPhase.
        Open("MiniGameMilk", milk->miniGameFinished);
        milk = Get<game::MiniGamePrepareMilk>(kMilk);
    }
    std::string Item(const char* name) const { return kMilk + "/Items/" + name; }
    game::MiniGamePrepareMilk* milk = nullptr;
};

TEST_F(MilkTest, FourItemsOneAfterTheOtherThenTheChannelAndTheCloseInTheSameFrame) {
    // The initialisation line comes a second after opening, with the re-initialisation.
    EXPECT_FALSE(LogContains("Inicijalizujemo"));
    StepSeconds(1.1f);
    EXPECT_TRUE(LogContains("Inicijalizujemo: Kettle"));
    EXPECT_TRUE(Draggable(Item("Kettle")));
    EXPECT_FALSE(Draggable(Item("Powder")));
    milk->ActionDoneInPhase();
    EXPECT_TRUE(LogContains("akcija doned mlekce 0"));
    EXPECT_TRUE(Draggable(Item("Powder")));
    EXPECT_FALSE(Draggable(Item("TeatItem")));
    milk->ActionDoneInPhase();
    EXPECT_TRUE(Draggable(Item("TeatItem")));
    // The last item's targets are fresh when it is released.
    auto* zone = Get<platform::Collider>(kMilk + "/ShakeZone");
    // Turned off by hand, so the check below passes only if releasing the Shaker turns its target
    // on again.
    zone->SetEnabled(false);
    Object(Item("Shaker"))->SetActive(true);
    milk->ActionDoneInPhase();
    EXPECT_TRUE(zone->enabled());
    EXPECT_TRUE(Draggable(Item("Shaker")));
    // Three of the four actions are done, which must not be enough to finish.
    EXPECT_EQ(raised, 0);
    // Index 3 releases no further item and is logged as unhandled, yet it completes the phase. No
    // time is stepped before the checks, so the raise and the close must happen inside this call.
    milk->ActionDoneInPhase();
    EXPECT_TRUE(LogContains("akcija doned mlekce 3"));
    EXPECT_TRUE(LogContains("Action not handeled: 3"));
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(Get<game::Menu>(kMilkPopUp)->IsOpen());
    milk->ActionDoneInPhase();
    EXPECT_EQ(raised, 1);
}

// What each step did stays in sight: the milk is drawn in front of the glass, not behind it, and
// the bottle the child shakes carries the milk and the teat.
TEST_F(MilkTest, TheMilkShowsInTheBottleAndTheBottleToShakeHasItsTeat) {
    platform::SceneObject* bottle = Object(kMilk + "/Bottle");
    auto indexOf = [bottle](const std::string& name) {
        for (int i = 0; i < bottle->childCount(); ++i)
            if (bottle->GetChild(i)->name == name) return i;
        return -1;
    };
    ASSERT_GE(indexOf("Glass"), 0);
    EXPECT_GT(indexOf("Milk"), indexOf("Glass")) << "later siblings are drawn in front";
    EXPECT_GT(indexOf("Teat"), indexOf("Glass"));
    platform::SceneObject* shaker = Object(Item("Shaker"));
    for (const char* part : {"Milk", "Teat"}) {
        platform::SceneObject* p = shaker->FindChild(part);
        ASSERT_NE(p, nullptr) << part;
        EXPECT_TRUE(p->activeSelf()) << part;
    }
}

// Every pop-up game shrinks to 0.9 on screens at least twice as wide as high, each time it opens.
struct Shape {
    int width;
    float scale;
};
class WideScreenTest : public KitchenTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(WideScreenTest, EachGameScalesItselfWhenItOpens) {
    // Set before the stages load, because the games pick their scale on opening.
    platform::Screen::SetSize(GetParam().width, 1080);
    struct Game {
        const char* stage;
        std::string path;
    };
    for (const Game& g :
         {Game{"MiniGameCooking", kCooking}, Game{"MiniGameMilk", kMilk},
          Game{"MiniGameMagicPotion", "Canvas/PopUps/PopUpMagicPotion/AnimationHolder/MagicPotion"}}) {
        LoadStage(g.stage);
        Step(2);
        const glm::vec3 scale = Object(g.path)->transform().localScale();
        EXPECT_FLOAT_EQ(scale.x, GetParam().scale) << g.stage;
        EXPECT_FLOAT_EQ(scale.y, GetParam().scale) << g.stage;
    }
}

// The limit is 2 * 1080 = 2160 and belongs to the wide side: 2159 keeps 1.0, 2160 already gives
// 0.9.
INSTANTIATE_TEST_SUITE_P(Shapes, WideScreenTest,
                         ::testing::Values(Shape{1440, 1.0f}, Shape{1920, 1.0f}, Shape{2159, 1.0f},
                                           Shape{2160, 0.9f}, Shape{2520, 0.9f}));

class KitchenBareTest : public testing_support::StageTest {};

TEST_F(KitchenBareTest, MissingItemsAndPartsAreLoggedAndNothingBreaks) {
    platform::SceneObject* root = platform::SceneObject::Create("Cooking");
    root->SetActive(false);
    auto* cooking = root->AddComponent<game::MiniGameCooking>();
    platform::SceneObject* notAnItem = platform::SceneObject::Create("Plate", root);
    cooking->levelConfig.resize(1);
    // Six entries match the six actions of the script. Entry 1 is an object without an ItemDrag,
    // which takes a different error path from the null ones.
    cooking->levelConfig[0].itemsInPhase = {nullptr, notAnItem, nullptr, nullptr, nullptr, nullptr};
    root->SetActive(true);
    for (int i = 0; i < 6; ++i)
        cooking->ActionDoneInPhase();
    // Outlasts the 4 s delay after the last action; the missing event and Menu are reported only
    // at that point.
    StepSeconds(4.5f);
    EXPECT_TRUE(LogContains("item 0 of phase 0 is not set"));
    EXPECT_TRUE(LogContains("item 1 of the cooking is not an ItemDrag"));
    EXPECT_TRUE(LogContains("pot is not set"));
    EXPECT_TRUE(LogContains("actionDoneInPhase is not set"));
    EXPECT_TRUE(LogContains("no Menu above the game"));

    platform::SceneObject* milkRoot = platform::SceneObject::Create("Milk");
    milkRoot->SetActive(false);
    auto* milk = milkRoot->AddComponent<game::MiniGamePrepareMilk>();
    milk->levelConfig.resize(1);
    // Two entries make the second action the last one. The milk game finishes inside that call, so
    // no waiting is needed before reading the log.
    milk->levelConfig[0].itemsInPhase = {nullptr, nullptr};
    milkRoot->SetActive(true);
    milk->ActionDoneInPhase();
    milk->ActionDoneInPhase();
    EXPECT_TRUE(LogContains("item 1 of phase 0 is not set"));
    EXPECT_TRUE(LogContains("miniGameFinished is not set"));
}

} // namespace

#include "support/ScreenShapes.h"

namespace {

class PopUpLayoutTest : public testing_support::EngineTest {};

// Every button, bottle, item and target of each pop-up, opened, at every landscape shape: on
// screen, big enough for a small finger, clear of the bottom edge.
TEST_F(PopUpLayoutTest, TapTargetsFitAtEveryShape) {
    for (const char* stage : {"MiniGameMagicPotion", "MiniGameCooking", "MiniGameMilk"}) {
        testing_support::TapTargetRules rules;
        // Lets the work that the games do about a second after opening finish before anything is
        // measured.
        rules.settleSeconds = 1.2f;
        EXPECT_GT(testing_support::ExpectTapTargetsFit(stage, rules), 0) << stage;
    }
}

} // namespace
