#pragma once

#include <functional>
#include <string>

namespace game {

// How the shell reaches the ads manager. The ads subsystem fills these in when its persistent
// manager starts; until then (and whenever `exists` answers false) every call is skipped, so the
// shell runs the same with or without advertising.
struct AdsHooks {
    std::function<bool()> exists;
    std::function<void(bool)> showBanner; // true: also allow it again
    std::function<void(bool)> hideBanner; // true: also forbid it until shown with true
    std::function<void()> refreshUIBannerHeight;
    std::function<void()> initialize;
    std::function<void()> showInterstitial;
    std::function<void()> showVideoReward;
    std::function<void(int)> setBannerHeight;
    std::function<std::string()> privacyPolicyLink;

    static AdsHooks& Current();

    // Whether an ads manager is there to call.
    static bool Exists();
    // Each of these does nothing without an ads manager (or without that hook).
    static void ShowBanner(bool allow);
    static void HideBanner(bool forbid);
    static void RefreshUIBannerHeight();
    static void Initialize();
    static void ShowInterstitial();
    static void ShowVideoReward();
    static void SetBannerHeight(int height);
    // "" without an ads manager.
    static std::string PrivacyPolicyLink();
};

} // namespace game
