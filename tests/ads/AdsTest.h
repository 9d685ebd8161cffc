/*
 * Adds simulated advertising to the shell's test world and reaches objects, texts and buttons by
 * their path. SetUp puts the ads statics back, fixes the screen size and adds the systems; a test
 * then calls OpenWithAds, or InstallSdk and LoadStageAs itself when it has to act before the
 * manager is initialised. The sdk pointer is null until InstallSdk has run, directly or through
 * OpenWithAds.
 */
#pragma once

#include "shell/ShellTest.h"

#include "ads/AdsManager.h"
#include "ads/FakeLoading.h"
#include "ads/StartInterstitial.h"
#include "ads/StartInterstitialIntro.h"
#include "platform/SceneObject.h"
#include "platform/ads/AdsSdk.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace testing_support {

// The shell's test world plus advertising: a simulated SDK of the chosen profile and every
// static of the ads code back at its start value.
class AdsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ResetAdsStatics();
        // The same as the canvas's reference size, so one pixel is one unit and banner heights
        // read alike in both.
        platform::Screen::SetSize(1920, 1080);
        platform::Engine::Get().AddSystem(std::make_unique<platform::AnimationSystem>());
        platform::Engine::Get().AddSystem(std::make_unique<platform::EventSystem>());
    }
    void TearDown() override {
        ShellTest::TearDown();
        // Statics outlive the engine's reset. Clearing them after the base class's teardown also
        // wipes what a component may write on its way out, so it does not reach the next test.
        ResetAdsStatics();
        platform::Screen::SetSize(1920, 1080);
    }
    static void ResetAdsStatics() {
        game::AdsManager::OnVideoRewarded.Clear();
        game::AdsManager::rewardPlayer = false;
        game::AdsManager::bannerHeight = 0.0f;
        game::AdsManager::allowBannerShowing = true;
        game::StartInterstitial::appStart = true;
        game::FakeLoading::showFakeLoading = false;
        game::FakeLoading::fakeLoadingCurrentlyActive = false;
        game::FakeLoading::fakeLoadingRemovalTimer = 8;
        game::StartInterstitialIntro::timeout = 15.0f;
        game::StartInterstitialIntro::step = 0.0f;
    }

    platform::AdsSdk& InstallSdk(platform::AdsProfile profile) {
        sdk = platform::AdsSdk::Install(profile, false);
        return *sdk;
    }
    // The ads fixture (the real canvas and an ads manager) as stage `name`, initialised and
    // given time for the first loads to answer.
    game::AdsManager* OpenWithAds(platform::AdsProfile profile, const std::string& name = "MainScene",
                                  float settle = 1.0f) {
        // Has to come before the stage: with no SDK installed the stage yields no manager and the
        // result is null.
        InstallSdk(profile);
        LoadStageAs("AdsStage", name);
        game::AdsManager* ads = game::AdsManager::Instance();
        if (!ads) return nullptr;
        ads->Initialize();
        StepSeconds(settle);
        return ads;
    }
    static platform::SceneObject* At(const std::string& path) {
        return platform::SceneObject::FindPath(path, true);
    }
    static std::string TextAt(const std::string& path);
    static void Click(const std::string& path);

    platform::AdsSdk* sdk = nullptr;
};

inline std::string AdsTest::TextAt(const std::string& path) {
    platform::SceneObject* o = At(path);
    auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
    // A missing object or text component gives a string with the path in it, so the failed
    // comparison itself shows which path did not fit.
    return t ? t->text : "<no text at " + path + ">";
}

inline void AdsTest::Click(const std::string& path) {
    platform::SceneObject* o = At(path);
    // A failed ASSERT returns from Click alone: the calling test is marked as failed but runs on.
    // The macro also needs a function that returns void.
    ASSERT_NE(o, nullptr) << path;
    auto* b = o->GetComponent<platform::Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Click();
}

} // namespace testing_support
