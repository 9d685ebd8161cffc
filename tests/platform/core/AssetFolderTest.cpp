#include "SourcePaths.h"
#include "platform/Assets.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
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

namespace {

// Two asset folders and a place outside them, with links between them.
class AssetLinkTest : public AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        for (const char* folder : {"a/stages", "b/stages", "outside"})
            fs::create_directories(prefix / folder);
        Write("a/stages/Real.json");
        Write("b/stages/Other.json");
        Write("outside/Secret.json");
        roots = {prefix / "a", prefix / "b"};
    }
    void Write(const char* relative) { std::ofstream(prefix / relative) << "{}"; }
    std::vector<fs::path> roots;
};

} // namespace

TEST_F(AssetLinkTest, FilesAndLinksResolveOnlyInsideTheAssetFolders) {
    struct Case {
        const char* what;
        const char* asked;                // the authored name
        std::function<void()> make;       // the link, if any
        std::optional<const char*> found; // where it resolves (below the prefix), or refused
        const char* leadsTo;              // the refusal names this (below the prefix), if refused
    };
    const Case cases[] = {
        {"a plain file", "stages/Real.json", [] {}, "a/stages/Real.json", nullptr},
        {"a link beside its target", "stages/Alias.json",
         [&] { fs::create_symlink("Real.json", prefix / "a/stages/Alias.json"); }, "a/stages/Alias.json",
         nullptr},
        {"a link into the other asset folder", "stages/Linked.json",
         [&] { fs::create_symlink(prefix / "b/stages/Other.json", prefix / "a/stages/Linked.json"); },
         "a/stages/Linked.json", nullptr},
        {"a link to a file outside", "stages/Secret.json",
         [&] { fs::create_symlink("../../outside/Secret.json", prefix / "a/stages/Secret.json"); },
         std::nullopt, "outside/Secret.json"},
        {"a file in a linked folder outside", "stages/out/Secret.json",
         [&] { fs::create_symlink(prefix / "outside", prefix / "a/stages/out"); }, std::nullopt,
         "outside/Secret.json"},
        {"a link to the system's files", "stages/passwd.json",
         [&] { fs::create_symlink("/etc/passwd", prefix / "b/stages/passwd.json"); }, std::nullopt, nullptr},
        {"nothing of that name", "stages/Missing.json", [] {}, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        std::string refusal;
        const std::optional<fs::path> file = Assets::ResolveIn(roots, c.asked, refusal);
        if (c.found) {
            EXPECT_EQ(file, prefix / *c.found);
            EXPECT_EQ(refusal, "");
            continue;
        }
        EXPECT_FALSE(file.has_value()) << *file;
        if (std::string(c.what) == "nothing of that name") {
            EXPECT_EQ(refusal, "");
        } else {
            const std::string target = c.leadsTo ? (prefix / c.leadsTo).string() : "/etc/passwd";
            EXPECT_NE(refusal.find("leads to " + target + ", outside the asset folders; it is not read"),
                      std::string::npos)
                << refusal;
        }
    }
}

TEST_F(AssetLinkTest, AnAssetFolderThatIsItselfALinkServesAsItsTarget) {
    fs::create_symlink(prefix / "a", prefix / "linked");
    std::string refusal;
    EXPECT_EQ(Assets::ResolveIn({prefix / "linked"}, "stages/Real.json", refusal),
              prefix / "linked/stages/Real.json");
    EXPECT_EQ(refusal, "");
}
