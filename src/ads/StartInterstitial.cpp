/*
 * Loads a separate interstitial for launch and for returns from the background, and tells the rest
 * of the game how it went. InitializeAndLoad takes the identifiers from AdsManager, and the
 * listeners then report to the intro while appStart holds, or to the fake loading screen
 * afterwards. After each close the next ad is requested, so one can be ready for the following
 * return.
 */
#include "ads/StartInterstitial.h"

#include "ads/AdsManager.h"
#include "ads/FakeLoading.h"
#include "ads/StartInterstitialIntro.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "shell/StageSearch.h"

namespace game {

using platform::AdsSdk;
using platform::Log;

REGISTER_TYPE(StartInterstitial) {
    type.Base<platform::Component>().Method("ShowStartInterstitial",
                                            &StartInterstitial::ShowStartInterstitial);
}

StartInterstitial* StartInterstitial::Instance() {
    if (!instance) instance = FindFirstInStages<StartInterstitial>();
    return instance.Get();
}

void StartInterstitial::OnCreate() {
    platform::SceneObject::MakePersistent(&sceneObject());
    // The first instance stays the recorded one; later ones leave it alone.
    if (!instance) instance = this;
}

void StartInterstitial::OnDestroy() {
    if (AdsSdk* sdk = AdsSdk::Get()) sdk->Destroy(startInterstitial);
    startInterstitial = {};
    if (instance == this) instance = {};
}

void StartInterstitial::OnStart() {
    StartSequence("InitializeAndLoad", InitializeAndLoad());
}

// Needs both the SDK and an AdsManager, which holds the app and ad identifiers. If either is
// missing after the half second, no ad is created.
platform::Sequence StartInterstitial::InitializeAndLoad() {
    co_await platform::WaitForSeconds(0.5f);
    AdsSdk* sdk = AdsSdk::Get();
    AdsManager* ads = AdsManager::Instance();
    if (!sdk || !ads) {
        // Nothing will ever answer: the intro need not wait for it.
        if (appStart)
            if (StartInterstitialIntro* intro = StartInterstitialIntro::Instance()) intro->SpeedUp();
        co_return;
    }
    sdk->Initialize(ads->adsAppID);
    startInterstitial = sdk->CreateInterstitial(ads->startInterstitalAdId);
    Subscribe();
    sdk->Load(startInterstitial);
}

void StartInterstitial::Subscribe() {
    platform::AdListener* l = AdsSdk::Get()->Listener(startInterstitial);
    if (!l) return;
    l->loaded = [this] { HandleLoaded(); };
    l->failedToLoad = [this](std::string_view) { HandleFailed(); };
    l->opening = [] { Log::Info("START INTERSTITIAL AD OPENED! Displayed i to"); };
    l->closed = [this] { HandleClosed(); };
}

void StartInterstitial::HandleLoaded() {
    Log::Info("START INTERSTITIAL AD LOADED: ");
    // Set before SpeedUp, since the intro reads this flag when its bar is done to choose between
    // the ad and the splash stage.
    adLoaded = true;
    if (appStart)
        if (StartInterstitialIntro* intro = StartInterstitialIntro::Instance()) intro->SpeedUp();
}

// During launch adLoaded stays false, so the hurried intro ends by loading the splash stage
// without an ad.
void StartInterstitial::HandleFailed() {
    Log::Info("START INTERSTITIAL AD FAILED TO LOAD");
    if (appStart)
        if (StartInterstitialIntro* intro = StartInterstitialIntro::Instance()) intro->SpeedUp();
}

void StartInterstitial::HandleClosed() {
    Log::Info("START INTERSTITIAL AD CLOSED!!");
    // The ad is used up; the flag rises again only when the reload below succeeds.
    adLoaded = false;
    // The hand-over to the splash clears appStart, so the first close at launch takes this branch
    // and later ones release the fake loading screen. Without an intro object the splash is loaded
    // directly, or the launch would stop here.
    if (appStart) {
        Log::Info("APP START TU JE CLOSED");
        if (StartInterstitialIntro* intro = StartInterstitialIntro::Instance())
            intro->EnableFakeLoadingAndLoadSplash();
        else
            StartInterstitialIntro::LoadSplashAfterIntro();
    } else {
        Log::Info("POSLE KASNIJE");
        if (FakeLoading* fake = FakeLoading::Instance()) fake->SetShowFakeLoading("");
    }
    if (AdsSdk* sdk = AdsSdk::Get()) sdk->Load(startInterstitial);
}

void StartInterstitial::ShowStartInterstitial() {
    if (!FakeLoading::fakeLoadingCurrentlyActive && !appStart) return;
    Log::Info("START INTERSTITIAL PUSHTEN");
    ShowAd();
}

// Tests neither adLoaded nor appStart; deciding whether an ad is due is left to the callers.
void StartInterstitial::ShowAd() {
    if (AdsSdk* sdk = AdsSdk::Get()) sdk->Show(startInterstitial);
}

} // namespace game
