/*
 * Checks where the game looks for its assets, given the folder of its executable. Each test builds
 * a scratch install prefix and passes its bin folder, the build folder or an empty path to
 * Assets::FindGameFolder, then compares both the folder found and the list of places tried.
 */
#include "SourcePaths.h"
#include "platform/Assets.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using platform::Assets;
namespace fs = std::filesystem;

namespace {

// A scratch prefix with a bin/ folder, removed again at the end.
class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart; remove_all clears
        // what an earlier run with the same id may have left.
        prefix = fs::temp_directory_path() / ("fairytale-prefix-" + std::to_string(::getpid()));
        fs::remove_all(prefix);
        fs::create_directories(prefix / "bin");
    }
    void TearDown() override { fs::remove_all(prefix); }

    fs::path prefix;
    // The places FindGameFolder tried, in order, including the one that matched.
    std::vector<fs::path> looked;
};

} // namespace

TEST_F(AssetFolderTest, AnInstalledExecutableReadsTheShareFolderBesideIt) {
    fs::create_directories(prefix / "share" / "fairytale");
    std::optional<fs::path> found = Assets::FindGameFolder(prefix / "bin", looked);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, prefix / "share" / "fairytale");
    EXPECT_EQ(looked, std::vector<fs::path>{prefix / "share" / "fairytale"});
}

TEST_F(AssetFolderTest, WithNothingBesideItNothingIsFoundAndTheLookIsReported) {
    // Outside the build tree the checkout's assets are not a fallback: a broken install shows.
    EXPECT_FALSE(Assets::FindGameFolder(prefix / "bin", looked).has_value());
    EXPECT_EQ(looked, std::vector<fs::path>{prefix / "share" / "fairytale"});
    // A share folder that is a file is no asset folder either.
    fs::create_directories(prefix / "share");
    { std::ofstream(prefix / "share" / "fairytale") << "not a folder"; }
    looked.clear();
    EXPECT_FALSE(Assets::FindGameFolder(prefix / "bin", looked).has_value());
}

TEST_F(AssetFolderTest, AnExecutableInTheBuildTreeReadsTheCheckoutsAssets) {
    std::optional<fs::path> found = Assets::FindGameFolder(FAIRYTALE_BUILD_DIR, looked);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, fs::path(FAIRYTALE_ASSETS_DIR));
    // The share folder comes first even in the build tree, and the checkout is the second and last
    // place.
    ASSERT_EQ(looked.size(), 2u);
    EXPECT_EQ(looked.back(), fs::path(FAIRYTALE_ASSETS_DIR));
}

TEST_F(AssetFolderTest, AnUnknownExecutableFolderLooksNowhere) {
    // An empty path stands for an executable folder that could not be determined.
    EXPECT_FALSE(Assets::FindGameFolder({}, looked).has_value());
    EXPECT_TRUE(looked.empty());
}

TEST_F(AssetFolderTest, TheExecutableFolderIsTheOneThisProgramRunsFrom) {
    fs::path folder = Assets::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    // Compares the folders themselves, so a different spelling of the same path passes; the next
    // check compares the name too.
    EXPECT_TRUE(fs::equivalent(folder, fs::read_symlink("/proc/self/exe").parent_path()));
    EXPECT_EQ(folder.filename(), fs::read_symlink("/proc/self/exe").parent_path().filename());
}
