#pragma once

#include "ads/VideoRewardEvent.h"
#include "platform/Component.h"
#include "platform/Sequence.h"
#include "platform/ads/AdsSdk.h"

#include <string>

namespace game {

// Advertising for the whole run: a banner at the top of the screen, an interstitial between
// stages and the rewarded video, each loaded once, kept ready and reloaded after it is shown.
// Moves the interface below the banner and tells the reward's subscribers when a video has
// earned it. Persistent; without an ads SDK in the run it removes itself at once.
class AdsManager : public platform::Component {
public:
    // Authored: the ads network's identifiers and the privacy policy's address.
    std::string privacyPolicyLink;
    std::string adsAppID;
    std::string interstitalAdId;
    std::string startInterstitalAdId;
    std::string videoAdId;
    std::string bannerAdId;

    // A request of the SDK's default settings: no keywords, no targeting, no test devices.
    struct AdRequest {};

    static inline VideoRewardEvent OnVideoRewarded;
    // True between the report that a video earned its reward and the end of its delivery.
    static inline bool rewardPlayer = false;
    // Interface reference units that the banner covers at the top.
    static inline float bannerHeight = 0.0f;
    // Whether the current stage may show the banner.
    static inline bool allowBannerShowing = true;

    // The recorded manager or the first one in the loaded stages; may be null.
    static AdsManager* Instance();

    void Initialize();
    void ShowInterstitial();
    // Offers the video through the dialog pop-up ("Watch Video"), or says that none is there.
    void IsVideoRewardAvailable();
    bool isVideoAvaiable();
    void ShowVideoReward();
    void ShowBanner(bool shouldAllowBanner);
    void HideBanner(bool shouldDisallowBanner);
    void RefreshUIBannerHeight();
    float GetRealHeightFromPix(float pix) const;

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // What the SDK holds for this manager (tests read it).
    platform::AdHandle interstitialAd;
    platform::AdHandle rewardBasedVideo;
    platform::AdHandle banner;

private:
    platform::Sequence InitializeSequence();
    void SubscribeVideo();
    void SubscribeInterstitial();
    void SubscribeBanner();
    void VideoRewarded();
    static void TellFakeLoadingToGo();
    void InstallHooks();

    AdRequest requestInterstitial;
    AdRequest videoRequest;
    AdRequest bannerRequest;
    static inline platform::Ref<AdsManager> instance;
};

} // namespace game
