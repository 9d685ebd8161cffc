/*
 * Runs the menu manager against a canvas fixture loaded under different stage names, since the
 * name decides how it treats the back key, the banner and the music. A test opens a stage, calls
 * the manager or presses a key, and reads the result from the scene, the captured log, the
 * recorded ads calls or the device. Stage changes are mostly checked by the wanted name in
 * GlobalVariables and by the transition's state. Ads and promotion are replaced through hooks that
 * append to adsCalls, so the order of calls can be compared as well.
 */
#include "ShellTest.h"

#include "platform/SceneObject.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "shell/Menu.h"

#include <gmock/gmock.h>

using namespace platform;
using game::AdsHooks;
using game::GlobalVariables;
using game::Menu;
using game::MenuManager;
using game::PromotionHooks;
using testing::ElementsAre;

namespace {

class MenuManagerTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Engine::Get().AddSystem(std::make_unique<AnimationSystem>());
        Engine::Get().AddSystem(std::make_unique<EventSystem>());
    }
    // The shared canvas fixture as stage `name`, past its first frame.
    MenuManager* Open(const std::string& name) {
        LoadStageAs("ShellCanvas", name);
        Step();
        return SceneObject::Find("Canvas")->GetComponent<MenuManager>();
    }
    // The true flag makes the lookup include inactive objects, which closed pop-ups are. A wrong
    // path gives null, and the helpers below dereference the result unchecked, so paths must match
    // the fixture.
    static SceneObject* At(const std::string& path) { return SceneObject::FindPath(path, true); }
    static std::string TextAt(const std::string& path) { return At(path)->GetComponent<Text>()->text; }
    static bool IsOpen(const std::string& path) { return At(path)->GetComponent<Menu>()->IsOpen(); }
    static std::string TransitionState() {
        return std::string(At("Canvas/TransitionScreenHolder/AnimationHolder")
                               ->GetComponent<AnimationController>()
                               ->GetCurrentState()
                               .name);
    }
    static Button* ButtonAt(const std::string& path) { return At(path)->GetComponent<Button>(); }
    // Reads button presses back from the captured log. rfind with position 0 can match only at the
    // start, so a line that merely contains "pressed " is left out. The list grows until the
    // capture is cleared.
    static std::vector<std::string> Presses() {
        std::vector<std::string> out;
        for (const auto& text : LogTexts())
            if (text.rfind("pressed ", 0) == 0) out.push_back(text);
        return out;
    }
    // Opens these pop-ups (names under Canvas/PopUps) in this order.
    void OpenPopUps(MenuManager* manager, std::initializer_list<const char*> names) {
        for (const char* n : names)
            manager->ShowPopUpMenu(At(std::string("Canvas/PopUps/") + n));
        Step();
    }
    // The body path ends in a slash, so the rest of a path can be appended to it directly.
    static constexpr const char* kDialog = "Canvas/PopUps/PopUpDialog";
    static constexpr const char* kDialogBody = "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/";
};

// The pop-ups are looked up after the first frame, by which time the manager must have deactivated
// them.
TEST_F(MenuManagerTest, StartHidesThePopUpsAndOpensTheTransition) {
    Open("Gameplay_Lunch");
    for (const char* n : {"PopUpDialog", "PopUpMessage", "PopUpShop", "PopUpPlain", "PopUpBattle"})
        EXPECT_FALSE(At(std::string("Canvas/PopUps/") + n)->activeSelf()) << n;
    EXPECT_EQ(TransitionState(), "TransitionHide");
    // Every menu fills its parent.
    UiRect* rect = UiRect::Of(At("Canvas/PopUps/PopUpPlain"));
    EXPECT_EQ(rect->offsetMin(), glm::vec2(0.0f));
    EXPECT_EQ(rect->offsetMax(), glm::vec2(0.0f));
}

// Open and active are two separate states. Closing clears IsOpen at once, but the object stays
// active until its motion ends, here between 1.15 and 1.25 seconds later.
TEST_F(MenuManagerTest, PopUpOpensAtOnceAndClosesAfterItsMotion) {
    MenuManager* manager = Open("Gameplay_Lunch");
    SceneObject* shop = At("Canvas/PopUps/PopUpShop");
    manager->ShowPopUpMenu(shop);
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_TRUE(IsOpen("Canvas/PopUps/PopUpShop"));
    manager->ClosePopUpMenu(shop);
    EXPECT_FALSE(IsOpen("Canvas/PopUps/PopUpShop"));
    StepSeconds(1.15f);
    EXPECT_TRUE(shop->activeSelf()) << "still there while the close motion plays";
    StepSeconds(0.1f);
    EXPECT_FALSE(shop->activeSelf());
}

// Full menus swap without a closing delay, unlike pop-ups: the old one is inactive as soon as
// ShowMenu returns. No frame is stepped between the calls and the checks.
TEST_F(MenuManagerTest, ShowMenuReplacesTheCurrentMenu) {
    MenuManager* manager = Open("MainScene");
    SceneObject* main = At("Canvas/Menus/MainMenu");
    SceneObject* settings = At("Canvas/Menus/Settings");
    manager->ShowMenu(main);
    EXPECT_EQ(manager->currentMenu.Get(), main->GetComponent<Menu>());
    manager->ShowMenu(settings);
    EXPECT_FALSE(main->activeSelf());
    EXPECT_FALSE(main->GetComponent<Menu>()->IsOpen());
    EXPECT_TRUE(settings->activeSelf());
    EXPECT_TRUE(settings->GetComponent<Menu>()->IsOpen());
    manager->CloseMenu(settings);
    EXPECT_FALSE(settings->activeSelf());
    // A null menu must be tolerated; the test passes if this call returns.
    manager->CloseMenu(nullptr);
}

// The header and message texts sit at different paths in each kind of pop-up, and the title-only
// dialog writes to a header of its own under HeaderTextBG. A mix-up of these paths would put a
// text where the player does not see it, so each one is checked by its full path.
TEST_F(MenuManagerTest, DialogMessageAndBattleTextsGoToTheirPaths) {
    MenuManager* manager = Open("Gameplay_Lunch");
    manager->ShowPopUpDialog("Title", "Body");
    EXPECT_EQ(TextAt(std::string(kDialogBody) + "HeaderHolder/TextHeader"), "Title");
    EXPECT_EQ(TextAt(std::string(kDialogBody) + "ContentHolder/TextBG/TextMessage"), "Body");
    EXPECT_TRUE(At(kDialog)->activeSelf());

    manager->ShowPopUpDialogTitleText("Only");
    EXPECT_EQ(TextAt(std::string(kDialogBody) + "HeaderHolder/HeaderTextBG/TextHeader"), "Only");

    manager->ShowPopUpMessage("MsgTitle", "MsgBody");
    EXPECT_EQ(TextAt("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader"), "MsgTitle");
    EXPECT_EQ(TextAt("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextHeader"),
              "MsgBody");
    EXPECT_TRUE(IsOpen("Canvas/PopUps/PopUpMessage"));

    manager->ShowPopUpBattle("Fight", "Now");
    EXPECT_EQ(TextAt("Canvas/PopUps/PopUpBattle/AnimationHolder/Body/HeaderHolder/TextHeader"), "Fight");
    EXPECT_EQ(TextAt("Canvas/PopUps/PopUpBattle/AnimationHolder/Body/ContentHolder/TextBG/TextHeader"),
              "Now");
    EXPECT_TRUE(IsOpen("Canvas/PopUps/PopUpBattle"));
}

TEST_F(MenuManagerTest, BackKeyPressesTheButtonOfTheTopmostOpenPopUp) {
    struct Case {
        std::vector<const char*> open;
        std::vector<std::string> pressed;
    };
    const Case cases[] = {
        {{"PopUpDialog"}, {"pressed ButtonNo"}},
        {{"PopUpMessage"}, {"pressed ButtonOk"}},
        {{"PopUpShop"}, {"pressed ButtonExit"}},
        // Later in disabledObjects wins, whatever the opening order.
        {{"PopUpMessage", "PopUpDialog"}, {"pressed ButtonOk"}},
        {{"PopUpDialog", "PopUpMessage"}, {"pressed ButtonOk"}},
        {{"PopUpShop", "PopUpDialog"}, {"pressed ButtonExit"}},
        // A pop-up with none of the buttons spends the key on nothing.
        {{"PopUpDialog", "PopUpPlain"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.open));
        // Each case starts from an empty engine, otherwise pop-ups left open by the case before
        // would compete for the key. The animation system has to be added again after the reset.
        Engine::Get().Reset();
        Engine::Get().AddSystem(std::make_unique<AnimationSystem>());
        // Presses reads the whole capture, so earlier cases' presses must be gone before this one
        // is counted.
        Log::ClearCapture();
        MenuManager* manager = Open("Gameplay_Lunch");
        for (const char* n : c.open)
            manager->ShowPopUpMenu(At(std::string("Canvas/PopUps/") + n));
        Step();
        PressKey(Key::Back);
        EXPECT_EQ(Presses(), c.pressed);
        EXPECT_FALSE(LogContains("Are you sure")) << "an open pop-up keeps the home question away";
    }
}

// The back key on a level only asks the question, but the chosen character is already cleared by
// then, so answering No does not bring it back. Yes records the main menu as the wanted stage and
// starts the transition.
TEST_F(MenuManagerTest, BackKeyOnALevelAsksHomeAndYesGoesToTheMainMenu) {
    GlobalVariables::selectedCharacter = "BabyGirl";
    Open("Gameplay_Lunch");
    PressKey(Key::Back);
    EXPECT_TRUE(At(kDialog)->activeSelf());
    EXPECT_EQ(TextAt(std::string(kDialogBody) + "HeaderHolder/TextHeader"), "Home");
    EXPECT_EQ(TextAt(std::string(kDialogBody) + "ContentHolder/TextBG/TextMessage"),
              "Are you sure you want to go back?");
    EXPECT_EQ(GlobalVariables::selectedCharacter, "") << "forgotten before any answer";

    ButtonAt(std::string(kDialogBody) + "ButtonsHolder/ButtonYes")->onClick.Invoke();
    EXPECT_EQ(GlobalVariables::sceneToLoad, "MainScene");
    // The wanted stage is set within the click, while the transition's new state is read after a
    // frame.
    Step();
    EXPECT_EQ(TransitionState(), "TransitionShow");
}

// Asking replaces the callbacks on Yes and does not add to them. With one stale listener and two
// questions, plain adding would leave three, and a single Yes would then run the action twice.
TEST_F(MenuManagerTest, HomeAskedTwiceKeepsOneYesCallback) {
    MenuManager* manager = Open("Gameplay_Lunch");
    Button* yes = ButtonAt(std::string(kDialogBody) + "ButtonsHolder/ButtonYes");
    yes->onClick.AddListener([] { Log::Info("stale"); });
    manager->ButtonHome();
    manager->ButtonHome();
    EXPECT_EQ(yes->onClick.runtimeListenerCount(), 1u);
}

// On the main menu the same key asks about leaving the game, in the same dialog. The quit request
// must stay unset until Yes is pressed, so it is checked on both sides of the click.
TEST_F(MenuManagerTest, BackKeyOnTheMainMenuAsksExitAndYesQuits) {
    Open("MainScene");
    PressKey(Key::Back);
    EXPECT_EQ(TextAt(std::string(kDialogBody) + "HeaderHolder/TextHeader"), "Exit Game");
    EXPECT_EQ(TextAt(std::string(kDialogBody) + "ContentHolder/TextBG/TextMessage"),
              "Are sure you want to exit the game?");
    EXPECT_FALSE(Engine::Get().quitRequested());
    ButtonAt(std::string(kDialogBody) + "ButtonsHolder/ButtonYes")->onClick.Invoke();
    EXPECT_TRUE(Engine::Get().quitRequested());
}

// The home button's presence is what permits the question on a level. With the object destroyed,
// the key must leave the dialog closed.
TEST_F(MenuManagerTest, BackKeyWithoutHomeButtonOnALevelDoesNothing) {
    Open("Gameplay_Lunch");
    SceneObject::DestroyImmediate(At("Canvas/UIButtonsHolder/ButtonHome"));
    PressKey(Key::Back);
    EXPECT_FALSE(At(kDialog)->activeSelf());
}

// Whether an interstitial follows depends on the name of the object selected in the event system
// when the stage change is asked for. ButtonNext and ButtonHome lead to one; another name or no
// selection leads to none. The stage change itself goes ahead in all four cases.
TEST_F(MenuManagerTest, InterstitialFollowsOnlyADirectPressOfNextOrHome) {
    struct Case {
        const char* selected; // nullptr: nothing selected
        int interstitials;
    };
    const Case cases[] = {{"ButtonNext", 1}, {"ButtonHome", 1}, {"ButtonPlay", 0}, {nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected ? c.selected : "none");
        adsCalls.clear();
        Engine::Get().Reset();
        Engine::Get().AddSystem(std::make_unique<AnimationSystem>());
        Engine::Get().AddSystem(std::make_unique<EventSystem>());
        InstallFakeAds();
        MenuManager* manager = Open("Gameplay_Lunch");
        // Opening the stage makes banner calls of its own, so the record is cleared again before
        // the action under test.
        adsCalls.clear();
        // A bare object with the right name is enough, since the selection is judged by name and
        // needs no Button component.
        EventSystem::SetSelected(c.selected ? SceneObject::Create(c.selected) : nullptr);
        manager->LoadAdequateScene("Gameplay_Bathroom");
        EXPECT_EQ(GlobalVariables::sceneToLoad, "Gameplay_Bathroom");
        // The two waits lie on either side of the 0.2 s delay: 0.15 s is too early, and 0.15 + 0.1
        // = 0.25 s is past it.
        StepSeconds(0.15f);
        EXPECT_TRUE(adsCalls.empty()) << "scheduled 0.2 s later";
        StepSeconds(0.1f);
        EXPECT_EQ(std::count(adsCalls.begin(), adsCalls.end(), "interstitial"), c.interstitials);
        EXPECT_EQ(TransitionState(), "TransitionShow");
    }
}

// The wanted stage was set before the player came to choose, so choosing must keep it and go on to
// it, not replace it with a default.
TEST_F(MenuManagerTest, ChooseBabySetsTheCharacterAndAsksForTheWantedStageAgain) {
    MenuManager* manager = Open("ChooseBaby");
    GlobalVariables::sceneToLoad = "Gameplay_Sleep";
    manager->ChooseBaby("BabyBoy");
    EXPECT_EQ(GlobalVariables::selectedCharacter, "BabyBoy");
    EXPECT_EQ(GlobalVariables::sceneToLoad, "Gameplay_Sleep");
    Step();
    EXPECT_EQ(TransitionState(), "TransitionShow");
}

// The stage name alone decides the banner: the playground hides it and the lunch level shows it.
// Both then ask for a refresh, and the refresh must come second.
TEST_F(MenuManagerTest, BannerRulePerStage) {
    InstallFakeAds();
    Open("Gameplay_Playground");
    EXPECT_THAT(adsCalls, ElementsAre("hideBanner(true)", "refresh"));
    adsCalls.clear();
    Open("Gameplay_Lunch");
    EXPECT_THAT(adsCalls, ElementsAre("showBanner(true)", "refresh"));
}

TEST_F(MenuManagerTest, WithoutAdsManagerNothingIsCalled) {
    InstallFakeAds();
    // The other fake hooks stay in place, so a call that skipped the exists check would show up in
    // adsCalls.
    AdsHooks::Current().exists = [] { return false; };
    MenuManager* manager = Open("MainScene");
    manager->ShowVideoReward();
    manager->ActionInterstitialHome();
    manager->OpenPrivacyPolicyLink();
    // With an ads manager present this key sets the banner height, so it must be silent here.
    PressKey(Key::A);
    EXPECT_TRUE(adsCalls.empty());
    EXPECT_TRUE(Device::openedURLs().empty());
}

TEST_F(MenuManagerTest, SmallActionsReachTheAdsManagerAndTheDevice) {
    InstallFakeAds();
    MenuManager* manager = Open("Gameplay_Lunch");
    // Drops the banner calls made while the stage opened, so that the exact list below holds only
    // the actions.
    adsCalls.clear();
    manager->ShowVideoReward();
    manager->ActionInterstitialHome();
    manager->ActionInterstitialNext();
    manager->OpenPrivacyPolicyLink();
    manager->OpenURL("https://example.org/games");
    EXPECT_THAT(adsCalls, ElementsAre("video", "interstitial", "interstitial"));
    EXPECT_THAT(Device::openedURLs(),
                ElementsAre("https://example.org/privacy", "https://example.org/games"));
}

// A sets the banner height to 100 and Q sets it back to 0, each followed by a refresh. H asks the
// same home question as the back key on a level.
TEST_F(MenuManagerTest, DeveloperKeysSetTheBannerHeightAndGoHome) {
    InstallFakeAds();
    Open("Gameplay_Lunch");
    adsCalls.clear();
    PressKey(Key::A);
    PressKey(Key::Q);
    EXPECT_THAT(adsCalls, ElementsAre("bannerHeight(100)", "refresh", "bannerHeight(0)", "refresh"));
    PressKey(Key::H);
    EXPECT_EQ(TextAt(std::string(kDialogBody) + "HeaderHolder/TextHeader"), "Home");
}

// Either of two sources hides the button: the saved preference or the promotion hook. The
// preference goes back to 0 before the hook is replaced, so the last check rests on the hook
// alone.
TEST_F(MenuManagerTest, RateButtonHiddenOnceRated) {
    Open("MainScene");
    EXPECT_TRUE(At("Canvas/UIButtonsHolder/RateButton")->activeSelf());
    Preferences::SetInt("alreadyRated", 1);
    Open("MainScene");
    EXPECT_FALSE(At("Canvas/UIButtonsHolder/RateButton")->activeSelf());
    Preferences::SetInt("alreadyRated", 0);
    PromotionHooks::Current().alreadyRated = [] { return 1; };
    Open("MainScene");
    EXPECT_FALSE(At("Canvas/UIButtonsHolder/RateButton")->activeSelf());
}

// Adds a promotion panel to the manager tests. The panel is made from the canvas passed to the
// hook, with exit buttons found by name. The fake interstitial writes to the same list as the ads
// calls, so a test can check that the banner is hidden before the promotion appears.
class MainMenuPromotionTest : public MenuManagerTest {
protected:
    void SetUp() override {
        MenuManagerTest::SetUp();
        InstallFakeAds();
        PromotionHooks& promo = PromotionHooks::Current();
        promo.findPanel = [](SceneObject& canvas) {
            game::PromotionPanel panel;
            panel.panel = &canvas;
            panel.offerWallExitButton = canvas.FindChild("OfferWallExit")->GetComponent<Button>();
            panel.interstitialExitButton = canvas.FindChild("InterstitialExit")->GetComponent<Button>();
            return panel;
        };
        promo.showInterstitial = [this] { adsCalls.push_back("promotion"); };
    }
};

// The first visit shows just the banner and sets the static mainSceneLoaded flag. The second
// begins with the same two calls, then hides the banner and shows the promotion, so the order in
// the list matters.
TEST_F(MainMenuPromotionTest, SecondVisitOfTheMainMenuShowsThePromotionInsteadOfTheBanner) {
    Open("MainScene");
    EXPECT_THAT(adsCalls, ElementsAre("showBanner(true)", "refresh"));
    EXPECT_TRUE(MenuManager::mainSceneLoaded);
    adsCalls.clear();
    Open("MainScene");
    EXPECT_THAT(adsCalls, ElementsAre("showBanner(true)", "refresh", "hideBanner(true)", "promotion"));
}

// Opening the offer wall hides the banner and leaving it shows the banner again. The back key then
// works through the active exits in a fixed order before it reaches the exit question.
TEST_F(MainMenuPromotionTest, PanelButtonsSwitchTheBannerAndTakeTheBackKeyFirst) {
    Open("MainScene");
    adsCalls.clear();
    ButtonAt("CanvasPromotion/ButtonScriptMoreGames")->onClick.Invoke();
    ButtonAt("CanvasPromotion/OfferWallExit")->onClick.Invoke();
    EXPECT_THAT(adsCalls, ElementsAre("hideBanner(true)", "showBanner(true)"));

    // Both exits are active: the offer wall's is pressed, and no dialog opens.
    adsCalls.clear();
    Log::ClearCapture();
    PressKey(Key::Back);
    EXPECT_THAT(Presses(), ElementsAre("pressed OfferWallExit"));
    EXPECT_FALSE(At(kDialog)->activeSelf());
    // The fake exits do not close anything when pressed, so the test deactivates them by hand. The
    // log is not cleared in between, which is why the next list still begins with the first press.
    At("CanvasPromotion/OfferWallExit")->SetActive(false);
    PressKey(Key::Back);
    EXPECT_THAT(Presses(), ElementsAre("pressed OfferWallExit", "pressed InterstitialExit"));
    At("CanvasPromotion/InterstitialExit")->SetActive(false);
    PressKey(Key::Back);
    EXPECT_TRUE(At(kDialog)->activeSelf()) << "with the panel closed the exit question comes";
}

// Even on the second visit, a canvas without a panel gets no extra hiding of the banner and no
// promotion. The back key finds no exit to press and goes straight to the dialog.
TEST_F(MenuManagerTest, WithoutAPanelTheMainMenuSkipsThePromotionSteps) {
    InstallFakeAds();
    Open("MainScene");
    adsCalls.clear();
    Open("MainScene");
    EXPECT_THAT(adsCalls, ElementsAre("showBanner(true)", "refresh"));
    PressKey(Key::Back);
    EXPECT_TRUE(Presses().empty());
    EXPECT_TRUE(At(kDialog)->activeSelf());
}

TEST_F(MenuManagerTest, MainMenuStartsTheMusicOnce) {
    AudioSystem* audio = AudioSystem::Install(true);
    SceneObject* sounds = SceneObject::Create("SoundManager");
    sounds->AddComponent<game::SoundManager>();
    SceneObject* music = SceneObject::Create("GameplayMusic", sounds);
    music->AddComponent<AudioSource>()->clip = "HalfSecond";
    // Looping keeps the source playing however many frames pass before the second visit, which
    // must find it still running.
    music->GetComponent<AudioSource>()->loop = true;
    Step();
    Open("MainScene");
    Open("MainScene");
    // Two visits give a single Play event, and the second is logged as already playing. Going on
    // to a level must not start the clip again either.
    EXPECT_EQ(audio->recording()->Count(AudioEventKind::Play, "HalfSecond"), 1);
    EXPECT_TRUE(LogContains("Music is allready playing: GameplayMusic"));
    Open("Gameplay_Lunch");
    EXPECT_EQ(audio->recording()->Count(AudioEventKind::Play, "HalfSecond"), 1);
}

// A failed load is logged and leaves the current stage alone. The deferred form differs in timing:
// the stage is unchanged when the call returns and has changed one frame later.
TEST_F(MenuManagerTest, LoadSceneReportsFailuresAndKeepsTheStage) {
    MenuManager* manager = Open("Gameplay_Lunch");
    manager->LoadScene("");
    EXPECT_TRUE(LogContains("Can't load scene: Level name to set"));
    manager->LoadScene("NoSuchStage");
    manager->LoadSceneAsync("NoSuchStageEither");
    // Two frames are given so that a failure repeated on each frame would push the count above
    // one.
    Step(2);
    EXPECT_EQ(Stages::CurrentName(), "Gameplay_Lunch");
    EXPECT_EQ(LogCount("Can't load scene: Stage \"NoSuchStage\" does not exist"), 1);
    EXPECT_EQ(LogCount("Can't load scene: Stage \"NoSuchStageEither\" does not exist"), 1);
    manager->LoadSceneAsync("ShellTarget");
    EXPECT_EQ(Stages::CurrentName(), "Gameplay_Lunch");
    Step();
    EXPECT_EQ(Stages::CurrentName(), "ShellTarget");
}

TEST_F(MenuManagerTest, EnableAndDisableObject) {
    MenuManager* manager = Open("Gameplay_Lunch");
    SceneObject* plain = At("Canvas/PopUps/PopUpPlain");
    manager->EnableObject(plain);
    EXPECT_TRUE(plain->activeSelf());
    manager->DisableObject(plain);
    EXPECT_FALSE(plain->activeSelf());
    manager->DisableObject(nullptr);
    // The message is logged before the object is looked at: two calls, one of them with null, give
    // two lines.
    EXPECT_EQ(LogCount("Disable Object"), 2);
    manager->ShowMessage("hello there");
    EXPECT_TRUE(LogContains("hello there"));

    plain->SetActive(true);
    plain->GetComponent<Menu>()->DisableObject("PopUpPlain");
    EXPECT_FALSE(plain->activeSelf());
    plain->SetActive(true);
    // On a menu, both DisableObject with its name and ResetObject deactivate the object, so it is
    // switched on again in between.
    plain->GetComponent<Menu>()->ResetObject();
    EXPECT_FALSE(plain->activeSelf());
}

} // namespace

namespace {

// A stage whose canvas lacks the shared pieces: every operation says what is missing and goes on.
TEST_F(MenuManagerTest, MissingPiecesAreReportedAndSkipped) {
    SceneObject* canvas = SceneObject::Create("Canvas");
    // The missing controller is reported while the component is being added, before a frame has
    // run.
    auto* manager = canvas->AddComponent<MenuManager>();
    EXPECT_TRUE(LogContains("Canvas: no animation controller at TransitionScreenHolder/AnimationHolder"));
    Step();
    manager->ShowPopUpDialog("Home", "Are you sure you want to go back?");
    EXPECT_TRUE(LogContains("no text at PopUps/PopUpDialog/AnimationHolder/Body/HeaderHolder/TextHeader"));
    EXPECT_TRUE(LogContains("no pop-up at PopUps/PopUpDialog"));
    // The wanted stage is recorded even though there is no transition to play.
    manager->LoadAdequateScene("Gameplay_Lunch");
    EXPECT_EQ(GlobalVariables::sceneToLoad, "Gameplay_Lunch");
    manager->ShowPopUpMenu(nullptr);
    manager->ClosePopUpMenu(nullptr);
    manager->ShowMenu(SceneObject::Create("NoMenuComponent"));
    PressKey(Key::Back); // not the main menu and no home button: nothing
    Step(2);
    EXPECT_EQ(Stages::CurrentName(), "");
}

} // namespace
