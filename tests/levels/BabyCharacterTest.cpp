/*
 * Checks how a baby character is dressed, shows its thoughts and is placed into a level. Most
 * tests instantiate the TestBaby template, switch garments or thoughts, and read back the active
 * flags of the garment parts or the animator's state. The placement tests go through a minimal
 * level, which loads the template named by the global selected character and puts the result under
 * its holder. Missing sprites, layers and templates must end in a log line and not in a crash.
 */
#include "LevelTest.h"

#include "interaction/InteractionTest.h"
#include "levels/BabyCharacter.h"
#include "platform/Resources.h"
#include "platform/Template.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/ui/Image.h"
#include "shell/GlobalVariables.h"

#include <gmock/gmock.h>

using namespace testing_support;
using game::BabyCharacter;
using game::BabyClothesStyle;
using platform::SceneObject;

namespace {

// A level that only places the baby, the way every care level does.
class PlacingLevel : public game::LevelManagerBase {
public:
    // Must be set before the level's object is activated, since OnCreate reads it at that moment.
    platform::Ref<platform::Transform> characterHolder;
    SceneObject* baby = nullptr;
    void OnCreate() override { baby = PlaceBaby(characterHolder.Get()); }
};

class BabyCharacterTest : public InteractionTest {
protected:
    void TearDown() override {
        // The selected character is a global, so a name such as "Nobody" left here would decide
        // which baby a later test gets.
        game::GlobalVariables::selectedCharacter.clear();
        InteractionTest::TearDown();
    }
    BabyCharacter* MakeBaby() {
        auto character = platform::Resources::Load<platform::Template>("Characters/TestBaby");
        EXPECT_NE(character, nullptr);
        SceneObject* baby = SceneObject::Instantiate(*character->root());
        return baby->GetComponent<BabyCharacter>();
    }
    // The garments as on/off letters: shirt, onesie, shorts, socks, dieper, bib, flower.
    static std::string Dress(const BabyCharacter& b) {
        // Takes the first part's flag as the garment's state and expects the other parts to agree,
        // so a half-switched garment fails here. The list must not be empty, because front() is
        // read unchecked.
        auto all = [](const std::vector<platform::Ref<SceneObject>>& parts) {
            bool on = parts.front()->activeSelf();
            for (const auto& p : parts)
                EXPECT_EQ(p->activeSelf(), on) << p->name << " differs from the rest of its garment";
            return on;
        };
        std::string s;
        // The order here fixes the meaning of each digit. "1011011" reads as shirt, shorts, socks,
        // bib and flower on, with onesie and dieper off.
        for (bool on : {all(b.shirt), all(b.onesie), all(b.shorts), all(b.socks), b.dieper->activeSelf(),
                        b.bib->activeSelf(), b.flower->activeSelf()})
            s += on ? '1' : '0';
        return s;
    }
    PlacingLevel* PlaceLevel() {
        SceneObject* holder = SceneObject::Create("Holder");
        // Created inactive so that the holder can be assigned first; activating the object below
        // runs OnCreate and places the baby.
        SceneObject* o = MakeInactive("Level");
        auto* level = o->AddComponent<PlacingLevel>();
        level->characterHolder = &holder->transform();
        o->SetActive(true);
        return level;
    }
};

TEST_F(BabyCharacterTest, EachStyleDressesTheBabyAsItsRowSays) {
    struct Case {
        BabyClothesStyle from, to;
        const char* dress; // shirt onesie shorts socks dieper bib flower
    };
    // Each row passes through a first style, because a style has to take off what the previous one
    // put on. From Sleep to Play, "0100111" becomes "1011001": onesie, dieper and bib go, while
    // shirt, shorts and socks come.
    const Case cases[] = {
        {BabyClothesStyle::Lunch, BabyClothesStyle::Naked, "0000001"},
        {BabyClothesStyle::Naked, BabyClothesStyle::Sleep, "0100111"}, // the flower stays shown
        {BabyClothesStyle::Naked, BabyClothesStyle::Lunch, "1011011"},
        {BabyClothesStyle::Naked, BabyClothesStyle::Play, "1011001"},
        {BabyClothesStyle::Sleep, BabyClothesStyle::Play, "1011001"},
        {BabyClothesStyle::Play, BabyClothesStyle::Sleep, "0100111"},
    };
    for (const Case& c : cases) {
        // A fresh baby for each row keeps garments of earlier rows out of the result.
        BabyCharacter* baby = MakeBaby();
        baby->SetBabyClothes(c.from);
        baby->SetBabyClothes(c.to);
        EXPECT_EQ(Dress(*baby), c.dress) << static_cast<int>(c.from) << " then " << static_cast<int>(c.to);
    }
}

TEST_F(BabyCharacterTest, OnlyNakedTouchesTheFlowerAndAnUnknownStyleChangesNothing) {
    BabyCharacter* baby = MakeBaby();
    // Hidden by hand, because the flower is normally shown and a style that switched it on would
    // otherwise go unnoticed.
    baby->flower->SetActive(false);
    for (auto style : {BabyClothesStyle::Sleep, BabyClothesStyle::Lunch, BabyClothesStyle::Play}) {
        baby->SetBabyClothes(style);
        EXPECT_FALSE(baby->flower->activeSelf());
    }
    const std::string before = Dress(*baby);
    // 7 is not a style, so the call has to leave all garments as Play set them.
    baby->SetBabyClothes(static_cast<BabyClothesStyle>(7));
    EXPECT_EQ(Dress(*baby), before);
}

TEST_F(BabyCharacterTest, GarmentSwitchesSetEveryPartOfTheirGarment) {
    BabyCharacter* baby = MakeBaby();
    baby->SetBabyClothes(BabyClothesStyle::Naked);
    baby->ShirtState(true);
    baby->SocksState(true);
    // Naked leaves "0000001"; shirt and socks add the first and fourth digits.
    EXPECT_EQ(Dress(*baby), "1001001");
    baby->OnesseState(true);
    baby->ShortsState(true);
    baby->BibState(true);
    baby->ShirtState(false);
    // Only the shirt's digit is cleared; the socks from before stay on, so each switch leaves the
    // other garments alone.
    EXPECT_EQ(Dress(*baby), "0111011");
}

TEST_F(BabyCharacterTest, ThoughtsShowTheirSpriteAndPlayOnTheThoughtLayer) {
    // Without this system the animator would not advance, and the bubble checked after the 30
    // frames would not be shown by its animation.
    platform::Engine::Get().AddSystem(std::make_unique<platform::AnimationSystem>());
    BabyCharacter* baby = MakeBaby();
    // The controller sits on a child object; true extends the search to inactive children.
    auto* animator = baby->sceneObject().GetComponentInChildren<platform::AnimationController>(true);
    baby->ShowThought(platform::Sprite{"green_circle.svg"});
    EXPECT_EQ(baby->thought->sprite.path, "green_circle.svg");
    EXPECT_EQ(animator->GetCurrentState(BabyCharacter::kThoughtLayer).name, "Thought_Show");
    Step(30);
    EXPECT_TRUE(baby->sceneObject().FindChild("AnimationHolder/CloudHolder")->activeSelf());
    baby->HideThought();
    // The sprite is cleared by the call itself and does not wait for the hide animation to play
    // out.
    EXPECT_TRUE(baby->thought->sprite.Empty());
    EXPECT_EQ(animator->GetCurrentState(BabyCharacter::kThoughtLayer).name, "Thought_Hide");
    // The other layers play on.
    EXPECT_EQ(animator->GetCurrentState(0).name, "Action_Default");
    EXPECT_FALSE(LogContains("BabyCharacter"));
}

TEST_F(BabyCharacterTest, AMissingThoughtSpriteIsReportedAndTheBubbleStaysEmpty) {
    BabyCharacter* baby = MakeBaby();
    baby->ShowThought(platform::Sprite{"no_such_thought.svg#soup"});
    EXPECT_TRUE(LogContains("the thought sprite \"no_such_thought.svg#soup\" is not found"));
    // An empty sprite has its own message, apart from the one for a path that cannot be found.
    baby->ShowThought(platform::Sprite{});
    EXPECT_TRUE(LogContains("ShowThought was given no sprite"));
}

TEST_F(BabyCharacterTest, ABabyWithoutAThoughtLayerIsReportedNotCrashedOn) {
    SceneObject* o = MakeInactive("Plain");
    // Added by hand with no references assigned, so the thought image, the animator and all
    // garments are absent.
    auto* baby = o->AddComponent<BabyCharacter>();
    o->SetActive(true);
    baby->ShowThought(platform::Sprite{"green_circle.svg"});
    baby->HideThought();
    baby->SetBabyClothes(BabyClothesStyle::Lunch); // no garments: nothing to switch
    EXPECT_TRUE(LogContains("BabyCharacter on Plain: thought is not set"));
    EXPECT_TRUE(
        LogContains("BabyCharacter on Plain: no animation controller with \"Thought_Hide\" on layer 3"));
}

TEST_F(BabyCharacterTest, TheChosenCharacterIsPlacedUnderTheHolder) {
    game::GlobalVariables::selectedCharacter = "TestBaby";
    PlacingLevel* level = PlaceLevel();
    ASSERT_NE(level->baby, nullptr);
    EXPECT_EQ(level->baby->transform().parent(), level->characterHolder.Get());
    // An unmoved, unscaled baby takes its place and size entirely from the holder.
    EXPECT_EQ(level->baby->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(level->baby->transform().localScale(), glm::vec3(1.0f));
    EXPECT_NE(level->baby->GetComponent<BabyCharacter>(), nullptr);
}

TEST_F(BabyCharacterTest, TheTemplatePathFollowsTheChosenCharacter) {
    struct Case {
        const char* chosen;
        const char* path;
    };
    // An empty selection falls back to the boy; any other name is appended to "Characters/" as it
    // stands.
    for (const Case& c : {Case{"", "Characters/BabyBoy"}, Case{"BabyGirl", "Characters/BabyGirl"},
                          Case{"BabyBoy", "Characters/BabyBoy"}}) {
        game::GlobalVariables::selectedCharacter = c.chosen;
        EXPECT_EQ(game::LevelManagerBase::CharacterTemplatePath(), c.path);
    }
}

TEST_F(BabyCharacterTest, AMissingCharacterTemplateIsReportedAndTheLevelHasNoBaby) {
    game::GlobalVariables::selectedCharacter = "Nobody";
    PlacingLevel* level = PlaceLevel();
    EXPECT_EQ(level->baby, nullptr);
    EXPECT_TRUE(LogContains(
        "the character template \"Characters/Nobody\" could not be loaded; the level has no baby"));
    // A failed load must not leave an empty object behind under the holder.
    EXPECT_EQ(SceneObject::FindPath("Holder")->childCount(), 0);
}

} // namespace
