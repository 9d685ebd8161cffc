#include "ads/AdsTest.h"

#include "platform/Stages.h"
#include "platform/ui/UiRect.h"

#include <gtest/gtest.h>

using namespace platform;
using game::AdsManager;

namespace {

// These paths follow the dialog's objects in the AdsStage fixture and have to change with it; for
// a text that is not found, TextAt returns a string naming the path.
constexpr const char* kYes = "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ButtonsHolder/ButtonYes";
constexpr const char* kTitle = "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/HeaderHolder/TextHeader";
constexpr const char* kMessage =
    "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";

class AdsManagerTest : public testing_support::AdsTest {};

TEST_F(AdsManagerTest, InitialisingLoadsOneOfEachAndWiresTheShell) {
    AdsManager* ads = OpenWithAds(AdsProfile::Fill);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->sceneObject().name, "AdsManager");
    // On the persistent stage the manager survives LoadStageAs, which the tests that load a second
    // stage rely on.
    EXPECT_EQ(ads->sceneObject().stage(), &Engine::Get().persistentStage());
    EXPECT_TRUE(sdk->initialized());
    EXPECT_EQ(sdk->applicationId(), ads->adsAppID);
    EXPECT_TRUE(sdk->IsLoaded(ads->rewardBasedVideo));
    EXPECT_TRUE(sdk->IsLoaded(ads->interstitialAd));
    EXPECT_TRUE(sdk->BannerVisible(ads->banner));
    EXPECT_TRUE(game::AdsHooks::Exists());
    EXPECT_EQ(game::AdsHooks::PrivacyPolicyLink(), ads->privacyPolicyLink);
    EXPECT_EQ(LogCount("HandleRewardBasedVideoLoaded event received"), 1);
    EXPECT_EQ(LogCount("HandleAdLoaded event received"), 2); // the interstitial and the banner
}

TEST_F(AdsManagerTest, WithoutAnSdkThereIsNoManager) {
    // Unlike OpenWithAds, this loads the stage with no InstallSdk before it.
    LoadStageAs("AdsStage", "MainScene");
    Step();
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    EXPECT_FALSE(game::AdsHooks::Exists());
    EXPECT_TRUE(LogContains("No ads SDK in this run"));
    game::AdsHooks::ShowInterstitial(); // the shell's calls go nowhere
}

TEST_F(AdsManagerTest, AnInterstitialNotYetLoadedShowsNothingAndStartsALoad) {
    AdsManager* ads = OpenWithAds(AdsProfile::NoFill);
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(LogContains("HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_FALSE(sdk->IsLoading(ads->interstitialAd)); // a failure is not retried by itself
    // The call finds no loaded ad, so what it does is start a load; showing is left to a later
    // call.
    ads->ShowInterstitial();
    EXPECT_FALSE(sdk->CardShowing());
    EXPECT_TRUE(sdk->IsLoading(ads->interstitialAd));
}

TEST_F(AdsManagerTest, TheSecondCallAfterTheLoadShowsItAndClosingLoadsTheNext) {
    // 0.05 seconds is three frames of 1/60, too short for the Fill profile to answer, so the first
    // ShowInterstitial meets a load still under way.
    AdsManager* ads = OpenWithAds(AdsProfile::Fill, "MainScene", 0.05f);
    ASSERT_NE(ads, nullptr);
    ads->ShowInterstitial();
    EXPECT_FALSE(sdk->CardShowing());
    StepSeconds(1.0f);
    ads->ShowInterstitial();
    EXPECT_TRUE(sdk->CardShowing());
    // Opening and closing reach the manager as events in a later frame, hence the steps before the
    // log is read.
    Step(2);
    EXPECT_TRUE(LogContains("HandleAdOpened event received"));
    sdk->CloseCard();
    Step(2);
    EXPECT_TRUE(LogContains("HandleAdClosed event received"));
    // After a close the next load starts without a call, unlike after a failed load.
    EXPECT_TRUE(sdk->IsLoading(ads->interstitialAd));
}

TEST_F(AdsManagerTest, AMenuButtonReachesTheInterstitialThroughTheShell) {
    AdsManager* ads = OpenWithAds(AdsProfile::Instant);
    ASSERT_NE(ads, nullptr);
    // No frame is stepped after this: the button's action has to reach the SDK within the call.
    SceneObject::Find("Canvas")->GetComponent<game::MenuManager>()->ActionInterstitialNext();
    EXPECT_TRUE(sdk->CardShowing());
}

TEST_F(AdsManagerTest, ARewardReachesEverySubscriberOnceInTheOrderOfSubscription) {
    AdsManager* ads = OpenWithAds(AdsProfile::Instant);
    ASSERT_NE(ads, nullptr);
    std::vector<std::string> calls;
    bool rewardPlayerDuring = false;
    AdsManager::OnVideoRewarded.Add(nullptr, "first", [&] {
        calls.push_back("first");
        // Read inside the callback, because the flag is false again by the time the test can look
        // at it from outside.
        rewardPlayerDuring = AdsManager::rewardPlayer;
        // Removing itself (as the locked items do) inside its own call.
        AdsManager::OnVideoRewarded.Remove(nullptr, "first");
    });
    AdsManager::OnVideoRewarded.Add(nullptr, "second", [&] { calls.push_back("second"); });
    ads->ShowVideoReward();
    ASSERT_TRUE(sdk->CardShowing());
    // Runs past the end of the video, with 0.2 seconds to spare for the reward event to be
    // delivered.
    StepSeconds(AdsSdk::kVideoSeconds + 0.2f);
    // A list that lost its place when "first" removed itself would skip "second" or call one of
    // them twice. One entry is left afterwards, since "second" stays subscribed.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(rewardPlayerDuring);
    EXPECT_FALSE(AdsManager::rewardPlayer);
    EXPECT_TRUE(LogContains("HandleRewardBasedVideoRewarded event received for 1 coins"));
    EXPECT_EQ(AdsManager::OnVideoRewarded.size(), 1u);
}

TEST_F(AdsManagerTest, AVideoClosedWithoutItsRewardCallsNobodyAndLoadsTheNext) {
    AdsManager* ads = OpenWithAds(AdsProfile::Fill);
    ASSERT_NE(ads, nullptr);
    int calls = 0;
    AdsManager::OnVideoRewarded.Add(nullptr, "count", [&] { ++calls; });
    ads->ShowVideoReward();
    // One second in, the video has not yet earned its reward, so closing it now counts as giving
    // up.
    StepSeconds(1.0f);
    sdk->CloseCard();
    Step(2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(LogContains("HandleRewardBasedVideoClosed event received"));
    EXPECT_TRUE(sdk->IsLoading(ads->rewardBasedVideo));
    // Gives the Fill profile time to answer the load that the close began.
    StepSeconds(1.0f);
    EXPECT_TRUE(ads->isVideoAvaiable());
}

TEST_F(AdsManagerTest, ARewardForASubscriberWhoseStageIsGoneReachesNobody) {
    AdsManager* ads = OpenWithAds(AdsProfile::Instant);
    ASSERT_NE(ads, nullptr);
    struct Subscriber : Component {};
    // The subscriber sits on the stage about to be replaced and is passed to Add as the owner, so
    // that its entry can go when it does.
    auto* subscriber = SceneObject::Create("OnThisStage")->AddComponent<Subscriber>();
    int calls = 0;
    AdsManager::OnVideoRewarded.Add(subscriber, "Unlock", [&calls, subscriber] {
        ++calls;
        EXPECT_EQ(subscriber->sceneObject().name, "OnThisStage");
    });
    // Destroys the subscriber but not the manager: ads stays valid, while the pointer held by the
    // callback does not. An entry still called after this would read a dead object.
    LoadStageAs("AdsStage", "LaterStage");
    ads->ShowVideoReward();
    StepSeconds(AdsSdk::kVideoSeconds + 0.2f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(AdsManager::OnVideoRewarded.size(), 0u);
}

TEST_F(AdsManagerTest, WatchVideoDialogOffersTheVideoOnceWhateverCameBefore) {
    AdsManager* ads = OpenWithAds(AdsProfile::Instant);
    ASSERT_NE(ads, nullptr);
    Button* yes = At(kYes)->GetComponent<Button>();
    // What the exit question left on the button must not quit the game from this dialog.
    yes->onClick.AddListener(nullptr, "Quit", [] { Engine::Get().Quit(); });
    // The second call is there to show that listeners do not pile up. Quit plus one listener from
    // each call would make 3; the count of 1 below means that each opening clears the button's
    // runtime listeners before it adds its own.
    ads->IsVideoRewardAvailable();
    ads->IsVideoRewardAvailable();
    EXPECT_EQ(TextAt(kTitle), "Watch Video");
    EXPECT_EQ(TextAt(kMessage), "Do you want to watch a video to unlock this item?");
    EXPECT_EQ(yes->onClick.runtimeListenerCount(), 1u);
    EXPECT_TRUE(LogContains("Video reward is available!"));
    EXPECT_TRUE(LogContains("isVideoAvailable"));
    yes->Click();
    EXPECT_TRUE(sdk->CardShowing());
    EXPECT_FALSE(Engine::Get().quitRequested());
}

TEST_F(AdsManagerTest, WithNoVideoAMessageSaysSoWithItsOneButton) {
    AdsManager* ads = OpenWithAds(AdsProfile::NoFill);
    ASSERT_NE(ads, nullptr);
    Button* yes = At(kYes)->GetComponent<Button>();
    yes->onClick.AddListener(nullptr, "Quit", [] { Engine::Get().Quit(); });
    ads->IsVideoRewardAvailable();
    EXPECT_TRUE(LogContains("Video reward is not available!"));
    // Not the question with its two answers: nothing is asked.
    EXPECT_FALSE(At("Canvas/PopUps/PopUpDialog")->activeSelf());
    ASSERT_TRUE(At("Canvas/PopUps/PopUpMessage")->activeSelf());
    EXPECT_EQ(TextAt("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader"),
              "Watch Video");
    EXPECT_EQ(TextAt("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextHeader"),
              "Video is currently unavailable. Please try later.");
    SceneObject* buttons = At("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonsHolder");
    int offered = 0;
    for (int i = 0; i < buttons->childCount(); ++i)
        offered +=
            buttons->GetChild(i)->activeSelf() && buttons->GetChild(i)->GetComponent<Button>() != nullptr;
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(yes->onClick.runtimeListenerCount(), 0u) << "a leftover answer was cleared all the same";
    At("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonsHolder/ButtonOk")
        ->GetComponent<Button>()
        ->Click();
    StepSeconds(1.5f);
    EXPECT_FALSE(At("Canvas/PopUps/PopUpMessage")->activeSelf());
    EXPECT_FALSE(sdk->CardShowing());
    EXPECT_FALSE(Engine::Get().quitRequested());
}

TEST_F(AdsManagerTest, BannerHeightInReferenceUnitsIsTruncated) {
    AdsManager* ads = OpenWithAds(AdsProfile::Instant);
    ASSERT_NE(ads, nullptr);
    // pix is in screen pixels, units in the canvas's 1920 by 1080 reference units. At 2560x1440 a
    // unit is 1440 / 1080 = 1.33 pixels, so 113 pixels are 84.75 units, cut to 84. At 1440x1080 a
    // unit is 0.75 pixels and 84 pixels become 112. At 1280x720, 10 pixels are exactly 15 units,
    // and rounding in the division must not turn that into 14.
    struct Case {
        int width, height;
        float pix;
        float units;
    };
    // 16:9 and wider scale by height; 4:3 scales by width (1440 / 1920 pixels per unit).
    for (const Case& c : {Case{3413, 1920, 150, 84}, Case{1920, 1080, 84, 84}, Case{1920, 1080, 100.9f, 100},
                          Case{2560, 1440, 113, 84}, Case{1280, 720, 10, 15}, Case{2520, 1080, 84, 84},
                          Case{1440, 1080, 84, 112}}) {
        Screen::SetSize(c.width, c.height);
        EXPECT_EQ(ads->GetRealHeightFromPix(c.pix), c.units) << c.width << "x" << c.height << " " << c.pix;
    }
    // The loop leaves the screen at 1440x1080, so the size is set again before ShowBanner works
    // out bannerHeight from it.
    Screen::SetSize(3413, 1920);
    ads->ShowBanner(true);
    EXPECT_EQ(AdsManager::bannerHeight, 84.0f);
}

TEST_F(AdsManagerTest, TheBannerMovesButtonsAndPopUpsDownAndBack) {
    AdsManager* ads = OpenWithAds(AdsProfile::Instant);
    ASSERT_NE(ads, nullptr);
    UiRect* buttons = UiRect::Of(At("Canvas/UIButtonsHolder"));
    UiRect* popUps = UiRect::Of(At("Canvas/PopUps"));
    // At the 1920x1080 of SetUp one unit is one pixel, so no scaling enters the 84 here.
    EXPECT_EQ(AdsManager::bannerHeight, 84.0f);
    EXPECT_EQ(buttons->anchoredPosition(), glm::vec2(0, -84));
    EXPECT_EQ(popUps->offsetMax(), glm::vec2(0, -84));
    ads->HideBanner(false);
    EXPECT_EQ(buttons->anchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(popUps->offsetMax(), glm::vec2(0, 0));
    EXPECT_FALSE(sdk->BannerVisible(ads->banner));
    // HideBanner(false) hides the banner and leaves the permission alone; HideBanner(true), in the
    // next test, takes the permission away as well.
    EXPECT_TRUE(AdsManager::allowBannerShowing);
}

TEST_F(AdsManagerTest, AForbiddenBannerStaysHiddenWhenItsLoadReports) {
    // OpenWithAds would initialise too early here: the permission has to be withdrawn after the
    // stage's first frame, which grants it, and before the banner is created.
    InstallSdk(AdsProfile::Fill);
    LoadStageAs("AdsStage", "MainScene");
    Step(); // the menu manager allows the banner on this stage
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    ads->HideBanner(true); // before the banner exists: only the permission changes
    EXPECT_FALSE(AdsManager::allowBannerShowing);
    ads->Initialize();
    StepSeconds(1.5f);
    // Both the interstitial and the banner have reported by now, so the banner is not hidden for
    // lack of a loaded ad.
    EXPECT_EQ(LogCount("HandleAdLoaded event received"), 2);
    EXPECT_FALSE(sdk->BannerVisible(ads->banner));
    EXPECT_EQ(AdsManager::bannerHeight, 0.0f);
    ads->ShowBanner(true);
    EXPECT_TRUE(sdk->BannerVisible(ads->banner));
}

TEST_F(AdsManagerTest, ThePlaygroundForbidsTheBannerUntilAStageAllowsIt) {
    AdsManager* ads = OpenWithAds(AdsProfile::Instant);
    ASSERT_NE(ads, nullptr);
    LoadStageAs("AdsStage", "Gameplay_Playground");
    Step();
    EXPECT_FALSE(AdsManager::allowBannerShowing);
    EXPECT_FALSE(sdk->BannerVisible(ads->banner));
    // Each stage brings its own canvas, so the shift is a matter of each stage: none here, 84
    // units again on the lunch stage.
    EXPECT_EQ(UiRect::Of(At("Canvas/UIButtonsHolder"))->anchoredPosition(), glm::vec2(0, 0));
    LoadStageAs("AdsStage", "Gameplay_Lunch");
    Step();
    EXPECT_TRUE(AdsManager::allowBannerShowing);
    EXPECT_TRUE(sdk->BannerVisible(ads->banner));
    EXPECT_EQ(UiRect::Of(At("Canvas/UIButtonsHolder"))->anchoredPosition(), glm::vec2(0, -84));
}

TEST_F(AdsManagerTest, DisablingTheManagerDestroysTheBanner) {
    AdsManager* ads = OpenWithAds(AdsProfile::Instant);
    ASSERT_NE(ads, nullptr);
    // Kept aside because disabling clears ads->banner, while the SDK has to be asked about the old
    // handle.
    AdHandle banner = ads->banner;
    ads->SetEnabled(false);
    EXPECT_FALSE(ads->banner);
    EXPECT_EQ(sdk->Listener(banner), nullptr);
    ads->ShowBanner(true); // nothing left to show
    EXPECT_FALSE(sdk->BannerVisible(banner));
}

// The events the manager only writes down: each, posted as the network would, is delivered at
// the start of the next frame as exactly one line of its own.
TEST_F(AdsManagerTest, EveryLoggedEventWritesItsLine) {
    AdsManager* ads = OpenWithAds(AdsProfile::Instant);
    ASSERT_NE(ads, nullptr);
    struct Case {
        // A pointer to member, so that each case takes the handle from the manager at the moment
        // of posting. Closed and rewarded events are not in the table: they also start a load or
        // call subscribers, which the tests above check.
        AdHandle AdsManager::*ad;
        AdEventKind kind;
        const char* text;
        std::string line;
    };
    const Case cases[] = {
        {&AdsManager::rewardBasedVideo, AdEventKind::Loaded, "",
         "HandleRewardBasedVideoLoaded event received"},
        {&AdsManager::rewardBasedVideo, AdEventKind::FailedToLoad, "Network error",
         "HandleRewardBasedVideoFailedToLoad event received with message: Network error"},
        {&AdsManager::rewardBasedVideo, AdEventKind::Opening, "",
         "HandleRewardBasedVideoOpened event received"},
        {&AdsManager::rewardBasedVideo, AdEventKind::Started, "",
         "HandleRewardBasedVideoStarted event received"},
        {&AdsManager::rewardBasedVideo, AdEventKind::LeftApplication, "",
         "HandleRewardBasedVideoLeftApplication event received"},
        {&AdsManager::interstitialAd, AdEventKind::Loaded, "", "HandleAdLoaded event received"},
        {&AdsManager::interstitialAd, AdEventKind::FailedToLoad, "Internal error",
         "HandleFailedToReceiveAd event received with message: Internal error"},
        {&AdsManager::interstitialAd, AdEventKind::Opening, "", "HandleAdOpened event received"},
        {&AdsManager::interstitialAd, AdEventKind::LeftApplication, "",
         "HandleAdLeftApplication event received"},
        {&AdsManager::banner, AdEventKind::FailedToLoad, "No fill",
         "HandleFailedToReceiveAd event received with message: No fill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The loads during opening have already written some of these lines, so the counts are
        // compared as differences.
        const int before = LogCount(c.line);
        // The total catches an extra line of any other wording that the same event might cause.
        const size_t lines = platform::Log::Captured().size();
        sdk->Post(AdEvent{ads->*c.ad, c.kind, c.text, 0.0f});
        EXPECT_EQ(LogCount(c.line), before); // not before the next frame
        Step();
        EXPECT_EQ(LogCount(c.line), before + 1);
        EXPECT_EQ(platform::Log::Captured().size(), lines + 1);
    }
    EXPECT_FALSE(sdk->BannerVisible(ads->banner)); // the banner's failure hides it as well
}

} // namespace
