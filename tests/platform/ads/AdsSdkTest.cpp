#include "Harness.h"

#include "platform/AutomationTargets.h"
#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

class AdsSdkTest : public testing_support::EngineTest {
protected:
    // Not meant for the Off profile, for which AdsSdk::Install returns null.
    AdsSdk& Install(AdsProfile profile, bool autoClose = false) {
        AdsSdk* sdk = AdsSdk::Install(profile, autoClose);
        EXPECT_NE(sdk, nullptr);
        return *sdk;
    }
    // Writes down every event of `ad` as "kind" or "kind:text".
    void Record(AdsSdk& sdk, AdHandle ad, const std::string& who = "") {
        // A stale handle has no listener. The assertion leaves only this function, so the test
        // itself would go on.
        AdListener* l = sdk.Listener(ad);
        ASSERT_NE(l, nullptr);
        // Every callback holds its own copy of `note`, and with it of `who`, so they still work
        // after Record returns. They write through `this` and must not run once the fixture is
        // gone.
        auto note = [this, who](std::string what) { events.push_back(who + what); };
        l->loaded = [note] { note("loaded"); };
        l->failedToLoad = [note](std::string_view m) { note("failed:" + std::string(m)); };
        l->opening = [note] { note("opening"); };
        l->started = [note] { note("started"); };
        l->rewarded = [note](std::string_view type, double amount) {
            // The amount is cut to a whole number: 1.0 coins becomes "rewarded:coins:1".
            note("rewarded:" + std::string(type) + ":" + std::to_string(static_cast<int>(amount)));
        };
        l->closed = [note] { note("closed"); };
        l->leftApplication = [note] { note("left"); };
    }
    // Steps until `events` has `count` entries; returns the game time it took.
    double StepUntilEvents(size_t count, double limit = 30.0) {
        // `count` is the total in the list, not the number of new events. On a timeout the
        // function just returns, so callers check the list themselves; the 30 s default leaves
        // room for the slow profile's 20.
        Engine& e = Engine::Get();
        const double start = e.time();
        while (events.size() < count && e.time() - start < limit)
            Step();
        return e.time() - start;
    }
    std::vector<std::string> events;
};

TEST(AdsProfileTest, NamesOnTheCommandLine) {
    struct Case {
        const char* name;
        bool known;
        AdsProfile profile;
    };
    // Names are case-sensitive, and an empty one is unknown.
    for (const Case& c : {Case{"off", true, AdsProfile::Off}, Case{"instant", true, AdsProfile::Instant},
                          Case{"fill", true, AdsProfile::Fill}, Case{"slow", true, AdsProfile::Slow},
                          Case{"nofill", true, AdsProfile::NoFill}, Case{"Fill", false, AdsProfile::Off},
                          Case{"", false, AdsProfile::Off}}) {
        AdsProfile p = AdsProfile::Off;
        EXPECT_EQ(AdsProfileFromName(c.name, p), c.known) << c.name;
        if (c.known) {
            EXPECT_EQ(p, c.profile) << c.name;
        }
    }
    // Off installs nothing, so callers have to cope with a null Get().
    EXPECT_EQ(AdsSdk::Install(AdsProfile::Off, false), nullptr);
    EXPECT_EQ(AdsSdk::Get(), nullptr);
}

TEST_F(AdsSdkTest, EachProfileAnswersALoadInItsOwnTime) {
    struct Case {
        AdsProfile profile;
        const char* answer;
        double atLeast, atMost;
    };
    // The bounds are game seconds. The upper ones leave room for whole frames, as an answer is
    // only noticed after the step that delivers it.
    for (const Case& c :
         {Case{AdsProfile::Instant, "loaded", 0.0, 0.1}, Case{AdsProfile::Fill, "loaded", 0.45, 0.6},
          Case{AdsProfile::Slow, "loaded", 15.0, 20.1},
          Case{AdsProfile::NoFill, "failed:No fill", 0.45, 0.6}}) {
        Engine::Get().Reset();
        // With the last case's event still in the list, StepUntilEvents(1) would return at once.
        events.clear();
        AdsSdk& sdk = Install(c.profile);
        AdHandle ad = sdk.CreateInterstitial("unit");
        Record(sdk, ad);
        sdk.Load(ad);
        EXPECT_TRUE(sdk.IsLoading(ad));
        double took = StepUntilEvents(1);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], c.answer);
        EXPECT_GE(took, c.atLeast);
        EXPECT_LE(took, c.atMost);
        EXPECT_EQ(sdk.IsLoaded(ad), c.profile != AdsProfile::NoFill);
    }
}

TEST_F(AdsSdkTest, EventsArriveOnTheMainThreadInALaterFrame) {
    AdsSdk& sdk = Install(AdsProfile::Instant);
    AdHandle ad = sdk.CreateInterstitial("unit");
    const std::thread::id main = std::this_thread::get_id();
    // Stays 0 if the event does not arrive, and 0 cannot be greater than `asked`, so a lost event
    // fails the test too.
    uint64_t deliveredInFrame = 0;
    sdk.Listener(ad)->loaded = [&] {
        EXPECT_EQ(std::this_thread::get_id(), main);
        deliveredInFrame = Engine::Get().frameCount();
    };
    Step();
    const uint64_t asked = Engine::Get().frameCount();
    sdk.Load(ad);
    Step(4);
    EXPECT_GT(deliveredInFrame, asked);
}

TEST_F(AdsSdkTest, ADestroyedObjectHearsNothingAndItsHandleGoesStale) {
    // Fill takes about half a second to answer, so Destroy comes while the load is still under
    // way, and the one second stepped below goes past the time of the answer.
    AdsSdk& sdk = Install(AdsProfile::Fill);
    AdHandle ad = sdk.CreateInterstitial("unit");
    Record(sdk, ad);
    sdk.Load(ad);
    sdk.Destroy(ad);
    StepSeconds(1.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sdk.Listener(ad), nullptr);
    EXPECT_FALSE(sdk.IsLoaded(ad));
    sdk.Show(ad); // nothing to show, nothing breaks
    EXPECT_FALSE(sdk.CardShowing());
    // A new object in the same slot does not answer to the old handle.
    AdHandle next = sdk.CreateInterstitial("unit");
    // The slot is used again, so a handle must differ in more than its slot for the old one to be
    // told apart.
    EXPECT_EQ(next.slot, ad.slot);
    EXPECT_FALSE(next == ad);
    // A late event for the old handle must not reach the listener of the new ad.
    sdk.Post({ad, AdEventKind::Loaded});
    Record(sdk, next);
    Step(2);
    EXPECT_TRUE(events.empty());
}

TEST_F(AdsSdkTest, AnInterstitialCardCoversTheGameUntilItsCloseButton) {
    AdsSdk& sdk = Install(AdsProfile::Instant);
    struct PauseListener : Component {
        std::vector<bool>* out = nullptr;
        void OnPause(bool paused) override { out->push_back(paused); }
    };
    std::vector<bool> pauses;
    SceneObject::Create("Listener")->AddComponent<PauseListener>()->out = &pauses;
    AdHandle ad = sdk.CreateInterstitial("unit");
    sdk.Show(ad); // not loaded: nothing
    EXPECT_FALSE(sdk.CardShowing());
    sdk.Load(ad);
    // Recording after Load misses nothing, because the answer comes in a later frame.
    Record(sdk, ad);
    StepUntilEvents(1);
    sdk.Show(ad);
    ASSERT_TRUE(sdk.CardShowing());
    SceneObject* close = SceneObject::FindPath(AdsSdk::kCloseButtonPath);
    ASSERT_NE(close, nullptr);
    Step(2);
    EXPECT_EQ(pauses, std::vector<bool>{true});
    // Installed without autoClose, so time alone must not close the card.
    StepSeconds(10.0f); // nobody closes it
    EXPECT_TRUE(sdk.CardShowing());
    // Showing uses up the load; another Show would need a new Load.
    EXPECT_FALSE(sdk.IsLoaded(ad));
    close->GetComponent<Button>()->Click();
    Step(2);
    EXPECT_FALSE(sdk.CardShowing());
    EXPECT_EQ(SceneObject::Find(AdsSdk::kCardName), nullptr);
    // One pause and one resume for the whole life of the card, without repeats.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdsSdkTest, AVideoRewardsAtTheEndOfItsCountdownOnly) {
    struct Case {
        float watch;
        std::vector<std::string> expected;
    };
    // The two cases close the card half a second before and after the end of the countdown.
    // Closing early still reports "closed", but without the reward.
    for (const Case& c : {Case{AdsSdk::kVideoSeconds - 0.5f, {"loaded", "opening", "started", "closed"}},
                          Case{AdsSdk::kVideoSeconds + 0.5f,
                               {"loaded", "opening", "started", "rewarded:coins:1", "closed"}}}) {
        Engine::Get().Reset();
        events.clear();
        AdsSdk& sdk = Install(AdsProfile::Instant);
        AdHandle video = sdk.RewardedVideo();
        // There is one rewarded video, and asking again gives the same handle; interstitials are
        // created one by one.
        EXPECT_EQ(sdk.RewardedVideo(), video);
        Record(sdk, video);
        sdk.Load(video, "video-unit");
        StepUntilEvents(1);
        sdk.Show(video);
        StepSeconds(c.watch);
        sdk.CloseCard();
        Step(2);
        EXPECT_EQ(events, c.expected) << c.watch;
    }
}

// Whatever the game reads of the pointer and the keys, frame by frame.
struct InputWatcher : Component {
    int presses = 0, releases = 0, backDowns = 0, backUps = 0;
    void OnFrame() override {
        presses += Input::GetPointerDown();
        releases += Input::GetPointerUp();
        backDowns += Input::GetKeyDown(Key::Back);
        backUps += Input::GetKeyUp(Key::Back);
    }
};

TEST_F(AdsSdkTest, ACardTakesEveryPointerAndKeyAndTheBackKeyClosesItWhenItMay) {
    struct Case {
        bool video;
        float watch;       // seconds before the back key
        bool closedByBack; // an interstitial at once; a video only once it has earned its reward
    };
    for (const Case& c :
         {Case{false, 0.5f, true}, Case{true, 1.0f, false}, Case{true, AdsSdk::kVideoSeconds + 0.2f, true}}) {
        SCOPED_TRACE(testing::Message() << (c.video ? "video" : "interstitial") << " after " << c.watch);
        Engine::Get().Reset();
        Input::Reset();
        Screen::SetSize(1920, 1080);
        Engine::Get().AddSystem(std::make_unique<EventSystem>());
        SceneObject* cam = SceneObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        AdsSdk& sdk = Install(AdsProfile::Instant);
        auto* watcher = SceneObject::Create("Watcher")->AddComponent<InputWatcher>();
        AdHandle ad = c.video ? sdk.RewardedVideo() : sdk.CreateInterstitial("unit");
        sdk.Load(ad);
        Step(3);
        ASSERT_TRUE(sdk.IsLoaded(ad));
        // A finger is down on the game when the card comes: the game hears it lifted, once.
        Input::SetPointerPosition({400, 400});
        Input::SetPointerPressed(true);
        Step();
        EXPECT_EQ(watcher->presses, 1);
        sdk.Show(ad);
        Step();
        EXPECT_EQ(watcher->releases, 1) << "the touch ends when the card comes";
        Input::SetPointerPressed(false);
        StepSeconds(c.watch);
        for (int tap = 0; tap < 3; ++tap) {
            Input::SetPointerPosition({300.0f + 100.0f * tap, 500});
            Input::SetPointerPressed(true);
            Step();
            Input::SetPointerPressed(false);
            Step();
        }
        Input::SetKeyPressed(Key::Back, true);
        Step();
        Input::SetKeyPressed(Key::Back, false);
        Step(2);
        EXPECT_EQ(sdk.CardShowing(), !c.closedByBack);
        Step(3);
        EXPECT_EQ(watcher->presses, 1) << "no tap on the card reaches the game";
        EXPECT_EQ(watcher->releases, 1);
        EXPECT_EQ(watcher->backDowns, 0) << "the back key is the card's";
        EXPECT_EQ(watcher->backUps, 0) << "and so is its release, after the card has gone";
        if (!sdk.CardShowing()) continue;
        // The close button still takes a real tap.
        SceneObject* close = SceneObject::FindPath(AdsSdk::kCloseButtonPath);
        ASSERT_NE(close, nullptr);
        std::optional<glm::vec2> at = ScreenCentreOf(*close);
        ASSERT_TRUE(at.has_value());
        Input::SetPointerPosition(*at);
        Input::SetPointerPressed(true);
        Step();
        Input::SetPointerPressed(false);
        Step(2);
        EXPECT_FALSE(sdk.CardShowing());
        EXPECT_EQ(watcher->presses, 1) << "nor does the tap that closed it";
        Input::SetPointerPressed(true);
        Step();
        EXPECT_EQ(watcher->presses, 2) << "the game has the pointer again";
        Input::SetPointerPressed(false);
        Step();
    }
}

TEST_F(AdsSdkTest, AnUnwatchedRunClosesItsCardsItself) {
    AdsSdk& sdk = Install(AdsProfile::Instant, true);
    AdHandle video = sdk.RewardedVideo();
    Record(sdk, video);
    sdk.Load(video);
    StepUntilEvents(1);
    sdk.Show(video);
    // One second more than the countdown, so the reward is given and the card has time to close by
    // itself.
    StepSeconds(AdsSdk::kVideoSeconds + 1.0f);
    EXPECT_FALSE(sdk.CardShowing());
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded:coins:1"), 1);
}

TEST_F(AdsSdkTest, TheBannerIsAStripAcrossTheTopOnceLoadedAndShown) {
    AdsSdk& sdk = Install(AdsProfile::Instant);
    Screen::SetSize(1920, 1080);
    AdHandle banner = sdk.CreateBanner("banner-unit");
    EXPECT_EQ(sdk.BannerHeightInPixels(banner), 84);
    // The request to show is remembered: after Load the banner appears without a second Show.
    sdk.Show(banner);
    Step();
    EXPECT_FALSE(sdk.BannerVisible(banner)); // shown before it has loaded: nothing yet
    sdk.Load(banner);
    Step(4);
    EXPECT_TRUE(sdk.BannerVisible(banner));
    SceneObject* strip = SceneObject::Find(AdsSdk::kBannerName);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->activeInHierarchy());
    sdk.Hide(banner);
    Step();
    // Hiding turns the strip off but does not destroy it, so `strip` can still be read.
    EXPECT_FALSE(strip->activeInHierarchy());
    Screen::SetSize(3413, 1920);
    // The height follows the current screen size, not the one at creation: 84 pixels at 1920 x
    // 1080, 150 at 3413 x 1920.
    EXPECT_EQ(sdk.BannerHeightInPixels(banner), 150);
    Screen::SetSize(1920, 1080);
}

TEST_F(AdsSdkTest, AFloodFromAnotherThreadIsDeliveredWholeAndInOrder) {
    AdsSdk& sdk = Install(AdsProfile::Fill);
    AdHandle ad = sdk.CreateInterstitial("unit");
    std::vector<int> seen;
    // Runs on the main thread inside Step, so `seen` needs no lock although the events are posted
    // from another thread.
    sdk.Listener(ad)->rewarded = [&](std::string_view, double amount) {
        seen.push_back(static_cast<int>(amount));
    };
    constexpr int kCount = 5000;
    std::atomic<bool> done{false};
    std::thread network([&] {
        // The index travels as the reward amount. A float holds whole numbers up to 5000 exactly,
        // so the cast back to int loses nothing.
        for (int i = 0; i < kCount; ++i)
            sdk.Post({ad, AdEventKind::Rewarded, "n", static_cast<float>(i)});
        done = true;
    });
    // Frames run while the other thread is still posting, so delivery and posting overlap.
    while (!done)
        Step();
    // After the join everything has been posted, so one more step must deliver all that is left.
    network.join();
    Step();
    ASSERT_EQ(seen.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(seen[static_cast<size_t>(i)], i);
}

} // namespace
