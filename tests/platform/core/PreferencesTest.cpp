#include "Harness.h"

#include "platform/Preferences.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class PreferencesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::temp_directory_path() / ("fairytale-prefs-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.json").string();
    }
    void TearDown() override {
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    std::string Read(const std::string& f) {
        std::ifstream in(f);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
    std::string file;
};

TEST_F(PreferencesTest, RoundTripThroughTheFile) {
    Preferences::Open(file);
    EXPECT_FALSE(Preferences::HasKey("SoundOn"));
    EXPECT_EQ(Preferences::GetInt("SoundOn", 7), 7);
    Preferences::SetInt("SoundOn", 0);
    Preferences::SetInt("appStartedNumber", 2);
    Preferences::SetInt("gone", 1);
    Preferences::DeleteKey("gone");
    ASSERT_TRUE(Preferences::Save());
    EXPECT_FALSE(fs::exists(file + ".tmp")) << "the temporary file is renamed over the store";
    Preferences::Open(file);
    EXPECT_TRUE(Preferences::HasKey("SoundOn"));
    EXPECT_EQ(Preferences::GetInt("SoundOn", 1), 0);
    EXPECT_EQ(Preferences::GetInt("appStartedNumber"), 2);
    EXPECT_FALSE(Preferences::HasKey("gone"));
}

TEST_F(PreferencesTest, CorruptStoresAreKeptAsideAndReported) {
    const char* bad[] = {"{\"SoundOn\": 1,", "[1, 2]", "{\"SoundOn\": \"yes\"}", "{\"big\": 99999999999}"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        fs::remove(file + ".corrupt");
        std::ofstream(file) << text;
        Log::ClearCapture();
        Preferences::Open(file);
        EXPECT_FALSE(Preferences::HasKey("SoundOn"));
        EXPECT_TRUE(LogContains("kept aside as " + file + ".corrupt"));
        EXPECT_EQ(Read(file + ".corrupt"), text) << "nothing of the old file is lost";
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(PreferencesTest, AnUnreadableStoreIsKeptAsideToo) {
    fs::create_directories(file); // a folder where the file should be cannot be read
    Preferences::Open(file);
    EXPECT_TRUE(LogContains("cannot be read; kept aside as " + file + ".corrupt"));
    EXPECT_TRUE(fs::is_directory(file + ".corrupt"));
    Preferences::SetInt("SoundOn", 1);
    EXPECT_TRUE(Preferences::Save()) << "the game goes on with an empty store it can save";
}

TEST_F(PreferencesTest, AFailedSaveLeavesTheOldStoreWhole) {
    Preferences::Open(file);
    Preferences::SetInt("MusicOn", 1);
    ASSERT_TRUE(Preferences::Save());
    std::string before = Read(file);
    // A folder in the temporary file's place makes the write fail.
    fs::create_directories(file + ".tmp");
    Preferences::SetInt("MusicOn", 0);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(LogContains("could not be saved"));
    EXPECT_EQ(Read(file), before);
}

} // namespace
