#include "support/ScreenShapes.h"
#include "tutorial/StageTest.h"

#include "interaction/GameEvent.h"
#include "interaction/ItemDrag.h"
#include "levels/PlayroomLevelManager.h"
#include "minigames/MatchTheColor/MatchTheColorGameManager.h"
#include "minigames/MatchTheColor/MatchTheColorItem.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LineGraphic.h"
#include "shell/GlobalVariables.h"

namespace {

using game::PlayroomLevelManager;
using platform::SceneObject;

const std::string kRoom = "Canvas/Content/Room/";
const std::string kRails = kRoom + "RailsHolder";
const std::string kBear = kRoom + "BearHolder/Bear";
const std::string kMatch = "Canvas/PopUps/PopUpMatchTheColor";
const std::string kMatchGame = kMatch + "/AnimationHolder/Body";

class PlayroomLevelTest : public testing_support::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        game::GlobalVariables::selectedCharacter = "BabyGirl";
        LoadStage("Gameplay_Playroom");
        level = Get<PlayroomLevelManager>("PlayroomLevel");
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->baby(), nullptr);
    }
    std::string BabyState() const {
        auto* anim = level->baby()->GetComponentInChildren<platform::AnimationController>(true);
        return anim ? std::string(anim->GetCurrentState(0).name) : "<none>";
    }
    static bool RobotTappable() { return Get<platform::Button>(kRoom + "Robot")->interactable; }
    static platform::Collider* HugTarget() { return Get<platform::Collider>(kRoom + "BabyHug"); }
    // Carries the bear onto the baby and holds it there.
    void HugWithBear() {
        DragTo(CentreOf(kBear), CentreOf(kRoom + "BabyHug"), 12);
        StepSeconds(1.5f);
        PointerUp();
        StepSeconds(0.5f);
    }
    // Up to the robot's pop-up reporting done (actions 0 to 2).
    void MendTheRobot() {
        level->ActionDoneInPhase();
        StepSeconds(4.1f);
        Tap(kRoom + "Robot");
        StepSeconds(1.0f);
        ASSERT_TRUE(Object(kMatch)->activeInHierarchy());
        // Every colour joined: the game reports and closes itself.
        for (int colour = 0; colour < 4; ++colour)
            Get<game::MatchTheColorGameManager>(kMatchGame)->Matched(colour);
    }
    int Actions() const { return level->actionsDoneInPhaseCount(); }

    PlayroomLevelManager* level = nullptr;
};

TEST_F(PlayroomLevelTest, TheBabySitsAtEightTenthsInItsOwnClothes) {
    EXPECT_EQ(level->baby()->name, "BabyGirl");
    const glm::vec3 scale = level->baby()->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, 0.8f);
    EXPECT_FLOAT_EQ(scale.y, 0.8f);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
    EXPECT_TRUE(LogContains("Set Phase: 0"));
    EXPECT_FALSE(Object("Canvas/Content/ButtonNext")->activeSelf());
}

TEST_F(PlayroomLevelTest, FourSecondsInTheBabyKicksAndTheBarrierComesDownWithoutAnyInput) {
    StepSeconds(3.9f);
    EXPECT_NE(StateOf(kRails, 1), "RampClosed");
    EXPECT_NE(BabyState(), "Action_Kick");
    StepSeconds(0.15f);
    EXPECT_EQ(StateOf(kRails, 1), "RampClosed");
    EXPECT_EQ(BabyState(), "Action_Kick");
    EXPECT_EQ(Actions(), 0);
}

TEST_F(PlayroomLevelTest, TheWagonLiftsTheBarrierAndTheRobotCanBeTappedOnlyFourSecondsLater) {
    StepSeconds(4.5f);
    // The wagon carried behind the train with the real pointer.
    DragTo(CentreOf(kRoom + "Wagon"), CentreOf(kRails + "/Train/WagonPlace"), 12);
    ASSERT_GE(SecondsUntil([&] { return Actions() == 1; }, 3.0f), 0.0f);
    PointerUp();
    EXPECT_EQ(StateOf(kRails, 0), "TrainIdle");
    EXPECT_EQ(StateOf(kRails, 1), "RampOpen");
    EXPECT_EQ(BabyState(), "Action_Splash");
    EXPECT_EQ(StateOf(kRoom + "Robot/AnimationHolder"), "RobotBroken");
    EXPECT_FALSE(RobotTappable());
    StepSeconds(3.8f);
    Tap(kRoom + "Robot");
    EXPECT_EQ(Actions(), 1) << "the robot takes no tap before four seconds";
    EXPECT_FALSE(Object(kMatch)->activeSelf());
    StepSeconds(0.3f);
    EXPECT_TRUE(RobotTappable());
    Tap(kRoom + "Robot");
    EXPECT_EQ(Actions(), 2);
    EXPECT_FALSE(RobotTappable());
    StepSeconds(1.0f);
    EXPECT_TRUE(Object(kMatch)->activeInHierarchy());
}

TEST_F(PlayroomLevelTest, TheBearGetsItsHatAtFiveSecondsAndCanBeCarriedOnlyFromSix) {
    MendTheRobot();
    EXPECT_EQ(Actions(), 3);
    EXPECT_EQ(StateOf(kRoom + "Robot/AnimationHolder"), "RobotIdle");
    EXPECT_FALSE(HugTarget()->enabled());
    StepSeconds(4.9f);
    EXPECT_FALSE(Object(kBear + "/Hat")->activeSelf());
    StepSeconds(0.2f);
    EXPECT_EQ(StateOf(kRoom + "BearHolder"), "BearHat");
    EXPECT_EQ(BabyState(), "Action_Splash");
    // Between the hat and the sixth second the bear stays where it is.
    const glm::vec3 home = Object(kBear)->transform().position();
    DragTo(CentreOf(kBear), CentreOf(kRoom + "BabyHug"), 10);
    EXPECT_EQ(Object(kBear)->transform().position(), home);
    PointerUp();
    EXPECT_EQ(Actions(), 3);
    StepSeconds(0.8f);
    EXPECT_TRUE(HugTarget()->enabled());
    EXPECT_TRUE(Get<game::ItemDrag>(kBear)->isDraggable);
}

TEST_F(PlayroomLevelTest, TheHugEndsTheLevelWithTheBearUprightInItsIdleState) {
    MendTheRobot();
    StepSeconds(6.5f);
    ASSERT_FALSE(Object(kMatch)->activeSelf());
    // The hat's wiggle leaves the bear leaning.
    EXPECT_NE(Object(kBear)->transform().localEulerAngles().z, 0.0f);
    HugWithBear();
    EXPECT_TRUE(level->levelFinishedState());
    EXPECT_TRUE(LogContains("Action not handeled: 3"));
    EXPECT_TRUE(LogContains("Phase not handeled: 1"));
    EXPECT_TRUE(LogContains("Level is done"));
    EXPECT_EQ(StateOf(kRoom + "BearHolder"), "BearIdle");
    EXPECT_EQ(Object(kBear)->transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Object("Canvas/Content/ButtonNext")->activeSelf());
    EXPECT_FALSE(Object("Canvas/UIButtonsHolder/ButtonHome")->activeSelf());
}

TEST_F(PlayroomLevelTest, InThePlayroomMatchTheColorOffersNoExitAndEndsWithTheWiresWithoutAFade) {
    level->ActionDoneInPhase();
    StepSeconds(4.1f);
    Tap(kRoom + "Robot");
    StepSeconds(1.0f);
    auto* game = Get<game::MatchTheColorGameManager>(kMatchGame);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(Object(kMatchGame + "/ButtonExit")->activeSelf());
    // The back key is spent on the open pop-up but does not take the robot's wires away.
    platform::Input::SetKeyPressed(platform::Key::Back, true);
    Step(1);
    platform::Input::SetKeyPressed(platform::Key::Back, false);
    StepSeconds(1.5f);
    EXPECT_TRUE(Object(kMatch)->activeSelf());
    for (int colour = 0; colour < 4; ++colour)
        game->Matched(colour);
    EXPECT_EQ(Actions(), 3);
    auto* group = game->GetComponent<platform::CanvasGroup>();
    StepSeconds(0.9f);
    for (auto* line : game->sceneObject().GetComponentsInChildren<platform::LineGraphic>(true))
        EXPECT_TRUE(line->enabled());
    StepSeconds(0.2f);
    for (auto* line : game->sceneObject().GetComponentsInChildren<platform::LineGraphic>(true))
        EXPECT_FALSE(line->enabled());
    EXPECT_EQ(StateOf(kMatchGame + "/AnimationHolder"), "WiresConnect");
    EXPECT_GE(group->alpha, 1.0f);
    StepSeconds(1.5f);
    EXPECT_GE(group->alpha, 1.0f) << "no fade: the pop-up's own close takes it away";
    StepSeconds(1.5f);
    EXPECT_FALSE(Object(kMatch)->activeSelf());
}

TEST_F(PlayroomLevelTest, RailsWithoutTheirStatesAreNamed) {
    // The bear's controller has none of the rails' states.
    level->railsAnimator = Get<platform::AnimationController>(kRoom + "BearHolder");
    StepSeconds(4.1f);
    EXPECT_TRUE(LogContains("no state \"RampClosed\""));
    level->ActionDoneInPhase();
    EXPECT_TRUE(LogContains("no state \"TrainIdle\""));
    EXPECT_TRUE(LogContains("no state \"RampOpen\""));
    EXPECT_EQ(Actions(), 1);
}

TEST_F(PlayroomLevelTest, BrokenContentIsNamedAndTheLevelGoesOn) {
    level->railsAnimator = nullptr;
    StepSeconds(4.1f);
    EXPECT_TRUE(LogContains("railsAnimator is not set; \"RampClosed\" is not played"));
    // A robot without its button and animation states.
    Object(kRoom + "Robot")->GetComponent<platform::Button>()->SetEnabled(false);
    SceneObject* robot = Object(kRoom + "Robot");
    robot->GetChild(0)->SetParent(nullptr, true);
    level->ActionDoneInPhase();
    StepSeconds(4.1f);
    level->ActionDoneInPhase(); // the robot's tap, as its button cannot
    StepSeconds(1.0f);
    for (int colour = 0; colour < 4; ++colour)
        Get<game::MatchTheColorGameManager>(kMatchGame)->Matched(colour);
    EXPECT_TRUE(LogContains("has no animation controller below it for \"RobotIdle\""));
    EXPECT_EQ(Actions(), 3);
    StepSeconds(6.5f);
    HugWithBear();
    EXPECT_TRUE(level->levelFinishedState());
}

TEST_F(PlayroomLevelTest, EveryTapTargetFitsAtEveryScreenShapeWithEachPopUpOpen) {
    testing_support::TapTargetRules rules;
    rules.prepare = [] { SceneObject::FindPath("Canvas/Content/ButtonNext", true)->SetActive(true); };
    EXPECT_GT(testing_support::ExpectTapTargetsFit("Gameplay_Playroom", rules), 0);
}

} // namespace
