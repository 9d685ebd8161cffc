#include "ads/AdsTest.h"

#include "interaction/ItemState.h"
#include "platform/Input.h"
#include "platform/Preferences.h"
#include "support/ScreenShapes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace platform;
using game::AdsManager;
using game::ItemState;
using State = game::ItemState::StateOfItemEnum;

namespace {

constexpr const char* kItems = "Canvas/Content/Items/";
constexpr const char* kYes = "Canvas/PopUps/PopUpDialog/AnimationHolder/Body/ButtonsHolder/ButtonYes";

class ItemStateTest : public testing_support::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The selection is a static string that outlives any stage, so a name left by an earlier
        // test would otherwise carry into this one.
        ItemState::selectedItemName.clear();
    }
    void Open(AdsProfile profile) {
        // The SDK has to be in place before the stage loads, because the stage's starter
        // initialises the ads manager during the second that follows.
        InstallSdk(profile);
        LoadStageAs("ItemLocks", "ItemLocks");
        StepSeconds(1.0f); // the starter initialises the ads manager; the first loads answer
    }
    static SceneObject* Item(const std::string& name) { return At(kItems + name); }
    static ItemState* StateOf(const std::string& name) { return Item(name)->GetComponent<ItemState>(); }
    // Tells what the overlay shows, not what stateOfItem says: after a watched video the overlay
    // is hidden while the state is still Video.
    static bool Locked(const std::string& name) {
        return Item(name)->FindChild("LockedHolder")->activeSelf();
    }
    // A real press and release at the centre of the object.
    void Tap(SceneObject* object) { PressFor(object, 0.0f); }
    // Taps the lock of `name`, answers Yes and watches the video to its end.
    void WatchVideoFor(const std::string& name) {
        Tap(Item(name)->FindChild("LockedHolder"));
        StepSeconds(0.5f);
        Tap(At(kYes));
        // The extra 0.3 s carries the clock past the video's end, so the card is closed after the
        // video has played out and not during it.
        StepSeconds(AdsSdk::kVideoSeconds + 0.3f);
        sdk->CloseCard();
        Step(2);
    }
};

TEST_F(ItemStateTest, LockedItemsShowTheirOverlayWithTheVideoIcon) {
    Open(AdsProfile::Instant);
    EXPECT_FALSE(Locked("ItemBath"));
    for (const char* name : {"ItemLunch", "ItemSleep"}) {
        EXPECT_TRUE(Locked(name)) << name;
        EXPECT_TRUE(Item(name)->FindChild("LockedHolder/VideoIconImage")->activeSelf()) << name;
    }
    std::vector<std::string> lines = LogTexts();
    // std::count compares whole lines, so longer lines that merely contain the word do not add to
    // the two.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Video"), 2); // one line per locked item
}

TEST_F(ItemStateTest, AWatchedVideoUnlocksTheItemForGood) {
    Open(AdsProfile::Instant);
    WatchVideoFor("ItemLunch");
    EXPECT_FALSE(Locked("ItemLunch"));
    EXPECT_TRUE(Locked("ItemSleep")); // only the item that asked
    EXPECT_TRUE(LogContains("UnlockItemForVideo"));
    // The item unsubscribes once it has been rewarded; otherwise a later video watched for another
    // item would reach it again.
    EXPECT_FALSE(AdsManager::OnVideoRewarded.Contains(StateOf("ItemLunch"), "UnlockItemForVideo"));
    EXPECT_EQ(StateOf("ItemLunch")->stateOfItem, State::Video); // the state itself is kept
    ASSERT_TRUE(Preferences::HasKey("ItemLunch"));
    // An unlock is stored as 0, so the fallback is -1 to keep a missing key from looking like a
    // stored unlock.
    EXPECT_EQ(Preferences::GetInt("ItemLunch", -1), 0);
    // Saved at once: a fresh read of the file has it.
    Preferences::Open(prefsFile);
    EXPECT_TRUE(Preferences::HasKey("ItemLunch"));
    // The next start shows it unlocked without asking for a video.
    Log::ClearCapture();
    LoadStageAs("ItemLocks", "ItemLocks");
    Step();
    EXPECT_FALSE(Locked("ItemLunch"));
    EXPECT_TRUE(Locked("ItemSleep"));
    EXPECT_FALSE(LogContains("isVideoAvailable"));
}

TEST_F(ItemStateTest, WithNoVideoTheItemStaysLockedAndKeepsWaiting) {
    Open(AdsProfile::NoFill);
    Tap(Item("ItemLunch")->FindChild("LockedHolder"));
    StepSeconds(0.5f);
    EXPECT_TRUE(LogContains("Video reward is not available!"));
    Tap(At("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ButtonsHolder/ButtonOk"));
    Step(2);
    EXPECT_FALSE(sdk->CardShowing());
    EXPECT_TRUE(Locked("ItemLunch"));
    EXPECT_FALSE(Preferences::HasKey("ItemLunch"));
    EXPECT_TRUE(AdsManager::OnVideoRewarded.Contains(StateOf("ItemLunch"), "UnlockItemForVideo"));
}

TEST_F(ItemStateTest, SettingVideoTwiceLeavesOneOfferOnTheLock) {
    Open(AdsProfile::Instant);
    ItemState* item = StateOf("ItemSleep");
    item->StateOfItem(State::Video);
    item->StateOfItem(State::Video);
    auto* lock = Item("ItemSleep")->FindChild("LockedHolder")->GetComponent<Button>();
    // Each call with Video puts the offer on the lock button, so the second must replace or skip
    // the first; two listeners would make one tap offer twice.
    EXPECT_EQ(lock->onClick.runtimeListenerCount(), 1u);
    // Tapping the lock twice subscribes once.
    Tap(Item("ItemSleep")->FindChild("LockedHolder"));
    Tap(Item("ItemSleep")->FindChild("LockedHolder"));
    EXPECT_EQ(AdsManager::OnVideoRewarded.size(), 1u);
}

TEST_F(ItemStateTest, AClickOnOneItemMovesTheSelectionMarkToIt) {
    Open(AdsProfile::Instant);
    Tap(Item("ItemBath"));
    EXPECT_EQ(ItemState::selectedItemName, "ItemBath");
    EXPECT_TRUE(Item("ItemBath")->FindChild("SelectedImage")->activeSelf());
    Tap(Item("ItemLearn"));
    EXPECT_EQ(ItemState::selectedItemName, "ItemLearn");
    // Moving the selection takes two changes, the old mark off and the new one on, so both items
    // are checked.
    EXPECT_FALSE(Item("ItemBath")->FindChild("SelectedImage")->activeSelf());
    EXPECT_TRUE(Item("ItemLearn")->FindChild("SelectedImage")->activeSelf());
}

TEST_F(ItemStateTest, TheOtherLockKindsOnlySaySo) {
    Open(AdsProfile::Instant);
    struct Case {
        State state;
        std::string line;
    };
    ItemState* item = StateOf("ItemBath");
    SceneObject* lock = Item("ItemBath")->FindChild("LockedHolder");
    // Both starting states of the overlay are tried, so a call that forced it on or off would fail
    // in one of the two rounds.
    for (bool lockShown : {false, true}) {
        for (const Case& c : {Case{State::Experience, "Experience ItemBath"}, Case{State::Reward, "Reward"},
                              Case{State::Currency, "Currency"}}) {
            lock->SetActive(lockShown);
            Log::ClearCapture();
            item->StateOfItem(c.state);
            // The whole capture is compared, so any second line logged by the call fails the case
            // too.
            EXPECT_EQ(LogTexts(), std::vector<std::string>{c.line});
            EXPECT_EQ(lock->activeSelf(), lockShown) << c.line;
        }
    }
    // The loop ended with the overlay shown, so finding it hidden afterwards proves that this call
    // hid it.
    item->StateOfItem(static_cast<State>(2)); // not a kind: shown as unlocked
    EXPECT_FALSE(lock->activeSelf());
}

TEST_F(ItemStateTest, AnUnlockThatCannotBeSavedHoldsAndLosesNothingStored) {
    Preferences::SetInt("SoundOn", 1);
    ASSERT_TRUE(Preferences::Save());
    Open(AdsProfile::Instant);
    // A folder where the store's lock file belongs: the store cannot be written now.
    std::filesystem::remove(prefsFile + ".lock");
    std::filesystem::create_directories(prefsFile + ".lock");
    WatchVideoFor("ItemLunch");
    std::filesystem::remove_all(prefsFile + ".lock");
    EXPECT_FALSE(Locked("ItemLunch"));
    EXPECT_TRUE(LogContains("could not be saved"));
    EXPECT_TRUE(LogContains("The unlock of \"ItemLunch\" could not be saved"));
    Preferences::Open(prefsFile);
    EXPECT_EQ(Preferences::GetInt("SoundOn", 0), 1);
    EXPECT_FALSE(Preferences::HasKey("ItemLunch"));
}

TEST_F(ItemStateTest, ARewardAfterTheItemsStageIsGoneUnlocksNothing) {
    Open(AdsProfile::Instant);
    Tap(Item("ItemLunch")->FindChild("LockedHolder")); // offered, not watched
    EXPECT_EQ(AdsManager::OnVideoRewarded.size(), 1u);
    LoadStageAs("AdsStage", "MainScene");
    // The item's subscription goes with its stage; a listener left behind would be called on a
    // destroyed item.
    EXPECT_EQ(AdsManager::OnVideoRewarded.size(), 0u);
    AdsManager::Instance()->ShowVideoReward();
    StepSeconds(AdsSdk::kVideoSeconds + 0.3f);
    // The reward event did fire, so the missing unlock below comes from having no subscriber and
    // not from having no reward.
    EXPECT_TRUE(LogContains("HandleRewardBasedVideoRewarded event received"));
    EXPECT_FALSE(LogContains("UnlockItemForVideo"));
    EXPECT_FALSE(Preferences::HasKey("ItemLunch"));
}

TEST_F(ItemStateTest, ItemsLocksAndTheBannerFitEveryScreenShape) {
    InstallSdk(AdsProfile::Instant);
    // Requiring a result above zero keeps the test from passing when no tap target was found to
    // measure.
    EXPECT_GT(testing_support::ExpectTapTargetsFit("ItemLocks"), 0);
}

} // namespace
