#include "levels/CareLevelStageTest.h"
#include "support/ScreenShapes.h"

#include "interaction/ItemDrag.h"
#include "levels/BabyCharacter.h"
#include "levels/BathroomLevelManager.h"
#include "minigames/SelectItem/PopUpSelectItem.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace testing_support;
using game::BathroomLevelManager;
using platform::SceneObject;

namespace {

constexpr const char* kRoom = "Canvas/Content/Room/";
constexpr const char* kHolder = "Canvas/Content/Room/BabyHolder/";

class BathroomLevelTest : public CareLevelStageTest {
protected:
    BathroomLevelManager* Load() {
        EXPECT_TRUE(platform::Stages::Load("Gameplay_Bathroom"));
        Step(2);
        SceneObject* o = SceneObject::Find("BathroomLevel");
        return o ? o->GetComponent<BathroomLevelManager>() : nullptr;
    }
    static SceneObject* At(const std::string& path) { return SceneObject::FindPath(kRoom + path, true); }
    static bool Draggable(const std::string& path) {
        auto* drag = At(path)->GetComponent<game::ItemDrag>();
        return drag->isDraggable && !drag->itemFinishedState();
    }
    static bool Interactable(const std::string& path) {
        return At(path)->GetComponent<platform::Button>()->interactable;
    }
    static bool BarShown() { return At("ProgressBar")->activeSelf(); }
    static std::string PictureOf(const std::string& path) {
        return SceneObject::FindPath(path, true)->GetComponent<platform::Image>()->sprite.path;
    }
    static void Act(BathroomLevelManager* level, int times = 1) {
        for (int i = 0; i < times; ++i)
            level->ActionDoneInPhase();
    }
};

TEST_F(BathroomLevelTest, TheUndressedBabyAndTheLevelsPicturesAreThoseOfTheChosenCharacter) {
    for (const char* baby : {"BabyGirl", "BabyBoy"}) {
        game::GlobalVariables::selectedCharacter = baby;
        BathroomLevelManager* level = Load();
        ASSERT_NE(level, nullptr);
        SceneObject* clone = level->baby();
        ASSERT_NE(clone, nullptr) << baby;
        EXPECT_EQ(clone->transform().GetSiblingIndex(), 0) << "drawn behind the tub";
        auto* character = clone->GetComponent<game::BabyCharacter>();
        EXPECT_TRUE(character->flower->activeSelf());
        EXPECT_FALSE(character->dieper->activeSelf());
        EXPECT_FALSE(character->bib->activeSelf());
        for (const auto& part : character->onesie)
            EXPECT_FALSE(part->activeSelf());
        for (const auto& part : character->shirt)
            EXPECT_FALSE(part->activeSelf());
        const std::string prefix = std::string(kHolder) + baby + "/AnimationHolder/Torso/";
        EXPECT_EQ(PictureOf(std::string(kRoom) + "Nappy"), PictureOf(prefix + "Dieper"));
        EXPECT_EQ(PictureOf(std::string(kRoom) + "OnesieBody"), PictureOf(prefix + "Onesie"));
        EXPECT_EQ(PictureOf(std::string(kRoom) + "OnesieSleeveLeft"),
                  PictureOf(prefix + "ArmLeft/OnesieSleeve"));
        EXPECT_EQ(PictureOf(std::string(kRoom) + "OnesieSleeveRight"),
                  PictureOf(prefix + "ArmLeft/OnesieSleeve"));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(PictureOf(std::string(kHolder) + "Dirt" + std::to_string(i)),
                      character->dirt[static_cast<size_t>(i)].path);
        EXPECT_NE(PictureOf(std::string(kRoom) + "Nappy").find(baby[4] == 'G' ? "girl" : "boy"),
                  std::string::npos);
        EXPECT_FALSE(BarShown());
        EXPECT_TRUE(Draggable("BubbleBottle"));
        EXPECT_FALSE(Draggable("Duck"));
        EXPECT_FALSE(Interactable("Shower/ButtonShower"));
        EXPECT_FALSE(Interactable("ButtonPlug"));
    }
}

TEST_F(BathroomLevelTest, TheShowerButtonCountsOnlyBetweenTheDuckAndItsPressAndTheSoapComesFourSecondsLater) {
    BathroomLevelManager* level = Load();
    Act(level); // the bubble bath
    EXPECT_TRUE(Draggable("Duck"));
    EXPECT_FALSE(Interactable("Shower/ButtonShower"));
    Act(level); // the duck
    EXPECT_TRUE(Interactable("Shower/ButtonShower"));
    Act(level); // the shower
    EXPECT_FALSE(Interactable("Shower/ButtonShower"));
    StepSeconds(3.95f);
    EXPECT_FALSE(Draggable("Soap"));
    EXPECT_FALSE(BarShown());
    StepSeconds(0.06f);
    EXPECT_TRUE(Draggable("Soap"));
    EXPECT_TRUE(BarShown());
    Act(level); // the soap
    EXPECT_FALSE(BarShown());
    EXPECT_TRUE(Draggable("Sponge"));
}

TEST_F(BathroomLevelTest, PhaseOneEndsAtOnceButItsFirstItemComesThreeSecondsLater) {
    BathroomLevelManager* level = Load();
    Act(level, 3);
    StepSeconds(4.1f);
    Act(level, 2); // the soap, then the sponge: phase 0 is done
    EXPECT_EQ(level->phasesDoneCount(), 1);
    EXPECT_FALSE(BarShown());
    StepSeconds(1.0f);
    EXPECT_FALSE(BarShown());
    StepSeconds(1.95f);
    EXPECT_FALSE(Draggable("Shampoo"));
    EXPECT_FALSE(BarShown());
    StepSeconds(0.06f);
    EXPECT_TRUE(Draggable("Shampoo"));
    EXPECT_TRUE(BarShown());
}

TEST_F(BathroomLevelTest, TheTowelAndItsSecondTargetComeFiveSecondsAfterThePlugWhichGoesDeadThen) {
    BathroomLevelManager* level = Load();
    Act(level, 3);
    StepSeconds(4.1f);
    Act(level, 2);
    StepSeconds(3.1f);
    Act(level, 2); // shampoo, jug
    EXPECT_TRUE(Draggable("Brush"));
    Act(level); // the brush: the plug can be pulled, the bar goes
    EXPECT_TRUE(Interactable("ButtonPlug"));
    EXPECT_FALSE(BarShown());
    Act(level); // the plug
    auto* body = SceneObject::FindPath(std::string(kHolder) + "Targets/TowelBody", true)
                     ->GetComponent<platform::Collider>();
    StepSeconds(4.95f);
    EXPECT_TRUE(Interactable("ButtonPlug"));
    EXPECT_FALSE(Draggable("Towel"));
    EXPECT_FALSE(body->enabled());
    StepSeconds(0.06f);
    EXPECT_FALSE(Interactable("ButtonPlug"));
    EXPECT_TRUE(Draggable("Towel"));
    EXPECT_TRUE(body->enabled());
    Act(level); // the towel: phase 1 is done, the nappy comes with the bar
    EXPECT_TRUE(Draggable("Nappy"));
    EXPECT_TRUE(BarShown());
}

TEST_F(BathroomLevelTest, TheToyListOpensWithTheFirstChoiceShownAndMarkedAndChoosingEndsTheLevel) {
    BathroomLevelManager* level = Load();
    Act(level, 3);
    StepSeconds(4.1f);
    Act(level, 2);
    StepSeconds(3.1f);
    Act(level, 4);
    StepSeconds(5.1f);
    Act(level); // the towel
    Act(level); // the nappy: the toys
    SceneObject* popUp = SceneObject::FindPath("Canvas/PopUps/PopUpBathToys", true);
    EXPECT_TRUE(popUp->activeSelf());
    EXPECT_FALSE(BarShown());
    const std::string list = "Canvas/PopUps/PopUpBathToys/AnimationHolder/List/Content/BathToysGirl_0";
    EXPECT_TRUE(SceneObject::FindPath(list + "/SelectedImage", true)->activeSelf());
    EXPECT_EQ(PictureOf("Canvas/PopUps/PopUpBathToys/AnimationHolder/Frame/Picture"),
              PictureOf(list + "/ItemImage"));
    EXPECT_FALSE(level->levelFinishedState());
    popUp->GetComponent<game::PopUpSelectItem>()->SelectionDone();
    EXPECT_TRUE(level->levelFinishedState());
    EXPECT_TRUE(LogContains("Action not handeled: 1"));
    EXPECT_TRUE(LogContains("Phase not handeled: 3"));
    EXPECT_TRUE(LogContains("Level is done"));
    EXPECT_TRUE(SceneObject::FindPath("Canvas/Content/ButtonNext", true)->activeSelf());
    EXPECT_FALSE(LogContains("Level step"));
}

TEST_F(BathroomLevelTest, ACharacterWithoutANappyOrEnoughDirtIsNamedAndTheLevelStillPlaysToItsEnd) {
    struct Case {
        const char* baby;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"BareBaby",
         {"the character's nappy has no picture to copy", "the character's onesie has 0 parts, not two",
          "the character has 1 dirt pictures for the level's 4 dirt marks"}},
        {"TestBaby", {"the character has 2 dirt pictures for the level's 4 dirt marks"}},
        {"BabyNobody", {"the character template \"Characters/BabyNobody\" could not be loaded"}},
    };
    for (const Case& c : cases) {
        platform::Log::ClearCapture();
        game::GlobalVariables::selectedCharacter = c.baby;
        BathroomLevelManager* level = Load();
        ASSERT_NE(level, nullptr);
        for (const std::string& line : c.said)
            EXPECT_TRUE(LogContains(line)) << c.baby << ": " << line;
        Act(level, 12);
        EXPECT_TRUE(level->levelFinishedState()) << c.baby;
        EXPECT_TRUE(LogContains("Level is done"));
    }
}

TEST_F(BathroomLevelTest, EveryTapTargetFitsAtEveryScreenShapeWithTheToysOpen) {
    TapTargetRules rules;
    rules.prepare = [] { SceneObject::FindPath("Canvas/Content/ButtonNext", true)->SetActive(true); };
    EXPECT_GT(ExpectTapTargetsFit("Gameplay_Bathroom", rules), 0);
}

} // namespace
