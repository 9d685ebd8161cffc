#include "StudioTest.h"

#include "platform/Preferences.h"
#include "shell/PlayTimeLimit.h"

#include <filesystem>
#include <unistd.h>

using namespace platform;
using namespace game;
using testing_support::kWhite;
using testing_support::StudioTest;

namespace {

// The bedtime screen over an open picture: in every variant (the puzzle and the objects look for a
// target under any press, even one on the interface) nothing the child taps reaches the picture.
TEST_F(StudioTest, UnderTheBedtimeScreenThePictureTakesNoTap) {
    const std::filesystem::path prefs = std::filesystem::temp_directory_path() /
                                        ("fairytale-studio-bedtime-" + std::to_string(::getpid()) + ".json");
    for (int variant : {2, 1, 0}) {
        SCOPED_TRACE(testing::Message() << "variant " << variant);
        Engine::Get().Reset();
        SetUp();
        std::filesystem::remove(prefs);
        Preferences::Open(prefs.string());
        Preferences::DeleteAll();
        PlayTimeLimit::Forget();
        StartStudio(variant);
        OpenPicture();
        PlayTimeLimit::SetLimitMinutes(15);
        StepSeconds(15.0f * 60.0f + 1.0f, 0.5f);
        ASSERT_TRUE(PlayTimeLimit::BedtimeShown());
        Log::ClearCapture();
        const size_t stepsBefore = undo->undoCount();
        TapPart("AnimationHolder/House");
        TapPart("AnimationHolder/Tree");
        EXPECT_EQ(Tint(Part("AnimationHolder/House")), kWhite);
        EXPECT_EQ(undo->undoCount(), stepsBefore);
        EXPECT_FALSE(LogContains("TargetDraw")) << "the studio below never hears the tap";
    }
    // The store and the clock as the next test expects them: no limit, no bedtime waiting.
    Preferences::DeleteAll();
    PlayTimeLimit::Forget();
    std::filesystem::remove(prefs);
    std::filesystem::remove(prefs.string() + ".lock");
}

} // namespace
