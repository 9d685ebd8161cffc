#include "levels/CareLevelStageTest.h"
#include "support/ScreenShapes.h"

#include "interaction/ItemDrag.h"
#include "levels/BabyCharacter.h"
#include "levels/LunchLevelManager.h"
#include "levels/StepHint.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRect.h"
#include "tutorial/TutorialController.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>

using namespace testing_support;
using game::LunchLevelManager;
using platform::SceneObject;

namespace {

constexpr const char* kAspectFix = "Canvas/Content/AspectFix";

class LunchLevelTest : public CareLevelStageTest {
protected:
    LunchLevelManager* Load(const std::string& stage = "Gameplay_Lunch") {
        EXPECT_TRUE(platform::Stages::Load(stage));
        Step(2);
        SceneObject* o = SceneObject::Find(stage == "Gameplay_Lunch" ? "LunchLevel" : "Level");
        return o ? o->GetComponent<LunchLevelManager>() : nullptr;
    }
    static SceneObject* At(const std::string& path) {
        return SceneObject::FindPath(std::string(kAspectFix) + "/" + path, true);
    }
    static bool Draggable(const std::string& path) {
        auto* drag = At(path)->GetComponent<game::ItemDrag>();
        return drag->isDraggable && !drag->itemFinishedState();
    }
    static bool Interactable(const std::string& path) {
        return At(path)->activeInHierarchy() && At(path)->GetComponent<platform::Button>()->interactable;
    }
    static std::string Thought(LunchLevelManager* level) {
        return level->baby()->GetComponent<game::BabyCharacter>()->thought->sprite.path;
    }
    static void Act(LunchLevelManager* level, int times = 1) {
        for (int i = 0; i < times; ++i)
            level->ActionDoneInPhase();
    }
};

TEST_F(LunchLevelTest, OnlyAScreenWiderThanTwoToOneMovesAndShrinksTheLayout) {
    struct Case {
        int width;
        bool fitted;
    };
    // At a height of 1080 the limit is a width of 2160. Exactly 2160 keeps the normal layout, so
    // the comparison is strict, while 2268, a ratio of 2.1, is fitted.
    for (const Case c :
         {Case{2268, true}, Case{2160, false}, Case{1920, false}, Case{1440, false}, Case{2520, true}}) {
        platform::Screen::SetSize(c.width, 1080);
        // The stage is loaded again for each width, so every case starts from the authored layout
        // and not from one already shrunk.
        ASSERT_NE(Load(), nullptr);
        auto* fix = dynamic_cast<platform::UiRect*>(&SceneObject::FindPath(kAspectFix)->transform());
        ASSERT_NE(fix, nullptr);
        EXPECT_EQ(fix->localScale(), c.fitted ? glm::vec3(0.9f, 0.9f, 1.0f) : glm::vec3(1.0f)) << c.width;
        EXPECT_EQ(fix->anchoredPosition(), c.fitted ? glm::vec2(0.0f, -220.0f) : glm::vec2(0.0f)) << c.width;
    }
}

TEST_F(LunchLevelTest, SetUpPlacesTheChosenBabyThinkingOfPorridge) {
    for (const char* baby : {"BabyGirl", "BabyBoy"}) {
        game::GlobalVariables::selectedCharacter = baby;
        LunchLevelManager* level = Load();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->baby(), nullptr) << baby;
        EXPECT_EQ(level->baby()->name, baby);
        EXPECT_EQ(level->baby()->transform().parent(), &At("BabyHolder")->transform());
        EXPECT_EQ(Thought(level), "lunch_thoughts.svg#porridge");
        EXPECT_FALSE(SceneObject::FindPath("Canvas/Content/ButtonNext", true)->activeSelf());
        EXPECT_TRUE(SceneObject::FindPath("Canvas/UIButtonsHolder/ButtonHome")->activeSelf());
        EXPECT_TRUE(Interactable("ButtonStove"));
        // The spoon stays locked until the cooking is done, so the player cannot skip ahead of the
        // stove.
        EXPECT_FALSE(Draggable("Jar/Spoon"));
    }
    EXPECT_FALSE(LogContains("Level step"));
}

TEST_F(LunchLevelTest, TheCookingReleasesTheSpoonAndThePotionButtonComesThreeSecondsAfterIt) {
    LunchLevelManager* level = Load();
    Act(level); // the stove
    EXPECT_FALSE(At("ButtonStove")->activeSelf());
    EXPECT_TRUE(SceneObject::FindPath("Canvas/PopUps/PopUpCooking")->activeSelf());
    Act(level); // the cooking is done
    EXPECT_TRUE(Draggable("Jar/Spoon"));
    EXPECT_TRUE(At("Jar/Spoon/Food")->activeSelf());
    EXPECT_TRUE(At("Jar/Poridge")->GetComponent<platform::Image>()->enabled());
    Act(level); // the first spoonful
    EXPECT_FALSE(At("Jar/Spoon/Food")->activeSelf());
    EXPECT_EQ(At("Jar")->GetComponent<platform::AnimationController>()->GetCurrentState().name, "JarSpill");
    // The two waits bracket the delay: nothing at 2.95 s, and the button at 3.01 s.
    StepSeconds(2.95f);
    EXPECT_FALSE(At("Jar/ButtonPotion")->activeSelf());
    StepSeconds(0.06f);
    EXPECT_TRUE(Interactable("Jar/ButtonPotion"));
    Act(level); // the potion button
    EXPECT_FALSE(At("Jar/ButtonPotion")->activeSelf());
    // The potion button also returns the jar from its spill animation to idle.
    EXPECT_EQ(At("Jar")->GetComponent<platform::AnimationController>()->GetCurrentState().name, "JarIdle");
    EXPECT_TRUE(SceneObject::FindPath("Canvas/PopUps/PopUpMagicPotion")->activeSelf());
    EXPECT_FALSE(LogContains("Level step"));
}

TEST_F(LunchLevelTest, TheFaceWearsThePorridgesColourAndTheMilkIsWhite) {
    LunchLevelManager* level = Load();
    Act(level, 4); // up to the potion
    // The potion made the porridge green; the spoon carries it.
    const platform::Color green{0.3f, 0.8f, 0.35f, 1.0f};
    At("Jar/Spoon/Food")->GetComponent<platform::Image>()->color = green;
    Act(level); // the potion is done: the spoon again
    Act(level); // the second spoonful
    platform::SceneObject* napkin = At("Napkin");
    auto* drag = napkin->GetComponent<game::ItemDrag>();
    ASSERT_FALSE(drag->targets.empty());
    platform::SceneObject* target = &drag->targets[0]->sceneObject();
    ASSERT_GT(target->childCount(), 0);
    const platform::Color mess = target->GetChild(0)->GetComponent<platform::Image>()->color;
    EXPECT_NEAR(mess.r, green.r, 1e-6f);
    EXPECT_NEAR(mess.g, green.g, 1e-6f);
    EXPECT_NEAR(mess.b, green.b, 1e-6f);
    Act(level, 3); // the napkin, the carrot, the napkin
    Act(level, 2); // the milk pop-up, and the bottle filled
    const platform::Color milk = At("BottleHolder/Bottle/Milk")->GetComponent<platform::Image>()->color;
    EXPECT_GT(milk.b, 0.9f) << "white, not the juice's yellow";
    EXPECT_GT(milk.g, 0.95f);
}

// An item at work on the baby's face shows its progress bar where it hides nothing of the face's
// eyes: each item is put on its first target, and its bar's rectangle must miss the open eyes.
TEST_F(LunchLevelTest, NoProgressBarCoversTheBabysEyes) {
    LunchLevelManager* level = Load();
    ASSERT_NE(level->baby(), nullptr);
    // The open eyes, wherever they sit in the baby's parts.
    SceneObject* eyes = nullptr;
    std::function<void(SceneObject&)> findEyes = [&](SceneObject& o) {
        if (o.name == "EyesOpen") eyes = &o;
        for (int i = 0; i < o.childCount() && !eyes; ++i)
            findEyes(*o.GetChild(i));
    };
    findEyes(*level->baby());
    ASSERT_NE(eyes, nullptr);
    auto rectOf = [](SceneObject* o, glm::vec2& lo, glm::vec2& hi) {
        platform::Canvas::SyncAll();
        glm::vec3 c[4];
        platform::UiRect::Of(o)->GetWorldCorners(c);
        lo = glm::min(glm::vec2(c[0]), glm::vec2(c[2]));
        hi = glm::max(glm::vec2(c[0]), glm::vec2(c[2]));
    };
    int checked = 0;
    std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        auto* drag = o.GetComponent<game::ItemDrag>();
        if (drag && drag->progressBar && !drag->targets.empty() && drag->targets[0]) {
            SCOPED_TRACE(o.Path());
            o.transform().SetPosition(drag->targets[0]->transform().position());
            glm::vec2 barLo, barHi, eyeLo, eyeHi;
            // The bar is the fill's frame (the fill's parent).
            SceneObject* fill = &drag->progressBar->sceneObject();
            rectOf(fill->parent() ? fill->parent() : fill, barLo, barHi);
            rectOf(eyes, eyeLo, eyeHi);
            const bool overlap =
                barLo.x < eyeHi.x && eyeLo.x < barHi.x && barLo.y < eyeHi.y && eyeLo.y < barHi.y;
            EXPECT_FALSE(overlap) << "the bar lies across the eyes";
            ++checked;
        }
        for (int i = 0; i < o.childCount(); ++i)
            visit(*o.GetChild(i));
    };
    visit(*SceneObject::FindPath(kAspectFix, true));
    EXPECT_GE(checked, 4) << "the spoons, the carrot, the bottle, the glass";
}

TEST_F(LunchLevelTest, TheThoughtFollowsThePhasesAndIsGoneWhileTheBabyEats) {
    LunchLevelManager* level = Load();
    // Holds the thought from set-up, so the list compared below starts before the first action.
    std::vector<std::string> thoughts{Thought(level)};
    auto note = [&] { thoughts.push_back(Thought(level)); };
    // An empty entry in the list means the thought is hidden. These six actions stop one short of
    // the seven that phase 0 needs, so the next one brings the carrot.
    Act(level, 6); // up to the second spoonful: the baby eats
    note();
    Act(level); // the napkin: phase 0 is done
    note();
    Act(level); // the carrot
    note();
    Act(level); // the napkin: phase 1 is done
    note();
    Act(level, 3); // the milk, the bottle: the baby drinks
    note();
    Act(level); // the napkin: phase 2 is done
    note();
    EXPECT_THAT(thoughts,
                ::testing::ElementsAre("lunch_thoughts.svg#porridge", "", "lunch_thoughts.svg#carrot", "",
                                       "lunch_thoughts.svg#milk", "", "lunch_thoughts.svg#juice"));
}

TEST_F(LunchLevelTest, TheGlassComesFourAndAHalfSecondsAfterTheJuiceButtonAndTheLevelEnds) {
    LunchLevelManager* level = Load();
    // Seven, two and four actions finish the first three phases.
    Act(level, 13);
    EXPECT_EQ(level->phasesDoneCount(), 3);
    EXPECT_TRUE(Interactable("JuiceHolder/ButtonJuice"));
    Act(level); // the juice button
    // The button is disabled at once but stays visible until the glass arrives, so a second press
    // cannot report another action during the wait.
    EXPECT_FALSE(At("JuiceHolder/ButtonJuice")->GetComponent<platform::Button>()->interactable);
    // 4.45 s and then 4.51 s enclose the delay of four and a half seconds.
    StepSeconds(4.45f);
    EXPECT_TRUE(At("JuiceHolder/ButtonJuice")->activeSelf());
    EXPECT_FALSE(Draggable("JuiceHolder/Glass"));
    StepSeconds(0.06f);
    EXPECT_FALSE(At("JuiceHolder/ButtonJuice")->activeSelf());
    EXPECT_TRUE(Draggable("JuiceHolder/Glass"));
    Act(level); // the glass: the napkin follows 3.5 s later
    // The napkin is used in the earlier phases too, so only a reset logged from here on may count.
    platform::Log::ClearCapture();
    StepSeconds(3.45f);
    EXPECT_FALSE(LogContains("ItemReset Napkin"));
    StepSeconds(0.06f);
    EXPECT_TRUE(LogContains("ItemReset Napkin"));
    Act(level); // the napkin: the level is done
    ASSERT_TRUE(level->levelFinishedState());
    // The manager sets phase 4 after the last one, and the script has no handler for it; this line
    // is the normal end of a finished level.
    EXPECT_TRUE(LogContains("Phase not handeled: 4"));
    EXPECT_TRUE(LogContains("Level is done"));
    EXPECT_TRUE(SceneObject::FindPath("Canvas/Content/ButtonNext", true)->activeSelf());
    EXPECT_FALSE(SceneObject::FindPath("Canvas/UIButtonsHolder/ButtonHome", true)->activeSelf());
    EXPECT_FALSE(LogContains("Level step"));
}

TEST_F(LunchLevelTest, WithoutItsCharacterTheLevelSaysSoAndStillPlays) {
    game::GlobalVariables::selectedCharacter = "BabyNobody";
    LunchLevelManager* level = Load();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->baby(), nullptr);
    EXPECT_TRUE(LogContains("the character template \"Characters/BabyNobody\" could not be loaded"));
    // Sixteen actions are the whole level, so every step that would touch the baby has to cope
    // with there being none.
    Act(level, 16);
    EXPECT_TRUE(level->levelFinishedState());
    EXPECT_TRUE(LogContains("Level is done"));
}

TEST_F(LunchLevelTest, BrokenContentIsReportedStepByStep) {
    game::GlobalVariables::selectedCharacter = "TestBaby";
    // The layout is only looked up on a screen wider than two to one, so the missing "AspectFix"
    // would not be reported at the default size.
    platform::Screen::SetSize(2268, 1080);
    LunchLevelManager* level = Load("LunchBroken");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(LogContains("LunchLevelManager: there is no \"AspectFix\" to fit to the wide screen"));
    EXPECT_TRUE(LogContains("the thought sprite \"lunch_no_such_thought.svg#soup\" is not found"));
    Act(level); // opens a pop-up that is none
    EXPECT_TRUE(LogContains(
        "Level step on Canvas/Content/NotAPopUp: it is not a pop-up (it has no Menu), so it is not opened"));
    // The step goes on after the pop-up is refused: the button is hidden all the same.
    EXPECT_FALSE(SceneObject::FindPath("Canvas/Content/ButtonCook", true)->activeSelf());
    Act(level); // releases an item that is not set
    EXPECT_TRUE(
        LogContains("Level on Level: item 2 of phase 0 is not set (or is gone); the step is skipped"));
    Act(level,
        5); // the end of the phase asks for a thought there is none of, and an item of a phase too short
    EXPECT_TRUE(LogContains("thoughts has no entry 1; the thought is not shown"));
    EXPECT_TRUE(LogContains("Level on Level: item 0 of phase 1 is not set"));
    // The config's phase 1 is shorter than the script expects, so the step that asks for its item
    // 1 is skipped and the same action ends the level.
    Act(level);
    EXPECT_TRUE(LogContains("levelConfig has no item 1 in phase 1"));
    EXPECT_TRUE(LogContains("Level is done"));
}

TEST_F(LunchLevelTest, AnEmptyLevelConfigLeavesAnInertLevel) {
    SceneObject* o = SceneObject::Create("Level");
    // Deactivated before the component is added, so the level is created only once the character
    // has been chosen.
    o->SetActive(false);
    auto* level = o->AddComponent<LunchLevelManager>();
    game::GlobalVariables::selectedCharacter = "TestBaby";
    o->SetActive(true);
    EXPECT_TRUE(LogContains("Level on Level: levelConfig is empty"));
    EXPECT_TRUE(LogContains("characterHolder is not set"));
    Act(level, 2);
    EXPECT_EQ(LogCount("levelConfig has no phase 0; the action is ignored"), 2);
    // With no phases the level must stay unfinished and not count as complete from the start.
    EXPECT_FALSE(LogContains("Level is done"));
}

} // namespace

namespace {

TEST_F(LunchLevelTest, EveryTapTargetFitsAtEveryScreenShape) {
    // The helper is given the stage name and these rules, whose prepare step brings the stage into
    // the state to be measured.
    TapTargetRules rules;
    // The buttons and items that come later in play are checked too.
    rules.prepare = [] {
        // These start hidden, and a check of the freshly loaded stage would pass over them.
        for (const char* path :
             {"Jar/ButtonPotion", "MilkCorner/ButtonMilk", "BottleHolder", "JuiceHolder/ButtonJuice"})
            SceneObject::FindPath(std::string(kAspectFix) + "/" + path, true)->SetActive(true);
        SceneObject::FindPath("Canvas/Content/ButtonNext", true)->SetActive(true);
    };
    // A result of zero would mean that no target was measured, so it fails the test.
    EXPECT_GT(ExpectTapTargetsFit("Gameplay_Lunch", rules), 0);
}

} // namespace

namespace {

// Every step's first thing to touch (each button and each draggable item of the phases) has a
// hint whose hand starts on it; the hint shows as the level starts on the stove, and while the
// hand taps, the stove keeps at least its size at rest, so its tap target never shrinks.
TEST_F(LunchLevelTest, EveryStepsFirstThingToTouchHasTheHandWhichNeverShrinksIt) {
    LunchLevelManager* level = Load();
    ASSERT_NE(level, nullptr);
    std::vector<game::StepHint*> hints;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        if (auto* hint = o.GetComponent<game::StepHint>()) hints.push_back(hint);
        for (int i = 0; i < o.childCount(); ++i)
            collect(*o.GetChild(i));
    };
    collect(*SceneObject::FindPath(kAspectFix));
    int steps = 0;
    for (const game::Phase& phase : level->levelConfig)
        for (const platform::Ref<SceneObject>& ref : phase.itemsInPhase) {
            SceneObject* item = ref.Get();
            ASSERT_NE(item, nullptr);
            if (!item->GetComponent<platform::Button>() && !item->GetComponent<game::ItemDrag>()) continue;
            ++steps;
            SCOPED_TRACE(item->Path());
            const auto hint = std::find_if(hints.begin(), hints.end(),
                                           [&](game::StepHint* h) { return h->item.Get() == item; });
            ASSERT_NE(hint, hints.end()) << "no hint for this step";
            ASSERT_NE((*hint)->hint.Get(), nullptr);
            auto* tutorial = (*hint)->hint->GetComponent<game::TutorialController>();
            ASSERT_NE(tutorial, nullptr);
            ASSERT_FALSE(tutorial->tutorialSteps.empty());
            ASSERT_FALSE(tutorial->tutorialSteps[0].positionPoints.empty());
            EXPECT_EQ(tutorial->tutorialSteps[0].positionPoints[0].Get(), &item->transform());
        }
    EXPECT_EQ(steps, 13) << "the phases' buttons and items, the napkin and the spoon counted each time";

    SceneObject* stove = At("ButtonStove");
    auto sizeOf = [](SceneObject* o) {
        platform::Canvas::SyncAll();
        glm::vec3 c[4];
        platform::UiRect::Of(o)->GetWorldCorners(c);
        return glm::vec2(c[2] - c[0]);
    };
    const glm::vec2 rest = sizeOf(stove);
    StepSeconds(0.6f); // the hint's delay
    EXPECT_TRUE(At("Hints/Stove/Tutorial/Hand/Pointer")->activeInHierarchy());
    glm::vec2 smallest = rest;
    for (int frame = 0; frame < 180; ++frame) {
        Step(1);
        smallest = glm::min(smallest, sizeOf(stove));
    }
    EXPECT_GE(smallest.x, rest.x - 1e-4f);
    EXPECT_GE(smallest.y, rest.y - 1e-4f);
    EXPECT_TRUE(At("Hints/Stove/Tutorial")->activeInHierarchy());
    const glm::vec3 hand = At("Hints/Stove/Tutorial/Hand")->transform().position();
    EXPECT_LT(glm::distance(glm::vec2(hand), glm::vec2(stove->transform().position())), 0.01f)
        << "the hand taps on the stove";
}

} // namespace
