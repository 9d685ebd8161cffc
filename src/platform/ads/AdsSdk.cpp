#include "platform/ads/AdsSdk.h"

#include "platform/Input.h"
#include "platform/ads/AdViews.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace platform {

namespace {

struct ProfileName {
    const char* name;
    AdsProfile profile;
};
constexpr ProfileName kProfiles[] = {{"off", AdsProfile::Off},
                                     {"instant", AdsProfile::Instant},
                                     {"fill", AdsProfile::Fill},
                                     {"slow", AdsProfile::Slow},
                                     {"nofill", AdsProfile::NoFill}};

// Working sizes the queues start with, so a steady game never grows them.
constexpr size_t kQueueReserve = 1024;

} // namespace

bool AdsProfileFromName(std::string_view name, AdsProfile& out) {
    for (const auto& p : kProfiles)
        if (name == p.name) {
            // Written only on a match; an unknown name leaves the caller's value as it was.
            out = p.profile;
            return true;
        }
    return false;
}

const char* AdsProfileNames() {
    // Kept by hand, so it has to change together with kProfiles.
    return "off, instant, fill, slow, nofill";
}

AdsSdk* AdsSdk::Install(AdsProfile profile, bool autoClose) {
    if (profile == AdsProfile::Off) return nullptr;
    return Engine::Get().AddSystem(std::make_unique<AdsSdk>(profile, autoClose));
}

AdsSdk::AdsSdk(AdsProfile profile, bool autoClose) : profile_(profile), autoClose_(autoClose) {
    queue_.reserve(kQueueReserve);
    delivering_.reserve(kQueueReserve);
    jobs_.reserve(64);
    dueJobs_.reserve(64);
    slots_.emplace_back(); // slot 0 stays empty, so an empty handle never matches
    current_ = this;
#ifndef __EMSCRIPTEN__
    worker_ = std::thread([this] { WorkerLoop(); });
#endif
}

AdsSdk::~AdsSdk() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (current_ == this) current_ = nullptr;
    if (shown_) Input::SetCaptured(false);
    if (card_) SceneObject::DestroyImmediate(card_.Get());
    if (banner_) SceneObject::DestroyImmediate(banner_.Get());
}

void AdsSdk::Initialize(const std::string& applicationId) {
    initialized_ = true;
    applicationId_ = applicationId;
}

AdHandle AdsSdk::Create(Kind kind, const std::string& unitId) {
    uint32_t index = 0;
    for (uint32_t i = 1; i < slots_.size(); ++i)
        if (!slots_[i].alive) {
            index = i;
            break;
        }
    if (index == 0) {
        index = static_cast<uint32_t>(slots_.size());
        // Growing the vector may move the slots, so a pointer from Find or Listener must not be
        // kept across the creation of an ad.
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.alive = true;
    // A reused slot gets a new number, which makes old handles stale: after {1, 1} is destroyed
    // the next ad may be {1, 2}, and Find rejects {1, 1}. The first number is 1, so a real handle
    // is never empty.
    ++s.generation;
    s.kind = kind;
    s.state = State::Idle;
    s.bannerShown = false;
    s.unitId = unitId;
    s.listener = {};
    return {index, s.generation};
}

AdHandle AdsSdk::CreateInterstitial(const std::string& unitId) {
    return Create(Kind::Interstitial, unitId);
}

AdHandle AdsSdk::CreateBanner(const std::string& unitId) {
    return Create(Kind::Banner, unitId);
}

AdHandle AdsSdk::RewardedVideo() {
    if (!Find(video_)) video_ = Create(Kind::Video, {});
    return video_;
}

AdsSdk::Slot* AdsSdk::Find(AdHandle ad) {
    if (!ad || ad.slot >= slots_.size()) return nullptr;
    Slot& s = slots_[ad.slot];
    return s.alive && s.generation == ad.generation ? &s : nullptr;
}

const AdsSdk::Slot* AdsSdk::Find(AdHandle ad) const {
    return const_cast<AdsSdk*>(this)->Find(ad);
}

AdListener* AdsSdk::Listener(AdHandle ad) {
    Slot* s = Find(ad);
    return s ? &s->listener : nullptr;
}

void AdsSdk::Load(AdHandle ad, const std::string& unitId) {
    Slot* s = Find(ad);
    // A loaded ad may be loaded again, but it then counts as not loaded until the new answer
    // arrives.
    if (!s || s->state == State::Loading || s->state == State::Showing) return;
    if (!unitId.empty()) s->unitId = unitId;
    s->state = State::Loading;
    // NoFill takes the last branch too, so its failure arrives after the same delay as a fill.
    double wait = profile_ == AdsProfile::Instant ? 0.0
                  : profile_ == AdsProfile::Slow  ? kSlowSeconds
                                                  : kFillSeconds;
    std::lock_guard lock(mutex_);
    jobs_.push_back({ad, Engine::Get().time() + wait});
}

bool AdsSdk::IsLoaded(AdHandle ad) const {
    const Slot* s = Find(ad);
    return s && s->state == State::Loaded;
}

bool AdsSdk::IsLoading(AdHandle ad) const {
    const Slot* s = Find(ad);
    return s && s->state == State::Loading;
}

void AdsSdk::Show(AdHandle ad) {
    Slot* s = Find(ad);
    if (!s) return;
    if (s->kind == Kind::Banner) {
        // May be set before the load is answered; the strip appears once the slot is Loaded as
        // well.
        s->bannerShown = true;
        SyncBanner();
        return;
    }
    // One card at a time: a second full-screen ad is ignored and stays loaded.
    if (s->state != State::Loaded || shown_) return;
    ShowCard(ad, *s);
}

void AdsSdk::Hide(AdHandle ad) {
    Slot* s = Find(ad);
    if (!s || s->kind != Kind::Banner) return;
    s->bannerShown = false;
    SyncBanner();
}

void AdsSdk::Destroy(AdHandle ad) {
    Slot* s = Find(ad);
    if (!s || ad == video_) return;
    // Must come before the slot dies, so that the card goes too. The Closed event it posts is then
    // dropped as stale, but ResumeGame is still delivered because it needs no live slot.
    if (ad == shown_) CloseCard();
    s->alive = false;
    s->listener = {};
    SyncBanner();
}

int AdsSdk::BannerHeightInPixels(AdHandle ad) const {
    const Slot* s = Find(ad);
    // Whole pixels, rounded down: a screen 1280 high gives 100.
    return s && s->kind == Kind::Banner ? Screen::height() * 5 / 64 : 0;
}

bool AdsSdk::BannerVisible(AdHandle ad) const {
    const Slot* s = Find(ad);
    return s && s->bannerShown && s->state == State::Loaded;
}

void AdsSdk::Post(const AdEvent& event) {
    // The mutex is not recursive, so no caller may hold it; SampleInput delivers events and
    // advances the card outside its locked blocks for this reason.
    std::lock_guard lock(mutex_);
    queue_.push_back(event);
}

void AdsSdk::WorkerLoop() {
    // The network side: each tick of the main thread publishes the game clock; loads that are
    // due by then are answered, and the answers queued for the main thread.
    std::unique_lock lock(mutex_);
    uint64_t seen = 0;
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || tick_ != seen; });
        if (stop_) return;
        seen = tick_;
        AnswerTick(seen);
        done_.notify_all();
    }
}

void AdsSdk::AnswerTick(uint64_t tick) {
    dueJobs_.clear();
    auto due = std::stable_partition(jobs_.begin(), jobs_.end(),
                                     [&](const LoadJob& j) { return j.due > now_ + 1e-6; });
    dueJobs_.assign(due, jobs_.end());
    jobs_.erase(due, jobs_.end());
    for (const LoadJob& j : dueJobs_) {
        if (profile_ == AdsProfile::NoFill)
            queue_.push_back({j.ad, AdEventKind::FailedToLoad, kNoFillMessage, 0.0f});
        else
            queue_.push_back({j.ad, AdEventKind::Loaded, "", 0.0f});
    }
    tickDone_ = tick;
}

void AdsSdk::SampleInput() {
    {
        // The answers to the last tick are in before anything is delivered, so a run with the
        // same frames always sees the same events in the same frames.
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return tickDone_ == tick_; });
        delivering_.swap(queue_);
    }
    for (const AdEvent& e : delivering_)
        Deliver(e);
    delivering_.clear();
    // The card holds every key: the back key closes a card that may be closed, and is spent.
    if (shown_ && Input::CapturedKeyDown(Key::Back) && CardClosable()) CloseCard();
    AdvanceCard(Engine::Get().deltaTime());
    SyncBanner();
    {
        std::lock_guard lock(mutex_);
        now_ = Engine::Get().time();
        // With no load due by now the worker's tick would answer nothing: it is not woken, which
        // spares every frame a round trip through another thread.
        const bool anyDue =
            std::any_of(jobs_.begin(), jobs_.end(), [&](const LoadJob& j) { return !(j.due > now_ + 1e-6); });
        if (!anyDue) return;
        ++tick_;
#ifdef __EMSCRIPTEN__
        // The browser build has no threads: the network side answers at once, in the same order.
        AnswerTick(tick_);
#endif
    }
    wake_.notify_one();
}

void AdsSdk::Deliver(const AdEvent& e) {
    // Handled before the slot lookup, so the game resumes even if the ad was destroyed meanwhile.
    // These events are not counted as delivered.
    if (e.kind == AdEventKind::PauseGame || e.kind == AdEventKind::ResumeGame) {
        Device::Pause(e.kind == AdEventKind::PauseGame);
        return;
    }
    Slot* s = Find(e.ad);
    if (!s) return; // the object was destroyed after the event was sent: nobody to tell
    ++delivered_;
    // Copies keep a handler alive while it destroys its own object.
    switch (e.kind) {
    case AdEventKind::Loaded:
        if (s->state == State::Loading) s->state = State::Loaded;
        // The slot is not touched after a handler returns, since the handler may have created ads
        // and moved the slots.
        if (auto f = s->listener.loaded) f();
        break;
    case AdEventKind::FailedToLoad:
        if (s->state == State::Loading) s->state = State::Idle;
        if (auto f = s->listener.failedToLoad) f(e.text);
        break;
    case AdEventKind::Opening:
        if (auto f = s->listener.opening) f();
        break;
    case AdEventKind::Started:
        if (auto f = s->listener.started) f();
        break;
    case AdEventKind::Rewarded:
        if (auto f = s->listener.rewarded) f(e.text, e.amount);
        break;
    case AdEventKind::Closed:
        if (auto f = s->listener.closed) f();
        break;
    case AdEventKind::LeftApplication:
        if (auto f = s->listener.leftApplication) f();
        break;
    default:
        break;
    }
}

void AdsSdk::ShowCard(AdHandle ad, Slot& slot) {
    slot.state = State::Showing;
    shown_ = ad;
    cardTime_ = 0.0f;
    rewardSent_ = false;
    const bool video = slot.kind == Kind::Video;
    AdCardView view = BuildAdCard(video, [this] { CloseCard(); });
    card_ = view.root;
    countdown_ = view.countdown;
    // Nothing behind the card hears a touch or a key while it shows.
    Input::SetCaptured(true);
    Post({ad, AdEventKind::PauseGame});
    Post({ad, AdEventKind::Opening});
    if (video) Post({ad, AdEventKind::Started});
    AdvanceCard(0.0f);
}

void AdsSdk::AdvanceCard(float dt) {
    if (!shown_) return;
    Slot* s = Find(shown_);
    const bool video = s && s->kind == Kind::Video;
    cardTime_ += dt;
    const float length = video ? kVideoSeconds : kInterstitialSeconds;
    if (video && !rewardSent_ && cardTime_ + 1e-4f >= length) {
        // Limits the reward to one per card. A video closed before its full length never gets here
        // and earns nothing.
        rewardSent_ = true;
        Post({shown_, AdEventKind::Rewarded, kRewardType, kRewardAmount});
    }
    if (Text* text = countdown_.Get()) {
        // Rounds up to whole seconds: 1.2 seconds in, 3.8 remain and 4 is shown. The small
        // subtraction keeps a rounding error just above 4 from showing as 5.
        int left = static_cast<int>(std::ceil(std::max(0.0f, length - cardTime_) - 1e-4f));
        text->text = !video ? "" : left > 0 ? fmt::format("Reward in {}", left) : "Reward earned";
    }
    // An unattended video stays half a second past its reward, closing at 5.5 seconds; an
    // interstitial closes at 3.
    if (autoClose_ && cardTime_ + 1e-4f >= length + (video ? 0.5f : 0.0f)) CloseCard();
}

bool AdsSdk::CardClosable() const {
    // An interstitial may be left at once; a video once it has earned its reward, so that a
    // stray press of the back key does not throw a child's reward away.
    const Slot* s = Find(shown_);
    return s && (s->kind != Kind::Video || rewardSent_);
}

void AdsSdk::CloseCard() {
    if (!shown_) return;
    AdHandle ad = shown_;
    shown_ = {};
    if (card_) SceneObject::Destroy(card_.Get());
    card_ = {};
    countdown_ = {};
    if (Slot* s = Find(ad)) s->state = State::Idle;
    Input::SetCaptured(false);
    Post({ad, AdEventKind::ResumeGame});
    Post({ad, AdEventKind::Closed});
}

// All banners share one strip, and the visible one with the lowest slot index gets it. Running
// this every frame also makes the strip follow a change of screen height.
void AdsSdk::SyncBanner() {
    AdHandle showing;
    for (uint32_t i = 1; i < slots_.size(); ++i) {
        AdHandle h{i, slots_[i].generation};
        if (BannerVisible(h)) {
            showing = h;
            break;
        }
    }
    if (!showing) {
        if (banner_) banner_->SetActive(false);
        return;
    }
    if (!banner_) banner_ = BuildBannerStrip();
    if (SceneObject* b = banner_.Get()) {
        b->SetActive(true);
        SetBannerStripHeight(*b, static_cast<float>(BannerHeightInPixels(showing)));
    }
}

} // namespace platform
