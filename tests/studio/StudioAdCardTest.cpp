#include "StudioTest.h"

#include "platform/AutomationTargets.h"
#include "platform/ads/AdsSdk.h"

using namespace platform;
using namespace game;
using testing_support::kWhite;
using testing_support::StudioTest;

namespace {

// An interstitial that comes while a picture is open (a slow network answers late): nothing the
// child does on the card reaches the picture or the studio's back key, until the card is closed.
TEST_F(StudioTest, AnAdCardOverAnOpenPictureTakesEveryTapAndKey) {
    AdsSdk* sdk = AdsSdk::Install(AdsProfile::Instant, false);
    ASSERT_NE(sdk, nullptr);
    StartStudio(0);
    OpenPicture();
    AdHandle ad = sdk->CreateInterstitial("unit");
    sdk->Load(ad);
    Step(3);
    ASSERT_TRUE(sdk->IsLoaded(ad));
    // The child is in the middle of a tap when the card comes.
    Press(ScreenOf(Part("AnimationHolder/Tree")->transform().position()));
    sdk->Show(ad);
    Release();
    Log::ClearCapture();
    Step(5);
    const size_t stepsBefore = undo->undoCount();
    TapPart("AnimationHolder/House");
    TapPart("AnimationHolder/Tree");
    EXPECT_EQ(Tint(Part("AnimationHolder/House")), kWhite) << "the picture under the card takes no colour";
    EXPECT_EQ(undo->undoCount(), stepsBefore);
    EXPECT_FALSE(LogContains("TargetDraw"));
    Input::SetKeyPressed(Key::Back, true);
    Step();
    Input::SetKeyPressed(Key::Back, false);
    Step(3);
    EXPECT_FALSE(LogContains("BACK - TO")) << "the back key is the card's";
    EXPECT_FALSE(sdk->CardShowing()) << "and it closes an interstitial";
    EXPECT_TRUE(studio->episodeInstance() != nullptr);
    StepSeconds(1.0f);
    EXPECT_FALSE(LogContains("BACK - TO"));
    // The picture is the child's again.
    TapPart("AnimationHolder/House");
    EXPECT_NE(Tint(Part("AnimationHolder/House")), kWhite);
}

TEST_F(StudioTest, TheTapOnTheCardsCloseButtonStaysOnTheCard) {
    // In every variant: the puzzle and the objects look for a target under any press.
    for (int variant : {2, 1, 0}) {
        SCOPED_TRACE(testing::Message() << "variant " << variant);
        Engine::Get().Reset();
        SetUp();
        AdsSdk* sdk = AdsSdk::Install(AdsProfile::Instant, false);
        ASSERT_NE(sdk, nullptr);
        StartStudio(variant);
        OpenPicture();
        AdHandle ad = sdk->CreateInterstitial("unit");
        sdk->Load(ad);
        Step(3);
        sdk->Show(ad);
        Step(2);
        Log::ClearCapture();
        SceneObject* close = SceneObject::FindPath(AdsSdk::kCloseButtonPath);
        ASSERT_NE(close, nullptr);
        std::optional<glm::vec2> at = ScreenCentreOf(*close);
        ASSERT_TRUE(at.has_value());
        Press(*at);
        Release();
        Step(3);
        EXPECT_FALSE(sdk->CardShowing());
        EXPECT_FALSE(LogContains("TargetDraw")) << "the studio below never hears the tap";
        EXPECT_FALSE(LogContains("Hit collider was null"));
    }
}

} // namespace
