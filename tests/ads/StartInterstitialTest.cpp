/*
 * Steps the engine through the start-up intro and the return from the background, and judges them
 * by the current stage, the log, the bar's fill and whether an ad card shows. A test first calls
 * OpenIntro, which installs the fake SDK with a profile before the stage loads, so that the intro
 * meets that SDK from its first frame. The profile decides how the SDK answers, and the test then
 * plays the user by closing cards or pausing the device. Times are engine seconds, passed by
 * stepping.
 */
#include "ads/AdsTest.h"

#include "platform/Stages.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using namespace platform;
using game::FakeLoading;
using game::StartInterstitial;
using game::StartInterstitialIntro;

namespace {

class StartInterstitialTest : public testing_support::AdsTest {
protected:
    void OpenIntro(AdsProfile profile) {
        InstallSdk(profile);
        LoadStageAs("IntroInterstitial", "IntroInterstitial");
    }
    static float Fill() { return At("IntroCanvas/ProgressBar/Fill")->GetComponent<Image>()->fillAmount; }
    // Steps until the stage is `name`; false after `limit` seconds.
    bool StepUntilStage(const std::string& name, float limit, bool closeCards = false) {
        // The limit is counted in engine time, so a stage that never comes ends the loop after
        // `limit` seconds instead of hanging the test.
        const double end = Engine::Get().time() + limit;
        while (Stages::CurrentName() != name && Engine::Get().time() < end) {
            // An open ad holds the intro back, so a test that only wants to get past it has its
            // cards closed here.
            if (closeCards && sdk->CardShowing()) sdk->CloseCard();
            Step();
        }
        return Stages::CurrentName() == name;
    }
};

TEST_F(StartInterstitialTest, WithNoAnswerTheBarFillsOverFifteenSecondsThenTheSplashLoads) {
    OpenIntro(AdsProfile::Slow);
    StepSeconds(0.2f + 7.5f);
    // Half of fifteen seconds gives 0.5. Had the bar started at once, 7.7 s would give 0.513,
    // outside the tolerance, so this also pins the 0.2 s before it starts.
    EXPECT_NEAR(Fill(), 0.5f, 0.01f);
    EXPECT_EQ(Stages::CurrentName(), "IntroInterstitial");
    ASSERT_TRUE(StepUntilStage("Splash", 8.0f));
    EXPECT_TRUE(LogContains("START INTERSTITIAL, AD NIJE LOADED UCITAJ SPLASH SCENU"));
    EXPECT_FALSE(StartInterstitial::appStart);
    EXPECT_TRUE(FakeLoading::showFakeLoading);
}

TEST_F(StartInterstitialTest, AnAnswerSpeedsTheBarUpAndTheAdShowsOverTheBlackBackground) {
    OpenIntro(AdsProfile::Fill);
    const double start = Engine::Get().time();
    while (!LogContains("START INTERSTITIAL AD LOADED: ") && Engine::Get().time() - start < 3.0)
        Step();
    const float before = Fill();
    EXPECT_LT(before, 0.15f);
    // A single step lies between the two readings, so their difference is the increase of one
    // frame.
    Step();
    EXPECT_NEAR(Fill() - before, StartInterstitialIntro::speedupStep, 0.002f);
    StepSeconds(1.0f);
    EXPECT_TRUE(LogContains("START INTERSTITIAL, AD JE LOADED POZOVI START"));
    EXPECT_TRUE(LogContains("START INTERSTITIAL PUSHTEN"));
    EXPECT_TRUE(At("IntroCanvas/BlackBg")->activeSelf());
    ASSERT_TRUE(sdk->CardShowing());
    StepSeconds(5.0f); // the intro waits for the ad to close
    EXPECT_EQ(Stages::CurrentName(), "IntroInterstitial");
    sdk->CloseCard();
    ASSERT_TRUE(StepUntilStage("Splash", 1.0f));
    EXPECT_TRUE(LogContains("START INTERSTITIAL AD CLOSED!!"));
    EXPECT_TRUE(LogContains("APP START TU JE CLOSED"));
}

TEST_F(StartInterstitialTest, LeavingDuringTheIntroWithALoadedAdEndsItWithoutTheAd) {
    OpenIntro(AdsProfile::Instant);
    while (!LogContains("START INTERSTITIAL AD LOADED: ") && Engine::Get().time() < 3.0)
        Step();
    Device::Pause(true);
    Device::Pause(false);
    EXPECT_FALSE(StartInterstitial::Instance()->adLoaded);
    ASSERT_TRUE(StepUntilStage("Splash", 3.0f));
    EXPECT_TRUE(LogContains("START INTERSTITIAL, AD NIJE LOADED UCITAJ SPLASH SCENU"));
    EXPECT_FALSE(sdk->CardShowing());
}

TEST_F(StartInterstitialTest, AReturnFromTheBackgroundShowsTheScreenThenTheAdOrWaitsEightSeconds) {
    for (AdsProfile profile : {AdsProfile::Instant, AdsProfile::NoFill}) {
        SCOPED_TRACE(profile == AdsProfile::Instant ? "with an ad" : "without an ad");
        // Both rounds run inside one test, so each resets the engine and the ad statics before
        // opening the intro.
        Engine::Get().Reset();
        ResetAdsStatics();
        Engine::Get().AddSystem(std::make_unique<AnimationSystem>());
        Engine::Get().AddSystem(std::make_unique<EventSystem>());
        OpenIntro(profile);
        ASSERT_TRUE(StepUntilStage("MainScene", 6.0f, true));
        StepSeconds(1.0f);
        FakeLoading* fake = FakeLoading::Instance();
        ASSERT_NE(fake, nullptr);
        Device::Pause(true);
        EXPECT_TRUE(fake->screenShowing());
        EXPECT_TRUE(FakeLoading::fakeLoadingCurrentlyActive);
        Device::Pause(false);
        // 1.9 s and then 2.1 s after the return bracket the two seconds before the ad.
        StepSeconds(1.9f);
        EXPECT_FALSE(sdk->CardShowing());
        StepSeconds(0.2f);
        EXPECT_EQ(sdk->CardShowing(), profile == AdsProfile::Instant);
        if (profile == AdsProfile::Instant) {
            sdk->CloseCard();
            Step(2);
            EXPECT_TRUE(LogContains("POSLE KASNIJE"));
            EXPECT_FALSE(fake->screenShowing());
        } else {
            // 1.9 + 0.2 + 5.8 = 7.9 s with the screen still up, and 8.1 s after the next wait.
            StepSeconds(5.8f);
            EXPECT_TRUE(fake->screenShowing());
            StepSeconds(0.2f);
            EXPECT_FALSE(fake->screenShowing());
        }
        EXPECT_FALSE(FakeLoading::fakeLoadingCurrentlyActive);
    }
}

} // namespace
