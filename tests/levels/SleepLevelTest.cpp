#include "levels/CareLevelStageTest.h"
#include "levels/LevelTest.h"
#include "support/ScreenShapes.h"

#include "interaction/ItemDrag.h"
#include "levels/BabyCharacter.h"
#include "levels/SleepLevelManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace testing_support;
using game::SleepLevelManager;
using platform::SceneObject;

namespace {

constexpr const char* kRoom = "Canvas/Content/Room/";

class SleepLevelTest : public CareLevelStageTest {
protected:
    SleepLevelManager* Load() {
        EXPECT_TRUE(platform::Stages::Load("Gameplay_Sleep"));
        Step(2);
        SceneObject* o = SceneObject::Find("SleepLevel");
        return o ? o->GetComponent<SleepLevelManager>() : nullptr;
    }
    static SceneObject* At(const std::string& path) { return SceneObject::FindPath(kRoom + path, true); }
    static bool Draggable(SceneObject* o) {
        auto* drag = o->GetComponent<game::ItemDrag>();
        return drag->isDraggable && !drag->itemFinishedState();
    }
    static std::string Thought(SleepLevelManager* level) {
        return level->baby()->GetComponent<game::BabyCharacter>()->thought->sprite.path;
    }
    static void Act(SleepLevelManager* level, int times = 1) {
        for (int i = 0; i < times; ++i)
            level->ActionDoneInPhase();
    }
    // Up to the end of phase 1, with the waits its steps need.
    void ToPhaseTwo(SleepLevelManager* level) {
        Act(level, 2);
        StepSeconds(2.1f);
        Act(level, 6);
    }
};

TEST_F(SleepLevelTest, TheGirlSeesHerOwnPicturesAndTheFirstThoughtIsHerRattle) {
    struct Case {
        const char* baby;
        const char* rattle;
    };
    for (const Case c :
         {Case{"BabyGirl", "sleep_items.svg#rattle_girl"}, Case{"BabyBoy", "sleep_items.svg#rattle_boy"},
          Case{"", "sleep_items.svg#rattle_boy"}}) {
        game::GlobalVariables::selectedCharacter = c.baby;
        SleepLevelManager* level = Load();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->baby(), nullptr);
        EXPECT_EQ(Thought(level), c.rattle) << c.baby;
        EXPECT_EQ(At("Rattle")->GetComponent<platform::Image>()->sprite.path, c.rattle);
        const bool girl = std::string(c.baby) == "BabyGirl";
        for (size_t i = 0; i < level->imagesToReplace.size(); ++i)
            EXPECT_EQ(level->imagesToReplace[i]->sprite == level->replacementSprites[i], girl)
                << c.baby << " " << i;
        auto* character = level->baby()->GetComponent<game::BabyCharacter>();
        EXPECT_TRUE(character->dieper->activeSelf());
        EXPECT_TRUE(character->bib->activeSelf());
        EXPECT_TRUE(character->onesie[0]->activeSelf());
        // The rattle's target rides on the baby's body, fourth among the torso's children.
        SceneObject* target = SceneObject::Find("RattleTarget");
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->transform().parent(), level->baby()->transform().Find("AnimationHolder/Torso"));
        EXPECT_EQ(target->transform().GetSiblingIndex(), 3);
    }
}

TEST_F(SleepLevelTest, TheRattleFallsByTheCotAndIsDraggableAgainExactlyTwoSecondsAfterTheToys) {
    SleepLevelManager* level = Load();
    SceneObject* rattle = At("Rattle");
    Act(level); // the rattle: the toys open with the first one marked, the thought goes
    EXPECT_TRUE(SceneObject::FindPath("Canvas/PopUps/PopUpToys")->activeSelf());
    EXPECT_TRUE(
        SceneObject::FindPath(
            "Canvas/PopUps/PopUpToys/AnimationHolder/List/Content/SleepToysGirl_0/SelectedImage", true)
            ->activeSelf());
    EXPECT_EQ(Thought(level), "");
    Act(level); // the toy chosen
    EXPECT_EQ(level->phasesDoneCount(), 1);
    platform::Log::ClearCapture();
    StepSeconds(1.95f);
    EXPECT_FALSE(LogContains("ItemReset Rattle"));
    EXPECT_GT(std::abs(rattle->transform().position().y + 3.5f), 0.5f);
    StepSeconds(0.06f);
    EXPECT_TRUE(LogContains("ItemReset Rattle"));
    EXPECT_TRUE(Draggable(rattle));
    EXPECT_NEAR(rattle->transform().position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(rattle->transform().position().y, -3.5f, 1e-4f);
}

// Put away on the shelf after the story, the rattle stays in sight at every screen shape with
// the banner showing: on the screen and clear of the corner buttons.
TEST_F(SleepLevelTest, TheRattlePutAwayAfterTheStoryIsOnScreenAndClearOfTheCornerButtons) {
    InstallDefaultAds();
    for (const ScreenShape& shape : kLandscapeShapes) {
        SCOPED_TRACE(shape.name);
        platform::Screen::SetSize(shape.width, shape.height);
        SleepLevelManager* level = Load();
        ASSERT_NE(level, nullptr);
        Act(level, 2);
        StepSeconds(2.1f);
        Act(level, 5); // up to the story read: the rattle goes on the shelf
        StepSeconds(0.6f);
        SceneObject* rattle = At("ItemsHolder/Rattle");
        ASSERT_NE(rattle, nullptr);
        const ScreenRect shown = ScreenRectOf(*rattle);
        EXPECT_GE(shown.min.x, 0.0f);
        EXPECT_LE(shown.max.x, static_cast<float>(shape.width));
        EXPECT_LE(shown.max.y, BannerBottomPixels());
        for (const char* button :
             {"Canvas/UIButtonsHolder/RateButton", "Canvas/UIButtonsHolder/ButtonHome"}) {
            EXPECT_FALSE(shown.Overlaps(ScreenRectOf(*SceneObject::FindPath(button, true))))
                << "under " << button;
        }
    }
    ForgetAds();
}

// The lamp switched off darkens the whole screen, whatever its shape, not only the room's middle.
TEST_F(SleepLevelTest, TheLampSwitchedOffDarkensTheWholeScreenAtEveryShape) {
    for (const ScreenShape& shape : kLandscapeShapes) {
        SCOPED_TRACE(shape.name);
        platform::Screen::SetSize(shape.width, shape.height);
        ASSERT_NE(Load(), nullptr);
        At("ButtonLamp")->GetComponent<platform::Button>()->onClick.Invoke();
        Step(1);
        SceneObject* night = SceneObject::Find("Night");
        ASSERT_NE(night, nullptr);
        ASSERT_TRUE(night->activeInHierarchy());
        const ScreenRect dark = ScreenRectOf(*night);
        EXPECT_LE(dark.min.x, 0.5f);
        EXPECT_LE(dark.min.y, 0.5f);
        EXPECT_GE(dark.max.x, static_cast<float>(shape.width) - 0.5f);
        EXPECT_GE(dark.max.y, static_cast<float>(shape.height) - 0.5f);
    }
}

TEST_F(SleepLevelTest, TheCupTurnsOverTheBiscuitFeedsAndTheClothComesFourSecondsLater) {
    SleepLevelManager* level = Load();
    Act(level, 2);
    StepSeconds(2.1f);
    Act(level); // the rattle again: the milk
    EXPECT_EQ(Thought(level), "sleep_items.svg#cup_girl");
    SceneObject* cup = At("ItemsHolder/Cup");
    EXPECT_TRUE(Draggable(cup));
    Act(level); // the milk: the cup upside down, the blankets
    EXPECT_EQ(cup->transform().localScale(), glm::vec3(-1.0f, -1.0f, 1.0f));
    EXPECT_TRUE(SceneObject::FindPath("Canvas/PopUps/PopUpBlankets")->activeSelf());
    Act(level); // the blanket: the book
    EXPECT_EQ(Thought(level), "sleep_items.svg#book_girl");
    EXPECT_TRUE(At("ButtonBook")->GetComponent<platform::Button>()->interactable);
    Act(level); // the book button
    EXPECT_FALSE(At("ButtonBook")->activeSelf());
    EXPECT_TRUE(SceneObject::FindPath("Canvas/PopUps/PopUpReadBook")->activeSelf());
    Act(level); // the story read: the rattle goes on the shelf
    SceneObject* rattle = At("ItemsHolder/Rattle");
    ASSERT_NE(rattle, nullptr);
    EXPECT_EQ(rattle->transform().localPosition(), glm::vec3(595.0f, -105.0f, 0.0f));
    Act(level); // the biscuit
    EXPECT_EQ(Thought(level), "");
    EXPECT_EQ(level->baby()
                  ->transform()
                  .Find("AnimationHolder")
                  ->sceneObject()
                  ->GetComponent<platform::AnimationController>()
                  ->GetCurrentState()
                  .name,
              "Action_Eat");
    SceneObject* cloth = At("ItemsHolder/Cloth");
    StepSeconds(3.95f);
    EXPECT_FALSE(Draggable(cloth));
    StepSeconds(0.06f);
    EXPECT_TRUE(Draggable(cloth));
}

TEST_F(SleepLevelTest, TheBibComesOffFirstAndTheBabySleepsDreamingAtTheEnd) {
    for (const char* baby : {"BabyGirl", "BabyBoy"}) {
        game::GlobalVariables::selectedCharacter = baby;
        SleepLevelManager* level = Load();
        ToPhaseTwo(level);
        auto* character = level->baby()->GetComponent<game::BabyCharacter>();
        EXPECT_TRUE(character->bib->activeSelf());
        Act(level); // the cloth
        EXPECT_FALSE(character->bib->activeSelf());
        EXPECT_EQ(Thought(level),
                  std::string("sleep_items.svg#toothbrush_") + (baby[4] == 'G' ? "girl" : "boy"));
        Act(level, 2); // the toothbrush, the night-light
        EXPECT_TRUE(At("ButtonLamp")->GetComponent<platform::Button>()->interactable);
        Act(level); // the lamp: the good-night pop-up shows this baby
        EXPECT_FALSE(At("ButtonLamp")->GetComponent<platform::Button>()->interactable);
        const std::string sky = "Canvas/PopUps/PopUpGoodNight/AnimationHolder/Sky/";
        const bool girl = baby[4] == 'G';
        EXPECT_EQ(SceneObject::FindPath(sky + "Girl", true)->activeSelf(), girl);
        EXPECT_EQ(SceneObject::FindPath(sky + "Boy", true)->activeSelf(), !girl);
        EXPECT_FALSE(LogContains("Level is done"));
        Act(level); // good night
        EXPECT_TRUE(level->levelFinishedState());
        EXPECT_EQ(Thought(level), "sleep_items.svg#dream");
        EXPECT_EQ(level->baby()
                      ->transform()
                      .Find("AnimationHolder")
                      ->sceneObject()
                      ->GetComponent<platform::AnimationController>()
                      ->GetCurrentState()
                      .name,
                  "Action_Sleep");
        EXPECT_TRUE(SceneObject::FindPath("Canvas/Content/ButtonNext", true)->activeSelf());
        EXPECT_FALSE(SceneObject::FindPath("Canvas/UIButtonsHolder/ButtonHome", true)->activeSelf());
        EXPECT_TRUE(LogContains("Action not handeled: 4"));
        EXPECT_FALSE(LogContains("Level step"));
        platform::Log::ClearCapture();
    }
}

TEST_F(SleepLevelTest, WithoutItsRattleTargetItemsHolderOrTorsoTheLevelSaysSoAndStillEnds) {
    game::GlobalVariables::selectedCharacter = "BareBaby";
    SceneObject* o = SceneObject::Create("Level");
    o->SetActive(false);
    auto* level = o->AddComponent<SleepLevelManager>();
    level->levelConfig = MakePhases({2, 6, 5});
    level->characterHolder = &SceneObject::Create("Holder")->transform();
    o->SetActive(true);
    EXPECT_TRUE(LogContains("the stage has no \"RattleTarget\""));
    EXPECT_TRUE(LogContains("imagesToReplace has no image 3"));
    SceneObject::Create("RattleTarget");
    Act(level, 2);
    StepSeconds(2.1f);
    Act(level, 5);
    EXPECT_TRUE(LogContains("the stage has no \"ItemsHolder\" to put the rattle away in"));
    Act(level);
    StepSeconds(4.1f);
    Act(level, 5);
    EXPECT_TRUE(level->levelFinishedState());
    EXPECT_TRUE(LogContains("Level is done"));
}

TEST_F(SleepLevelTest, ABabyWithoutATorsoKeepsTheRattleTargetWhereItIs) {
    game::GlobalVariables::selectedCharacter = "BareBaby";
    SleepLevelManager* level = Load();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(LogContains("the baby BareBaby has no \"AnimationHolder/Torso\" to carry \"RattleTarget\""));
    EXPECT_EQ(SceneObject::Find("RattleTarget")->transform().parent(), &At("")->transform());
}

TEST_F(SleepLevelTest, EveryTapTargetFitsAtEveryScreenShapeWithEachPopUpOpen) {
    TapTargetRules rules;
    rules.prepare = [] { SceneObject::FindPath("Canvas/Content/ButtonNext", true)->SetActive(true); };
    EXPECT_GT(ExpectTapTargetsFit("Gameplay_Sleep", rules), 0);
}

} // namespace
