#include "ads/AdsManager.h"

#include "ads/BannerInset.h"
#include "ads/FakeLoading.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRect.h"
#include "shell/AdsHooks.h"
#include "shell/MenuManager.h"
#include "shell/StageSearch.h"
#include "shell/TextCatalogue.h"

#include <cmath>

namespace game {

using platform::AdsSdk;
using platform::Log;
using platform::SceneObject;

REGISTER_TYPE(AdsManager) {
    type.Base<platform::Component>()
        .Field("privacyPolicyLink", &AdsManager::privacyPolicyLink)
        .Field("adsAppID", &AdsManager::adsAppID)
        .Field("interstitalAdId", &AdsManager::interstitalAdId)
        .Field("startInterstitalAdId", &AdsManager::startInterstitalAdId)
        .Field("videoAdId", &AdsManager::videoAdId)
        .Field("bannerAdId", &AdsManager::bannerAdId)
        .Method("Initialize", &AdsManager::Initialize)
        .Method("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Method("IsVideoRewardAvailable", &AdsManager::IsVideoRewardAvailable)
        .Method("ShowVideoReward", &AdsManager::ShowVideoReward)
        .Method("ShowBanner", &AdsManager::ShowBanner)
        .Method("HideBanner", &AdsManager::HideBanner)
        .Method("RefreshUIBannerHeight", &AdsManager::RefreshUIBannerHeight);
}

namespace {
constexpr const char* kDialogYes = "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ButtonsHolder/ButtonYes";
} // namespace

// Only a hit is recorded, so a search that finds nothing is repeated on the next call.
AdsManager* AdsManager::Instance() {
    if (!instance) instance = FindFirstInStages<AdsManager>();
    return instance.Get();
}

void AdsManager::OnCreate() {
    if (!AdsSdk::Get()) {
        // A run without an ads SDK behaves as a game without advertising.
        Log::Info("No ads SDK in this run: the game goes on without advertising");
        // Returning before InstallHooks matters: this manager never puts itself forward to the
        // shell when there is no SDK to serve it.
        SceneObject::Destroy(&sceneObject());
        return;
    }
    sceneObject().name = "AdsManager";
    SceneObject::MakePersistent(&sceneObject());
    // A second manager does not replace the recorded one. It installs the hooks again, which is
    // harmless because they look up Instance() rather than capture this.
    if (!instance) instance = this;
    InstallHooks();
}

// Each hook that needs a manager resolves it at the time of the call. Apart from exists and
// setBannerHeight they dereference the result directly, so a caller must have seen exists return
// true first.
void AdsManager::InstallHooks() {
    AdsHooks& hooks = AdsHooks::Current();
    hooks.exists = [] { return Instance() != nullptr; };
    hooks.showBanner = [](bool allow) { Instance()->ShowBanner(allow); };
    hooks.hideBanner = [](bool forbid) { Instance()->HideBanner(forbid); };
    hooks.refreshUIBannerHeight = [] { Instance()->RefreshUIBannerHeight(); };
    hooks.initialize = [] { Instance()->Initialize(); };
    hooks.showInterstitial = [] { Instance()->ShowInterstitial(); };
    hooks.showVideoReward = [] { Instance()->ShowVideoReward(); };
    // Stores the value only; the interface moves at the next RefreshUIBannerHeight.
    hooks.setBannerHeight = [](int height) { bannerHeight = static_cast<float>(height); };
    hooks.privacyPolicyLink = [] { return Instance()->privacyPolicyLink; };
}

void AdsManager::OnDisable() {
    if (banner) {
        if (AdsSdk* sdk = AdsSdk::Get()) sdk->Destroy(banner);
        // An empty handle makes ShowBanner and HideBanner return early, and only
        // InitializeSequence creates a new banner.
        banner = {};
    }
}

void AdsManager::OnDestroy() {
    if (AdsSdk* sdk = AdsSdk::Get()) {
        sdk->Destroy(interstitialAd);
        // The rewarded video is obtained from the SDK, not created here, so it is not destroyed.
        // Its callbacks capture this, however, and must be emptied before the manager goes.
        if (platform::AdListener* l = sdk->Listener(rewardBasedVideo)) *l = {};
    }
    interstitialAd = rewardBasedVideo = {};
    if (instance == this) instance = {};
}

void AdsManager::Initialize() {
    StartSequence("Initialize", InitializeSequence());
}

platform::Sequence AdsManager::InitializeSequence() {
    co_await platform::WaitForEndOfFrame();
    AdsSdk* sdk = AdsSdk::Get();
    if (!sdk) co_return;
    // The start-up interstitial initialises the SDK; a build that starts without it does it here.
    if (!sdk->initialized()) sdk->Initialize(adsAppID);
    rewardBasedVideo = sdk->RewardedVideo();
    SubscribeVideo();
    videoRequest = AdRequest{};
    sdk->Load(rewardBasedVideo, videoAdId);
    co_await platform::WaitForEndOfFrame();
    // A second start (the splash again) replaces what the first made: an old banner left behind
    // would stay on the screen with nothing to hide it.
    if (interstitialAd) sdk->Destroy(interstitialAd);
    interstitialAd = sdk->CreateInterstitial(interstitalAdId);
    SubscribeInterstitial();
    requestInterstitial = AdRequest{};
    sdk->Load(interstitialAd);
    co_await platform::WaitForEndOfFrame();
    if (banner) sdk->Destroy(banner);
    banner = sdk->CreateBanner(bannerAdId);
    SubscribeBanner();
    bannerRequest = AdRequest{};
    co_await platform::WaitForEndOfFrame();
    sdk->Load(banner);
}

void AdsManager::SubscribeVideo() {
    platform::AdListener* l = AdsSdk::Get()->Listener(rewardBasedVideo);
    if (!l) return;
    l->loaded = [] { Log::Info("HandleRewardBasedVideoLoaded event received"); };
    l->failedToLoad = [](std::string_view message) {
        Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + std::string(message));
    };
    l->opening = [] { Log::Info("HandleRewardBasedVideoOpened event received"); };
    l->started = [] { Log::Info("HandleRewardBasedVideoStarted event received"); };
    // The reward depends on this callback alone; closing the video grants nothing by itself. The
    // flag is raised before VideoRewarded so that subscribers see it set while they run.
    l->rewarded = [this](std::string_view type, double amount) {
        Log::Info("HandleRewardBasedVideoRewarded event received for " +
                  platform::FormatFloat(static_cast<float>(amount)) + " " + std::string(type));
        rewardPlayer = true;
        VideoRewarded();
    };
    l->closed = [this] {
        Log::Info("HandleRewardBasedVideoClosed event received");
        // A shown video is used up, so the next one is requested at once, whether or not a reward
        // was earned.
        if (AdsSdk* sdk = AdsSdk::Get()) sdk->Load(rewardBasedVideo, videoAdId);
        TellFakeLoadingToGo();
    };
    l->leftApplication = [] { Log::Info("HandleRewardBasedVideoLeftApplication event received"); };
}

void AdsManager::SubscribeInterstitial() {
    platform::AdListener* l = AdsSdk::Get()->Listener(interstitialAd);
    if (!l) return;
    l->loaded = [] { Log::Info("HandleAdLoaded event received"); };
    l->failedToLoad = [](std::string_view message) {
        Log::Info("HandleFailedToReceiveAd event received with message: " + std::string(message));
    };
    l->opening = [] { Log::Info("HandleAdOpened event received"); };
    l->closed = [this] {
        Log::Info("HandleAdClosed event received");
        if (AdsSdk* sdk = AdsSdk::Get()) sdk->Load(interstitialAd);
        TellFakeLoadingToGo();
    };
    l->leftApplication = [] { Log::Info("HandleAdLeftApplication event received"); };
}

void AdsManager::SubscribeBanner() {
    platform::AdListener* l = AdsSdk::Get()->Listener(banner);
    if (!l) return;
    l->loaded = [this] {
        Log::Info("HandleAdLoaded event received");
        // Passing false leaves the permission as it is: a banner that finishes loading after
        // HideBanner(true) is not shown until some caller uses ShowBanner(true).
        ShowBanner(false);
    };
    l->failedToLoad = [this](std::string_view message) {
        Log::Info("HandleFailedToReceiveAd event received with message: " + std::string(message));
        // Frees the space at the top but keeps the permission, so a later successful load can
        // still show the banner.
        HideBanner(false);
    };
}

// The empty message asks for removal without a delay. Without a fake loading object there is
// nothing to release.
void AdsManager::TellFakeLoadingToGo() {
    if (FakeLoading* fake = FakeLoading::Instance()) fake->SetShowFakeLoading("");
}

// Shows the ad only if it is ready now. Otherwise this call shows nothing and requests an ad for a
// later one; before the setup has created the interstitial it does nothing.
void AdsManager::ShowInterstitial() {
    AdsSdk* sdk = AdsSdk::Get();
    if (!sdk || !interstitialAd) return;
    if (sdk->IsLoaded(interstitialAd))
        sdk->Show(interstitialAd);
    else
        sdk->Load(interstitialAd);
}

bool AdsManager::isVideoAvaiable() {
    Log::Info("isVideoAvailable");
    AdsSdk* sdk = AdsSdk::Get();
    return sdk && sdk->IsLoaded(rewardBasedVideo);
}

void AdsManager::IsVideoRewardAvailable() {
    SceneObject* yesObject = SceneObject::FindPath(kDialogYes, true);
    platform::Button* yes = yesObject ? yesObject->GetComponent<platform::Button>() : nullptr;
    // What an earlier dialog left on the yes button (quitting the game, going home) must not
    // come along with this question.
    if (yes) yes->onClick.RemoveAllListeners();
    MenuManager* menus = MenuManager::OfStage();
    if (isVideoAvaiable()) {
        Log::Info("Video reward is available!");
        if (yes) yes->onClick.AddListener(this, "ShowVideoReward", [this] { ShowVideoReward(); });
        if (menus)
            menus->ShowPopUpDialog(TextCatalogue::Get("dialog.video.title"),
                                   TextCatalogue::Get("dialog.video.message"));
    } else {
        Log::Info("Video reward is not available!");
        // Nothing to choose: the message with its one button that closes it, not the yes/no question.
        if (menus)
            menus->ShowPopUpMessage(TextCatalogue::Get("dialog.video.title"),
                                    TextCatalogue::Get("message.video.unavailable"));
    }
    if (!menus) Log::Warning("AdsManager: no MenuManager on \"Canvas\" to ask with");
}

void AdsManager::ShowVideoReward() {
    rewardPlayer = false;
    AdsSdk* sdk = AdsSdk::Get();
    // Checked again because time passes between the question and the player's answer.
    if (sdk && sdk->IsLoaded(rewardBasedVideo)) sdk->Show(rewardBasedVideo);
}

// Subscribers run inside Invoke, so the flag drops only after the last of them has returned.
void AdsManager::VideoRewarded() {
    OnVideoRewarded.Invoke();
    rewardPlayer = false;
}

// The permission is recorded before the early return, so a stage can allow the banner before it
// exists; the loaded callback then shows it.
void AdsManager::ShowBanner(bool shouldAllowBanner) {
    if (shouldAllowBanner) allowBannerShowing = true;
    AdsSdk* sdk = AdsSdk::Get();
    if (!allowBannerShowing || !sdk || !banner) return;
    // The height is read and the interface moved first, so the space is already free when the
    // banner appears.
    bannerHeight = GetRealHeightFromPix(static_cast<float>(sdk->BannerHeightInPixels(banner)));
    RefreshUIBannerHeight();
    sdk->Show(banner);
}

// Withdrawing the permission works even without a banner, but the height and layout are reset only
// when there is one to hide.
void AdsManager::HideBanner(bool shouldDisallowBanner) {
    if (shouldDisallowBanner) allowBannerShowing = false;
    AdsSdk* sdk = AdsSdk::Get();
    if (!sdk || !banner) return;
    sdk->Hide(banner);
    bannerHeight = 0.0f;
    RefreshUIBannerHeight();
}

// Converts screen pixels to canvas units and drops the fraction. On a screen 2160 pixels high
// without a scaler the ratio is 2160 / 1080 = 2, so a banner of 151 pixels gives 75.5 and the
// result is 75. A CanvasScaler on "Canvas" replaces that ratio with its own factor.
float AdsManager::GetRealHeightFromPix(float pix) const {
    // Screen pixels per reference unit of the shared canvas. Scaled by height (16:9 and wider)
    // that is the screen's height over the reference height; an expanding canvas on a narrower
    // screen scales by width, and the banner must be measured in the units it covers there.
    float ratio = static_cast<float>(platform::Screen::height()) / 1080.0f;
    if (SceneObject* canvas = SceneObject::Find("Canvas"))
        if (auto* scaler = canvas->GetComponent<platform::CanvasScaler>()) ratio = scaler->scaleFactor();
    return std::trunc(pix / ratio);
}

void AdsManager::RefreshUIBannerHeight() {
    if (SceneObject* buttons = SceneObject::FindPath("Canvas/UIButtonsHolder", true))
        if (platform::UiRect* r = platform::UiRect::Of(buttons))
            r->SetAnchoredPosition({0.0f, -bannerHeight});
    if (SceneObject* popUps = SceneObject::FindPath("Canvas/PopUps", true))
        if (platform::UiRect* r = platform::UiRect::Of(popUps)) r->SetOffsetMax({0.0f, -bannerHeight});
    // The stage's other button holders that start below the banner (the studio's, for one).
    BannerInset::ApplyAll(bannerHeight);
}

} // namespace game
