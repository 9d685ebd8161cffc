#include "levels/CareLevelStageTest.h"
#include "support/ScreenShapes.h"

#include "interaction/GameEvent.h"
#include "interaction/ItemDrag.h"
#include "levels/BabyCharacter.h"
#include "levels/PlaygroundLevelManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "tutorial/TutorialController.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

using namespace testing_support;
using game::PlaygroundLevelManager;
using platform::SceneObject;

namespace {

const std::string kPlay = "Canvas/Content/Playground/";

class PlaygroundLevelTest : public CareLevelStageTest {
protected:
    PlaygroundLevelManager* Load() {
        EXPECT_TRUE(platform::Stages::Load("Gameplay_Playground"));
        Step(2);
        SceneObject* o = SceneObject::Find("PlaygroundLevel");
        return o ? o->GetComponent<PlaygroundLevelManager>() : nullptr;
    }
    static SceneObject* At(const std::string& path) { return SceneObject::FindPath(kPlay + path, true); }
    static bool Shown(const std::string& path) { return At(path)->activeSelf(); }
    static game::ItemDrag* Drag(const std::string& path) { return At(path)->GetComponent<game::ItemDrag>(); }
    static bool Draggable(const std::string& path) {
        return Drag(path)->isDraggable && !Drag(path)->itemFinishedState();
    }
    static std::vector<bool> Storeys() {
        std::vector<bool> shown;
        for (int i = 0; i < 4; ++i)
            shown.push_back(Shown("CastleHolder/Level" + std::to_string(i)));
        return shown;
    }
    static float GrowOf(int storey) {
        return At("CastleHolder/Level" + std::to_string(storey) + "/Grow")->transform().localScale().x;
    }
    static std::string StateOf(const std::string& path) {
        return std::string(At(path)->GetComponent<platform::AnimationController>()->GetCurrentState(0).name);
    }
    static std::string BabyState(PlaygroundLevelManager* level) {
        auto* animator = level->baby()->GetComponentInChildren<platform::AnimationController>();
        return std::string(animator->GetCurrentState(0).name);
    }
    static std::string Thought(PlaygroundLevelManager* level) {
        return level->baby()->GetComponent<game::BabyCharacter>()->thought->sprite.path;
    }
    static bool PopUpOpen(int k) {
        return SceneObject::FindPath("Canvas/PopUps/PopUpCastle" + std::to_string(k), true)->activeSelf();
    }
    // At `end` to the float rounding of a world position set through the parents' transforms.
    static void ExpectAt(const std::string& path, glm::vec3 end) {
        const glm::vec3 at = At(path)->transform().position();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(at[axis], end[axis], 1e-4f) << path << " axis " << axis;
    }
    // The five castle phases done, up to the play phase.
    void BuildCastle(PlaygroundLevelManager* level) {
        for (int action = 0; action < 10; ++action) {
            level->ActionDoneInPhase();
            if (action == 5) StepSeconds(3.1f); // the spade comes back after the splash
        }
        ASSERT_EQ(level->phasesDoneCount(), 5);
    }
};

TEST_F(PlaygroundLevelTest, SetUpDressesTheBabyForPlayWithABigThoughtAndNoCastleYet) {
    for (const char* baby : {"BabyGirl", "BabyBoy"}) {
        game::GlobalVariables::selectedCharacter = baby;
        PlaygroundLevelManager* level = Load();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->baby(), nullptr) << baby;
        EXPECT_EQ(level->baby()->name, baby);
        EXPECT_EQ(level->baby()->transform().Find("AnimationHolder/CloudHolder")->localScale(),
                  glm::vec3(2.0f));
        auto* character = level->baby()->GetComponent<game::BabyCharacter>();
        EXPECT_TRUE(character->shirt.front()->activeSelf()) << baby;
        EXPECT_FALSE(character->bib->activeSelf()) << baby;
        EXPECT_EQ(Thought(level), "playground_items.svg#think_castle");
        EXPECT_EQ(Storeys(), (std::vector<bool>{false, false, false, false}));
        EXPECT_TRUE(Draggable("Bucket"));
        EXPECT_FALSE(Draggable("Spade"));
        EXPECT_FALSE(SceneObject::FindPath("Canvas/Content/ButtonNext", true)->activeSelf());
    }
    EXPECT_FALSE(LogContains("Level step"));
}

TEST_F(PlaygroundLevelTest, EachCastlePhaseShowsItsStoreyAndOpensItsDesign) {
    PlaygroundLevelManager* level = Load();
    struct Step {
        std::vector<bool> storeys; // after action 0 of the phase
        int popUp;                 // the castle pop-up it opens
        const char* released;      // the item made draggable by action 1
    };
    const std::vector<Step> steps{
        {{true, false, false, false}, 0, "Spade"}, {{true, true, false, false}, 1, "Bucket"},
        {{true, true, true, false}, 2, nullptr}, // the splash: the spade comes 3 s later
        {{true, true, true, false}, 2, "Bucket"},  {{true, true, true, true}, 3, "Teddy"},
    };
    for (size_t p = 0; p < steps.size(); ++p) {
        SCOPED_TRACE("phase " + std::to_string(p));
        level->ActionDoneInPhase();
        EXPECT_EQ(Storeys(), steps[p].storeys);
        EXPECT_TRUE(PopUpOpen(steps[p].popUp));
        StepSeconds(0.7f);
        EXPECT_FLOAT_EQ(GrowOf(p == 3 ? 2 : std::min<int>(int(p), 3)), 1.0f); // the storey has come up
        level->ActionDoneInPhase();
        if (steps[p].released) {
            EXPECT_TRUE(Draggable(steps[p].released));
        }
        StepSeconds(1.3f); // the pop-up has closed
        if (p == 2) StepSeconds(2.0f);
    }
    EXPECT_TRUE(LogContains("Phase not handeled: 1"));
    EXPECT_TRUE(LogContains("Phase not handeled: 4"));
    EXPECT_FALSE(LogContains("Action not handeled"));
    EXPECT_EQ(Thought(level), "playground_items.svg#think_swing");
    EXPECT_FALSE(LogContains("Level step"));
}

TEST_F(PlaygroundLevelTest, TheSplashKnocksTheThirdStoreyDownAndTheSpadeComesThreeSecondsLater) {
    PlaygroundLevelManager* level = Load();
    for (int i = 0; i < 5; ++i)
        level->ActionDoneInPhase();     // up to the third storey, its design open
    Drag("Spade")->isDraggable = false; // as the spade's own completion in phase 1 leaves it
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(GrowOf(2), 1.0f);
    level->ActionDoneInPhase(); // the design of the third storey is done
    Step(2);
    EXPECT_EQ(BabyState(level), "Action_Splash");
    EXPECT_EQ(StateOf("SandPile"), "PileSplash");
    StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(GrowOf(2), 0.0f); // knocked down
    EXPECT_FALSE(Draggable("Spade"));
    StepSeconds(2.1f); // 2.95 s after the splash
    EXPECT_FALSE(Draggable("Spade"));
    StepSeconds(0.1f);
    EXPECT_TRUE(Draggable("Spade"));
    level->ActionDoneInPhase(); // the spade: "Level2" is built again, the pile scooped
    Step(2);
    EXPECT_TRUE(Shown("CastleHolder/Level2"));
    EXPECT_EQ(StateOf("SandPile"), "PileScoop");
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(GrowOf(2), 1.0f);
}

TEST_F(PlaygroundLevelTest, TheSwingSwingsAndTheFirstToyIsFreeSevenSecondsLaterItsTargetsASecondBefore) {
    PlaygroundLevelManager* level = Load();
    BuildCastle(level);
    StepSeconds(1.0f);
    game::ItemDrag* duck = Drag("Duck");
    const size_t teddyTargets = Drag("Teddy")->targets.size();
    level->ActionDoneInPhase(); // the teddy is on the swing
    EXPECT_TRUE(LogContains("Swinging started "));
    Step(1);
    EXPECT_EQ(StateOf("Swing"), "Swinging");
    EXPECT_EQ(Thought(level), "");
    StepSeconds(4.95f);
    EXPECT_FALSE(duck->IsInvoking("ResetTargets"));
    EXPECT_EQ(Drag("Teddy")->targets.size(), teddyTargets);
    StepSeconds(0.1f); // 5 s: the calls are scheduled, the swing has lost its target
    EXPECT_EQ(Drag("Teddy")->targets.size(), teddyTargets - 1);
    EXPECT_TRUE(duck->IsInvoking("ResetTargets"));
    EXPECT_EQ(Thought(level), "playground_items.svg#think_slide");
    StepSeconds(0.9f); // 5.95 s
    EXPECT_TRUE(duck->IsInvoking("ResetTargets"));
    StepSeconds(0.1f); // 6.05 s: the targets are fresh, the duck not free yet
    EXPECT_FALSE(duck->IsInvoking("ResetTargets"));
    EXPECT_FALSE(Draggable("Duck"));
    StepSeconds(0.9f); // 6.95 s
    EXPECT_FALSE(Draggable("Duck"));
    StepSeconds(0.1f); // 7.05 s
    EXPECT_TRUE(Draggable("Duck"));
}

TEST_F(PlaygroundLevelTest, EachToySlidesDownToTheEndAndTheNextButtonComesTwoSecondsAfterTheLast) {
    PlaygroundLevelManager* level = Load();
    BuildCastle(level);
    level->ActionDoneInPhase(); // the swing
    StepSeconds(7.1f);
    const glm::vec3 end = level->slideEndPos->position();
    for (const char* toy : {"Duck", "Ball", "Car"}) {
        SCOPED_TRACE(toy);
        ASSERT_TRUE(Draggable(toy));
        level->ActionDoneInPhase();
        EXPECT_EQ(At(toy)->transform().localScale(), glm::vec3(0.3f, 0.3f, 1.0f));
        EXPECT_FALSE(Drag(toy)->isDraggable);
        StepSeconds(2.05f);
        if (std::string(toy) != "Car") {
            ExpectAt(toy, end);
            EXPECT_EQ(At(toy)->transform().localScale(), glm::vec3(0.4f, 0.4f, 1.0f));
        }
    }
    EXPECT_TRUE(level->levelFinishedState());
    EXPECT_TRUE(LogContains("Phase not handeled: 6"));
    EXPECT_TRUE(LogContains("Level is done"));
    SceneObject* next = SceneObject::FindPath("Canvas/Content/ButtonNext", true);
    EXPECT_TRUE(next->activeSelf()); // 2.05 s after the last slide was reported
    ExpectAt("Car", end);
    EXPECT_FALSE(Drag("Car")->isDraggable);
    EXPECT_FALSE(SceneObject::FindPath("Canvas/UIButtonsHolder/ButtonHome", true)->activeSelf());
}

// Every drag of the level, not only the first, is shown by the hand: once its item can be
// dragged and never before, and never while a castle design is open over the playground.
TEST_F(PlaygroundLevelTest, EveryDragGetsTheHandOnceItsItemIsFreeAndNoneWhileADesignIsOpen) {
    PlaygroundLevelManager* level = Load();
    ASSERT_NE(level, nullptr);
    auto castleDone = platform::Resources::Load<game::GameEvent>("MiniGames/CastleBuildDone");
    ASSERT_TRUE(castleDone);
    auto* tutorial = At("BucketTutorial")->GetComponent<game::TutorialController>();
    ASSERT_NE(tutorial, nullptr);
    const auto handShown = [] { return At("BucketTutorial/Hand/Pointer")->activeInHierarchy(); };
    struct Case {
        const char* item;
        const char* target;
        bool designed; // a castle design follows the drag
    };
    const Case drags[] = {
        {"Bucket", "CastleTarget", true},  {"Spade", "CastleTarget", true},
        {"Bucket", "CastleTarget", true},  {"Spade", "CastleTarget", true},
        {"Bucket", "CastleTarget", true},  {"Teddy", "Swing/Seat/SeatTarget", false},
        {"Duck", "Slide/SlideTop", false}, {"Ball", "Slide/SlideTop", false},
        {"Car", "Slide/SlideTop", false},
    };
    int phase = 0;
    for (const Case& c : drags) {
        SCOPED_TRACE(std::to_string(phase++) + " " + c.item);
        bool shown = false;
        for (int frame = 0; frame < 60 * 10 && !shown; ++frame) {
            Step(1);
            shown = handShown();
        }
        ASSERT_TRUE(shown) << "no hand within 10 s";
        EXPECT_TRUE(Draggable(c.item)) << "the hand shows an item that cannot be dragged yet";
        const game::TutorialStep* step = tutorial->GetCurrentStep();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->positionPoints.front().Get(), &At(c.item)->transform());
        EXPECT_EQ(step->positionPoints.back().Get(), &At(c.target)->transform());
        Drag(c.item)->ItemDone(); // as its target does when the child has worked it
        StepSeconds(0.35f);       // its wait, then OnItemDone
        if (!c.designed) continue;
        bool shownDuringDesign = false;
        for (int frame = 0; frame < 60 * 3; ++frame) {
            Step(1);
            shownDuringDesign = shownDuringDesign || handShown();
        }
        EXPECT_FALSE(shownDuringDesign);
        castleDone->Rise();
    }
    StepSeconds(5.0f);
    EXPECT_TRUE(level->levelFinishedState());
    EXPECT_EQ(tutorial->GetCurrentStep(), nullptr); // the tutorial is over with the last slide
    EXPECT_FALSE(handShown());
}

TEST_F(PlaygroundLevelTest, TheNextButtonWaitsTwoSeconds) {
    PlaygroundLevelManager* level = Load();
    level->LevelDone();
    SceneObject* next = SceneObject::FindPath("Canvas/Content/ButtonNext", true);
    EXPECT_TRUE(LogContains("Level is done"));
    StepSeconds(1.95f);
    EXPECT_FALSE(next->activeSelf());
    StepSeconds(0.1f);
    EXPECT_TRUE(next->activeSelf());
}

TEST_F(PlaygroundLevelTest, TheBannerIsHiddenAndForbiddenHereAndBackOnTheNextStage) {
    InstallFakeAds();
    Load();
    EXPECT_THAT(adsCalls, ::testing::Contains("hideBanner(true)"));
    EXPECT_THAT(adsCalls, ::testing::Not(::testing::Contains("showBanner(true)")));
    adsCalls.clear();
    ASSERT_TRUE(platform::Stages::Load("Gameplay_Lunch"));
    Step(2);
    EXPECT_THAT(adsCalls, ::testing::Contains("showBanner(true)"));
}

TEST_F(PlaygroundLevelTest, AMissingStoreyOrSandPileIsReportedAndTheLevelStillEnds) {
    PlaygroundLevelManager* level = Load();
    SceneObject::DestroyImmediate(At("CastleHolder/Level1"));
    SceneObject::DestroyImmediate(At("SandPile"));
    BuildCastle(level);
    EXPECT_TRUE(LogContains("the castle has no storey \"Level1\"; the step is skipped"));
    for (int i = 0; i < 4; ++i)
        level->ActionDoneInPhase();
    StepSeconds(2.1f);
    EXPECT_TRUE(level->levelFinishedState());
    EXPECT_TRUE(SceneObject::FindPath("Canvas/Content/ButtonNext", true)->activeSelf());
}

TEST_F(PlaygroundLevelTest, EveryTapTargetFitsAtEveryScreenShapeWithEveryPopUpOpen) {
    TapTargetRules rules;
    rules.prepare = [] { SceneObject::FindPath("Canvas/Content/ButtonNext", true)->SetActive(true); };
    EXPECT_GT(ExpectTapTargetsFit("Gameplay_Playground", rules), 0);
}

} // namespace
