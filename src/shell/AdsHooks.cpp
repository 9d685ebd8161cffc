/*
 * Turns the shell's ad requests into calls on callbacks kept in one process-wide object, which is
 * created empty on first use. Void requests share one guard that asks for the manager again on
 * each call, so an answer that changes during the run takes effect at once.
 */
#include "shell/AdsHooks.h"

namespace game {

namespace {

// Calls `hook` only when the ads manager exists and the hook is filled in.
template <class F, class... Args> void CallIfPresent(const F& hook, Args... args) {
    if (AdsHooks::Exists() && hook) hook(args...);
}

} // namespace

AdsHooks& AdsHooks::Current() {
    static AdsHooks hooks;
    return hooks;
}

bool AdsHooks::Exists() {
    const AdsHooks& h = Current();
    // An empty std::function throws when called, so `exists` is itself tested before it is asked.
    return h.exists && h.exists();
}

void AdsHooks::ShowBanner(bool allow) {
    CallIfPresent(Current().showBanner, allow);
}
void AdsHooks::HideBanner(bool forbid) {
    CallIfPresent(Current().hideBanner, forbid);
}
void AdsHooks::RefreshUIBannerHeight() {
    CallIfPresent(Current().refreshUIBannerHeight);
}
void AdsHooks::Initialize() {
    CallIfPresent(Current().initialize);
}
void AdsHooks::ShowInterstitial() {
    CallIfPresent(Current().showInterstitial);
}
void AdsHooks::ShowVideoReward() {
    CallIfPresent(Current().showVideoReward);
}
void AdsHooks::SetBannerHeight(int height) {
    CallIfPresent(Current().setBannerHeight, height);
}

std::string AdsHooks::PrivacyPolicyLink() {
    const AdsHooks& h = Current();
    return Exists() && h.privacyPolicyLink ? h.privacyPolicyLink() : std::string();
}

} // namespace game
