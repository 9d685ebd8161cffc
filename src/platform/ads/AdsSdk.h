#pragma once

#include "platform/Engine.h"
#include "platform/Object.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

class SceneObject;
class Text;

// How the simulated ad network answers, chosen on the command line.
enum class AdsProfile {
    Off,     // no ads SDK at all
    Instant, // every load fills at once
    Fill,    // every load fills after a short delay
    Slow,    // every load fills, but only after longer than the start-up wait
    NoFill,  // every load fails with a message
};

// The profile of a command-line name; false for an unknown name.
bool AdsProfileFromName(std::string_view name, AdsProfile& out);
// "off, instant, fill, slow, nofill", for messages.
const char* AdsProfileNames();

// An ad object of the SDK: a slot index and a generation, so that a handle kept past the
// object's destruction is recognised as stale. The default handle is empty.
struct AdHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const AdHandle&) const = default;
};

enum class AdEventKind : uint8_t {
    Loaded,
    FailedToLoad,    // text: the network's message
    Opening,         // a full-screen ad covers the game
    Started,         // a video starts playing
    Rewarded,        // text: the reward type, amount: how much
    Closed,          // the full-screen ad is gone
    LeftApplication, // the player followed the ad out of the game
    // The application's own pause and resume, caused by a full-screen ad (not for listeners).
    PauseGame,
    ResumeGame,
};

// One posted event. Texts point at static strings, so that posting allocates nothing.
struct AdEvent {
    AdHandle ad;
    AdEventKind kind = AdEventKind::Loaded;
    const char* text = "";
    float amount = 0.0f;
};

// The handlers of one ad object, filled in by the game. Each runs on the main thread at the
// start of a frame after the event happened; an empty handler is skipped.
struct AdListener {
    std::function<void()> loaded;
    std::function<void(std::string_view message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> started;
    std::function<void(std::string_view type, double amount)> rewarded;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

// A simulated mobile ads SDK: a banner strip across the top, interstitials and one shared
// rewarded video, answering loads by its profile. Loads are answered on a worker thread; every
// event is queued for the main thread and delivered at the start of a later frame (input phase).
// A shown full-screen ad covers the game with its own card (marked as an advertisement, with a
// close button; a countdown for videos), pauses the game and resumes it on close. No network.
// The timing follows game time, so runs with the same frames see the same events.
class AdsSdk : public EngineSystem {
public:
    static constexpr float kFillSeconds = 0.5f;
    static constexpr float kSlowSeconds = 20.0f;
    static constexpr float kVideoSeconds = 5.0f;        // a video's countdown to its reward
    static constexpr float kInterstitialSeconds = 3.0f; // until an unattended card closes itself
    static constexpr const char* kNoFillMessage = "No fill";
    static constexpr const char* kRewardType = "coins";
    static constexpr float kRewardAmount = 1.0f;
    // The card's objects, for scripts: tap kCloseButtonPath to close it.
    static constexpr const char* kCardName = "AdsSdkCard";
    static constexpr const char* kCloseButtonPath = "AdsSdkCard/CloseButton";
    static constexpr const char* kBannerName = "AdsSdkBanner";

    // Adds the simulator to the engine (nothing for Off) and returns it. With `autoClose`, a
    // shown card closes itself after its countdown (a headless run that nobody watches).
    static AdsSdk* Install(AdsProfile profile, bool autoClose);
    // The installed simulator, or nullptr: no ads SDK in this run.
    static AdsSdk* Get() { return current_; }

    AdsSdk(AdsProfile profile, bool autoClose);
    ~AdsSdk() override;
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    AdsProfile profile() const { return profile_; }

    void Initialize(const std::string& applicationId);
    bool initialized() const { return initialized_; }
    const std::string& applicationId() const { return applicationId_; }

    // Ad objects. Every operation on an empty or stale handle does nothing (and answers false/0).
    AdHandle CreateInterstitial(const std::string& unitId);
    // An adaptive banner the full width of the screen, at its top. Hidden until shown.
    AdHandle CreateBanner(const std::string& unitId);
    // The one shared rewarded video (created on first use, never destroyed).
    AdHandle RewardedVideo();
    // The handlers of an object; nullptr for a stale handle.
    AdListener* Listener(AdHandle ad);
    // Starts a load (a video may name its unit here). A load under way is not started twice.
    void Load(AdHandle ad, const std::string& unitId = {});
    bool IsLoaded(AdHandle ad) const;
    bool IsLoading(AdHandle ad) const;
    // A full-screen ad shows its card if it is loaded; a banner shows its strip.
    void Show(AdHandle ad);
    // Hides a banner's strip.
    void Hide(AdHandle ad);
    // Destroys the object: its pending events are dropped, its handle goes stale.
    void Destroy(AdHandle ad);
    // The adaptive banner's height in screen pixels (5/64 of the screen's height).
    int BannerHeightInPixels(AdHandle ad) const;
    bool BannerVisible(AdHandle ad) const;

    // The full-screen ad on screen, if any.
    bool CardShowing() const { return static_cast<bool>(shown_); }
    // What the close button does: the card goes, the game resumes, the closed event follows.
    void CloseCard();
    // Whether the back key may close the card on screen: an interstitial always, a video once
    // its reward is earned. While a card shows, it holds every pointer and key (Input::captured).
    bool CardClosable() const;

    // From any thread: queues an event as the network would. Allocates nothing once the queue
    // has grown to its working size.
    void Post(const AdEvent& event);
    // Events delivered so far (stale ones not counted).
    uint64_t deliveredCount() const { return delivered_; }

    void SampleInput() override;

private:
    enum class Kind : uint8_t { Interstitial, Banner, Video };
    enum class State : uint8_t { Idle, Loading, Loaded, Showing };
    struct Slot {
        uint32_t generation = 0;
        bool alive = false;
        Kind kind = Kind::Interstitial;
        State state = State::Idle;
        bool bannerShown = false;
        std::string unitId;
        AdListener listener;
    };
    struct LoadJob {
        AdHandle ad;
        double due;
    };

    AdHandle Create(Kind kind, const std::string& unitId);
    Slot* Find(AdHandle ad);
    const Slot* Find(AdHandle ad) const;
    void Deliver(const AdEvent& event);
    void WorkerLoop();
    void AnswerTick(uint64_t tick); // answers the loads due by now_; under mutex_
    void AdvanceCard(float dt);
    void ShowCard(AdHandle ad, Slot& slot);
    void SyncBanner();

    static inline AdsSdk* current_ = nullptr;

    AdsProfile profile_;
    bool autoClose_;
    bool initialized_ = false;
    std::string applicationId_;
    std::vector<Slot> slots_;
    AdHandle video_;
    uint64_t delivered_ = 0;

    // The card on screen.
    AdHandle shown_;
    float cardTime_ = 0.0f;
    bool rewardSent_ = false;
    Ref<SceneObject> card_;
    Ref<Text> countdown_;
    Ref<SceneObject> banner_;
    AdHandle bannerShownBy_;

    // Shared with the worker thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<AdEvent> queue_;
    std::vector<AdEvent> delivering_; // main thread only; swapped with queue_
    std::vector<LoadJob> jobs_;
    std::vector<LoadJob> dueJobs_; // worker only
    double now_ = 0.0;
    uint64_t tick_ = 0;
    uint64_t tickDone_ = 0;
    bool stop_ = false;
    std::thread worker_;
};

} // namespace platform
