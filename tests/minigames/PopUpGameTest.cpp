#include "tutorial/StageTest.h"

#include "interaction/GameEvent.h"
#include "interaction/GameEventListener.h"
#include "interaction/GameEvent_Int.h"
#include "minigames/Cooking/MiniGameCooking.h"
#include "minigames/PopUpGame.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/Menu.h"
#include "shell/MenuManager.h"

#include <gmock/gmock.h>
#include <memory>

namespace {

using platform::CanvasGroup;
using platform::SceneObject;

// A game of the kit's own: a component on an object with a canvas group.
class KitGame : public platform::Component, public game::LastCreated<KitGame> {
public:
    void OnCreate() override { BecomeInstance(this); }
};

REGISTER_TYPE(KitGame) {
    type.Base<platform::Component>();
}

class PopUpGameTest : public testing_support::StageTest {
protected:
    KitGame* MakeGame(const std::string& name = "Game", bool withGroup = true) {
        SceneObject* o = SceneObject::Create(name);
        if (withGroup) o->AddComponent<CanvasGroup>();
        return o->AddComponent<KitGame>();
    }
    // Steps frames until the alpha stops changing; returns how many rounds changed it.
    int RoundsUntilStill(CanvasGroup* group) {
        int rounds = 0;
        for (int frame = 0; frame < 400; ++frame) {
            const float before = group->alpha;
            Step();
            if (group->alpha == before) return rounds;
            ++rounds;
        }
        return rounds;
    }
};

TEST_F(PopUpGameTest, EachFadeTakesItsNumberOfRoundsAndEndsPastItsLimit) {
    struct Case {
        const char* name;
        game::FadeSteps steps;
        float from;
        int rounds;
    };
    const Case cases[] = {
        {"in", game::kFadeIn, 0.0f, 25},
        {"slow out", game::kFadeOutSlow, 1.0f, 101},
        {"out", game::kFadeOut, 1.0f, 51},
        {"in from half way", game::kFadeIn, 0.5f, 13},
        {"out from nothing", game::kFadeOut, 0.0f, 0},
    };
    for (const Case& c : cases) {
        KitGame* game = MakeGame(c.name);
        CanvasGroup* group = game->GetComponent<CanvasGroup>();
        group->alpha = c.from;
        game->StartSequence(game::FadeCanvasGroup(group, c.steps));
        // The first round runs at once, as the sequence starts.
        const int rounds = (group->alpha != c.from ? 1 : 0) + RoundsUntilStill(group);
        EXPECT_EQ(rounds, c.rounds) << c.name;
        if (c.steps.step > 0)
            EXPECT_GE(group->alpha, 1.0f) << c.name;
        else
            EXPECT_LE(group->alpha, 0.0f) << c.name;
    }
}

TEST_F(PopUpGameTest, TheFadeInStartsTransparentAndBringsTheGameIn) {
    KitGame* game = MakeGame();
    game->sceneObject().SetActive(false);
    CanvasGroup* group = game->GetComponent<CanvasGroup>();
    game::FadeInGame(*game);
    EXPECT_TRUE(game->sceneObject().activeSelf());
    EXPECT_NEAR(group->alpha, 0.04f, 1e-6f);
    StepSeconds(0.5f);
    EXPECT_GE(group->alpha, 1.0f);
}

TEST_F(PopUpGameTest, TheFadeOutStartsOpaqueAndAGoneGroupEndsItQuietly) {
    KitGame* game = MakeGame();
    CanvasGroup* group = game->GetComponent<CanvasGroup>();
    group->alpha = 0.3f;
    game::FadeOutGame(*game, game::kFadeOutSlow);
    EXPECT_NEAR(group->alpha, 0.99f, 1e-6f);
    Step(10);
    EXPECT_NEAR(group->alpha, 0.89f, 1e-5f);
    SceneObject::DestroyImmediate(group);
    Step(200);
    EXPECT_FALSE(LogContains("rror"));
}

TEST_F(PopUpGameTest, AGameWithoutACanvasGroupSaysSoAndStillComesIn) {
    KitGame* game = MakeGame("Bare", false);
    game->sceneObject().SetActive(false);
    game::FadeInGame(*game);
    EXPECT_TRUE(game->sceneObject().activeSelf());
    EXPECT_TRUE(LogContains("KitGame on Bare: the game has no CanvasGroup, so it cannot fade"));
    game::FadeOutGame(*game, game::kFadeOut);
    EXPECT_EQ(LogCount("cannot fade"), 2);
}

TEST_F(PopUpGameTest, TheDoneChannelIsTheIndexedOneFirstThenThePlainOneElseOneLine) {
    struct Case {
        bool indexed, plain;
        const char* unheard;
        int indexedRaises, plainRaises;
        const char* line;
    };
    const Case cases[] = {
        {true, true, "", 1, 0, nullptr},
        {true, false, "", 1, 0, nullptr},
        {false, true, "", 0, 1, nullptr},
        {false, false, "", 0, 0, "KitGame on Game: no done channel is set; nobody hears the end"},
        {false, false, "Mini game done, handle the event!", 0, 0, "Mini game done, handle the event!"},
    };
    for (const Case& c : cases) {
        platform::Log::ClearCapture();
        KitGame* game = MakeGame();
        auto indexed = std::make_shared<game::GameEvent_Int>();
        auto plain = std::make_shared<game::GameEvent>();
        int indexedRaises = 0, plainRaises = 0, heardIndex = -1;
        SceneObject* ears = SceneObject::Create("Ears");
        ears->SetActive(false);
        auto* plainEar = ears->AddComponent<game::GameEventListener>();
        plainEar->gameEvent = plain;
        plainEar->AddListener(ears, "Count", [&] { ++plainRaises; });
        ears->SetActive(true);
        game::RaiseDone(*game, c.indexed ? indexed.get() : nullptr, 7, c.plain ? plain.get() : nullptr,
                        c.unheard);
        indexedRaises = indexed->GetValue() == 7 ? 1 : 0;
        heardIndex = indexed->GetValue();
        EXPECT_EQ(indexedRaises, c.indexedRaises) << heardIndex;
        EXPECT_EQ(plainRaises, c.plainRaises);
        if (c.line)
            EXPECT_EQ(LogCount(c.line), 1) << c.line;
        else
            EXPECT_FALSE(LogContains("nobody hears") || LogContains("handle the event"));
        SceneObject::DestroyImmediate(ears);
        SceneObject::DestroyImmediate(&game->sceneObject());
    }
}

TEST_F(PopUpGameTest, APlainChannelNotSetIsNamedByItsField) {
    KitGame* game = MakeGame();
    game::RaiseDone(*game, nullptr, "miniGameFinished");
    EXPECT_TRUE(LogContains("KitGame on Game: miniGameFinished is not set; nobody hears the end"));
}

TEST_F(PopUpGameTest, TheExitButtonIsTheGamesOwnChild) {
    KitGame* game = MakeGame();
    SceneObject* exit = SceneObject::Create("ButtonExit", &game->sceneObject());
    SceneObject* elsewhere = SceneObject::Create("ButtonExit");
    game::ShowExitButton(*game, false);
    EXPECT_FALSE(exit->activeSelf());
    EXPECT_TRUE(elsewhere->activeSelf());
    game::ShowExitButton(*game, true);
    EXPECT_TRUE(exit->activeSelf());

    KitGame* bare = MakeGame("Bare");
    game::ShowExitButton(*bare, true);
    EXPECT_TRUE(LogContains("KitGame on Bare: no \"ButtonExit\" to show"));
    EXPECT_TRUE(elsewhere->activeSelf());
}

TEST_F(PopUpGameTest, TheInstanceIsTheLastCreatedAndNothingOnceItIsGone) {
    EXPECT_EQ(KitGame::Instance(), nullptr);
    KitGame* first = MakeGame("First");
    EXPECT_EQ(KitGame::Instance(), first);
    KitGame* second = MakeGame("Second");
    EXPECT_EQ(KitGame::Instance(), second);
    SceneObject::DestroyImmediate(&second->sceneObject());
    EXPECT_EQ(KitGame::Instance(), nullptr);
    SceneObject::DestroyImmediate(&first->sceneObject());
}

TEST_F(PopUpGameTest, TheStagesMenuManagerIsTheOneOnCanvas) {
    EXPECT_EQ(game::MenuManager::OfStage(), nullptr);
    SceneObject* other = SceneObject::Create("NotCanvas");
    other->AddComponent<game::MenuManager>();
    EXPECT_EQ(game::MenuManager::OfStage(), nullptr);
    SceneObject* canvas = SceneObject::Create("Canvas");
    EXPECT_EQ(game::MenuManager::OfStage(), nullptr);
    auto* menus = canvas->AddComponent<game::MenuManager>();
    EXPECT_EQ(game::MenuManager::OfStage(), menus);
}

TEST_F(PopUpGameTest, AGameClosesThePopUpItSitsIn) {
    LoadStage("MiniGameCooking");
    Step(2);
    auto* cooking = Get<game::MiniGameCooking>("Canvas/PopUps/PopUpCooking/AnimationHolder/Cooking");
    ASSERT_NE(cooking, nullptr);
    SceneObject* popUp = Object("Canvas/PopUps/PopUpCooking");
    ASSERT_TRUE(popUp->activeSelf());
    EXPECT_EQ(game::PopUpOf(*cooking), popUp);
    game::CloseOwnPopUp(*cooking);
    EXPECT_FALSE(popUp->GetComponent<game::Menu>()->IsOpen());
    StepSeconds(1.3f);
    EXPECT_FALSE(popUp->activeSelf());
}

TEST_F(PopUpGameTest, WithoutAMenuOrAMenuManagerTheCloseIsNamedAndSkipped) {
    KitGame* game = MakeGame();
    game::CloseOwnPopUp(*game);
    EXPECT_TRUE(LogContains("Game: no Menu above the game, so there is no pop-up to close"));
    SceneObject* popUp = SceneObject::Create("PopUp");
    popUp->AddComponent<game::Menu>();
    KitGame* inside = MakeGame("Inside");
    inside->sceneObject().SetParent(popUp, false);
    game::CloseOwnPopUp(*inside);
    EXPECT_TRUE(LogContains("PopUp/Inside: no MenuManager on 'Canvas' to close the pop-up"));
    EXPECT_TRUE(popUp->activeSelf());
}

} // namespace
