/*
 * Checks that sound clips are found by name and that their length, sample rate and channel count
 * are read from the file header, without playing anything. The fixture installs an audio system
 * for each test, and most tests ask that system for clips. The last test needs no system: it
 * writes small malformed files to a temporary folder and hands them straight to
 * AudioClip::ReadHeader. A failed lookup shows as a null clip with one log line, a failed header
 * read as false with an error text.
 */
#include "Harness.h"
#include "SourcePaths.h"

#include "platform/audio/AudioSystem.h"

#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

class AudioClipTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Installed after the base SetUp because the system lives in the engine; the fixture only
        // borrows the pointer.
        system = AudioSystem::Install(true);
    }
    AudioSystem* system = nullptr;
};

struct ClipCase {
    const char* name;
    const char* file;
    double length;
    int rate;
    int channels;
};

TEST_F(AudioClipTest, ReadsLengthAndFormatFromTheHeader) {
    // The stereo length is frames over rate: 2756 / 11025 is about 0.24998 s. Counting the samples
    // of both channels as frames would double it and miss the tolerance.
    const ClipCase cases[] = {
        {"Tone1s", "Tone1s.wav", 1.0, 8000, 1},          // 8-bit PCM, found as .wav after no .ogg
        {"Tone1s.wav", "Tone1s.wav", 1.0, 8000, 1},      // extension given
        {"HalfSecond", "HalfSecond.ogg", 0.5, 22050, 1}, // Vorbis
        {"Stereo.wav", "Stereo.wav", 2756.0 / 11025, 11025, 2},
        {"Twin", "Twin.ogg", 0.5, 22050, 1}, // .ogg wins over .wav
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = system->Clip(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->file.filename().string(), c.file);
        EXPECT_NEAR(clip->length, c.length, 1e-4);
        EXPECT_EQ(clip->sampleRate, c.rate);
        EXPECT_EQ(clip->channels, c.channels);
    }
    EXPECT_EQ(system->Clip("Twin")->name, "Twin");
    // Trying .ogg before .wav must stay quiet when the second one is found.
    EXPECT_TRUE(Log::Captured().empty());
}

// Every sound the game ships must be readable, or its length (and so IsPlaying) would be wrong.
TEST_F(AudioClipTest, EveryShippedSoundHasALength) {
    Assets::SetRoots({FAIRYTALE_ASSETS_DIR});
    const char* names[] = {"BabyChew",      "BabyCry",      "BabyGiggle",  "BabyLaugh",   "Blender",
                           "Blower",        "BookNextPage", "ButtonClick", "DropInWater", "GameplayDisco",
                           "GameplayMusic", "LevelDone",    "OpenBook",    "Pop",         "PourGrains",
                           "PourLiquid",    "RobotBroken",  "RobotIdle",   "Shower",      "Train",
                           "Wiping"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto clip = system->Clip(name);
        ASSERT_NE(clip, nullptr);
        // The wide range catches a zero or absurd length; only the music below is pinned to an
        // exact one.
        EXPECT_GT(clip->length, 0.05);
        EXPECT_LT(clip->length, 20.0);
    }
    EXPECT_NEAR(system->Clip("GameplayMusic")->length, 12.8, 0.01);
}

TEST_F(AudioClipTest, MissingAndBrokenFilesAreLoggedOnceByName) {
    EXPECT_EQ(system->Clip("NoSuchSound"), nullptr);
    EXPECT_EQ(system->Clip("NoSuchSound"), nullptr);
    EXPECT_EQ(LogCount("Missing audio clip: audio/NoSuchSound.ogg (or .wav)"), 1);

    // With an extension given only that file is tried, so the message names no alternative.
    EXPECT_EQ(system->Clip("Other.wav"), nullptr);
    EXPECT_EQ(LogCount("Missing audio clip: audio/Other.wav"), 1);

    EXPECT_EQ(system->Clip("Broken"), nullptr);
    EXPECT_EQ(system->Clip("Broken"), nullptr);
    EXPECT_EQ(LogCount("Cannot read audio clip"), 1);
    EXPECT_TRUE(LogContains("Broken.ogg"));
}

TEST(AudioClipHeader, RejectsTruncatedAndForeignFiles) {
    auto dir = std::filesystem::temp_directory_path() / "fairytale-audio-header";
    std::filesystem::create_directories(dir);
    // The explicit lengths 12 and 24 keep the bytes after the embedded zeros; a plain C string
    // would end at the first one.
    struct Case {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"empty.wav", ""},
        {"riff-no-chunks.wav", std::string("RIFF\x04\0\0\0WAVE", 12)},
        {"data-before-fmt.wav", std::string("RIFF\x10\0\0\0WAVEdata\x04\0\0\0\1\2\3\4", 24)},
        {"ogg-page-only.ogg", std::string("OggS") + std::string(60, '\0')},
        {"text.ogg", "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto path = dir / c.file;
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before ReadHeader opens the file.
        std::ofstream(path, std::ios::binary) << c.bytes;
        AudioClip clip;
        std::string error;
        EXPECT_FALSE(AudioClip::ReadHeader(path, clip, error));
        EXPECT_FALSE(error.empty());
    }
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(AudioClip::ReadHeader(dir / "absent.wav", clip, error));
    std::filesystem::remove_all(dir);
}

} // namespace
