// Where saved pictures go and how: the user's folders, names that sort by date and never
// collide, all-or-nothing saves on a full disk or a read-only folder, the listing and deleting.
#include "gallery/Gallery.h"

#include "Harness.h"
#include "TempHome.h"
#include "platform/AtomicFile.h"
#include "platform/PngImage.h"
#include "platform/UserFolders.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/resource.h>

using game::Gallery;
using testing_support::TempHome;
namespace fs = std::filesystem;

namespace {

platform::RgbaImage Picture(int w, int h, std::uint8_t red) {
    platform::RgbaImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(std::size_t(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.At(x, y)[0] = x < w / 2 ? red : 0;
    return image;
}

// A fixed clock: 2027-01-02 09:30:00 local time, plus `seconds`.
std::time_t At(int seconds) {
    std::tm t{};
    t.tm_year = 2027 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 9;
    t.tm_min = 30;
    t.tm_sec = seconds;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

class GalleryStoreTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(home.ok());
        Gallery::clock = [this] { return At(seconds); };
    }
    void TearDown() override {
        Gallery::clock = nullptr;
        EngineTest::TearDown();
    }
    fs::path Pictures() const { return home.root() / "Pictures" / "Fairy-tale babies"; }
    fs::path Data() const { return home.root() / ".local/share/fairytale/gallery"; }

    TempHome home;
    int seconds = 0;
    const std::string record = "{\"format\": 1}\n";
};

} // namespace

TEST(UserFoldersTest, PicturesFolderFromUserDirs) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"under home", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/h/Bilder"},
        {"an absolute folder", "XDG_PICTURES_DIR=\"/srv/family/pictures\"", "/srv/family/pictures"},
        {"a comment and spaces", "# XDG_PICTURES_DIR=\"$HOME/no\"\n  XDG_PICTURES_DIR=\"$HOME/Images\"  \r\n",
         "/h/Images"},
        {"the last line holds", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/h/B"},
        {"switched off (home itself)", "XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
        {"a relative folder is not allowed", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"another variable of the same start", "XDG_PICTURES_DIRX=\"$HOME/X\"\n", ""},
        {"$HOMEX is not home", "XDG_PICTURES_DIR=\"$HOMEX/Y\"\n", ""},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::UserFolders::PicturesFromUserDirs(c.text, "/h"), c.expected);
    }
}

TEST(UserFoldersTest, PicturesFolderFollowsTheConfigAndFallsBackToHome) {
    TempHome home;
    ASSERT_TRUE(home.ok());
    EXPECT_EQ(platform::UserFolders::Pictures(), (home.root() / "Pictures").string()) << "no user-dirs.dirs";
    TempHome::WriteText(home.root() / ".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    EXPECT_EQ(platform::UserFolders::Pictures(), (home.root() / "Fotos").string());
    EXPECT_EQ(Gallery::PicturesFolder(), (home.root() / "Fotos" / "Fairy-tale babies").string());
    EXPECT_EQ(Gallery::DataFolder(), (home.root() / ".local/share/fairytale/gallery").string());
}

TEST_F(GalleryStoreTest, SavesThePictureItsThumbnailAndItsRecord) {
    const platform::RgbaImage picture = Picture(1920, 1080, 200);
    std::optional<std::string> name = Gallery::Save(picture, &record);
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, Gallery::NameFor(At(0), 1));
    EXPECT_TRUE(Gallery::IsName(*name));
    EXPECT_EQ(TempHome::FilesIn(Pictures()), std::vector<std::string>{*name + ".png"});
    EXPECT_EQ(TempHome::FilesIn(Data()), (std::vector<std::string>{*name + ".json", *name + ".thumb.png"}));
    EXPECT_EQ(TempHome::ReadText(Data() / (*name + ".json")), record);
    EXPECT_TRUE(LogContains("Gallery: saved " + (Pictures() / (*name + ".png")).string()));

    platform::RgbaImage full, thumb;
    std::string error;
    ASSERT_TRUE(platform::PngImage::Load((Pictures() / (*name + ".png")).string(), 64 << 20, full, error))
        << error;
    EXPECT_EQ(full.width, 1920);
    EXPECT_EQ(full.height, 1080);
    EXPECT_EQ(full.pixels, picture.pixels);
    ASSERT_TRUE(platform::PngImage::Load((Data() / (*name + ".thumb.png")).string(), Gallery::kMaxThumbBytes,
                                         thumb, error))
        << error;
    EXPECT_EQ(thumb.width, Gallery::kThumbWidth);
    EXPECT_EQ(thumb.height, Gallery::kThumbHeight);
    EXPECT_EQ(thumb.At(10, 10)[0], 200) << "the left half keeps its red";
    EXPECT_EQ(thumb.At(Gallery::kThumbWidth - 10, 10)[0], 0);
    EXPECT_LT(fs::file_size(Data() / (*name + ".thumb.png")), 20000u) << "a small file";
}

TEST_F(GalleryStoreTest, ADrawingHasThePictureOnly) {
    std::optional<std::string> name = Gallery::Save(Picture(512, 380, 10), nullptr);
    ASSERT_TRUE(name);
    EXPECT_EQ(TempHome::FilesIn(Pictures()), std::vector<std::string>{*name + ".png"});
    EXPECT_TRUE(TempHome::FilesIn(Data()).empty());
    EXPECT_TRUE(Gallery::List().empty());
}

TEST_F(GalleryStoreTest, NamesSortByDateAndNeverCollide) {
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) // three in one second
        names.push_back(Gallery::Save(Picture(8, 8, 1), &record).value_or("?"));
    seconds = 1;
    names.push_back(Gallery::Save(Picture(8, 8, 1), &record).value_or("?"));
    EXPECT_EQ(names[0], Gallery::NameFor(At(0), 1));
    EXPECT_EQ(names[1], names[0] + "_02");
    EXPECT_EQ(names[2], names[0] + "_03");
    EXPECT_EQ(names[3], Gallery::NameFor(At(1), 1));
    for (const std::string& n : names)
        EXPECT_TRUE(Gallery::IsName(n)) << n;
    std::vector<std::string> newestFirst(names.rbegin(), names.rend());
    std::sort(newestFirst.begin() + 1, newestFirst.end(), std::greater<>()); // same second: by number
    EXPECT_EQ(Gallery::List(), newestFirst);
}

TEST_F(GalleryStoreTest, AFileAlreadyAtTheNameIsLeftAlone) {
    // Something of the user's (or an older picture) at the first name: it stays as it is.
    const std::string first = Gallery::NameFor(At(0), 1);
    TempHome::WriteText(Pictures() / (first + ".png"), "the user's own");
    std::optional<std::string> name = Gallery::Save(Picture(8, 8, 1), &record);
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, first + "_02");
    EXPECT_EQ(TempHome::ReadText(Pictures() / (first + ".png")), "the user's own");
    EXPECT_FALSE(fs::exists(Data() / (first + ".json")));
}

TEST_F(GalleryStoreTest, AFailedWriteLeavesNothingAndSaysWhy) {
    struct Case {
        const char* what;
        std::string failing; // the end of the path that fails
        int error;
        std::string reason;
    };
    const Case cases[] = {
        {"a full disk under the picture", ".png", ENOSPC, "No space left on device"},
        {"a read-only data folder at the thumbnail", ".thumb.png", EROFS, "Read-only file system"},
        {"a full disk at the record", ".json", ENOSPC, "No space left on device"},
        {"a folder the game may not write", ".png", EACCES, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Log::ClearCapture();
        std::string failed;
        platform::SetWriteFaultForTests([&](const std::string& target) {
            const bool hit =
                target.size() >= c.failing.size() &&
                target.compare(target.size() - c.failing.size(), c.failing.size(), c.failing) == 0 &&
                (c.failing != ".png" || target.find(".thumb.png") == std::string::npos);
            if (hit) failed = target;
            return hit ? c.error : 0;
        });
        EXPECT_FALSE(Gallery::Save(Picture(64, 36, 1), &record));
        platform::SetWriteFaultForTests(nullptr);
        EXPECT_TRUE(TempHome::FilesIn(Pictures()).empty()) << "the picture written before goes again";
        EXPECT_TRUE(TempHome::FilesIn(Data()).empty());
        ASSERT_FALSE(failed.empty());
        EXPECT_TRUE(LogContains("Gallery: the picture could not be saved: " + failed + ": " + c.reason));
    }
    // The disk has room again: the next save works.
    EXPECT_TRUE(Gallery::Save(Picture(64, 36, 1), &record));
}

TEST_F(GalleryStoreTest, AWriteTheSystemCutsShortLeavesNothing) {
    // Files of at most 200 bytes: the picture's PNG cannot be written whole (the disk is full as
    // far as this process goes, whoever it runs as).
    struct rlimit unlimited {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = unlimited;
    tiny.rlim_cur = 200;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    const bool saved = Gallery::Save(Picture(640, 360, 7), &record).has_value();
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(LogContains("Gallery: the picture could not be saved: " + Pictures().string() + "/"));
    EXPECT_TRUE(TempHome::FilesIn(Pictures()).empty()) << "no temporary or half file stays";
    EXPECT_TRUE(TempHome::FilesIn(Data()).empty());
}

TEST_F(GalleryStoreTest, APicturesFolderThatCannotBeMadeFailsCleanly) {
    // Where the pictures folder should be there is a file (a real failure of the file system,
    // which holds even for a user that may write anywhere).
    TempHome::WriteText(home.root() / "Pictures", "not a folder");
    EXPECT_FALSE(Gallery::Save(Picture(8, 8, 1), &record));
    EXPECT_TRUE(LogContains("Gallery: the picture could not be saved: the folder " + Pictures().string() +
                            " cannot be made"));
    EXPECT_EQ(TempHome::ReadText(home.root() / "Pictures"), "not a folder");
    EXPECT_TRUE(TempHome::FilesIn(Data()).empty());
}

TEST_F(GalleryStoreTest, ASaveClearsWhatSavesCutShortLeftButNothingElse) {
    const std::string name = Gallery::NameFor(At(-3600), 1);
    const fs::path old = Pictures() / (name + ".png.tmp.Ab12Cd");
    const fs::path oldRecord = Data() / (name + ".json.tmp.zzzzzz");
    const fs::path fresh = Pictures() / (name + "_02.png.tmp.Xy34Zw"); // another copy saving now
    const fs::path foreign = Pictures() / "holiday.png.tmp.abcdef";    // not of the game's making
    for (const fs::path& f : {old, oldRecord, fresh, foreign})
        TempHome::WriteText(f, "half");
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::path& f : {old, oldRecord, foreign})
        fs::last_write_time(f, longAgo);
    ASSERT_TRUE(Gallery::Save(Picture(8, 8, 1), &record));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_FALSE(fs::exists(oldRecord));
    EXPECT_TRUE(fs::exists(fresh)) << "a save in progress is left alone";
    EXPECT_TRUE(fs::exists(foreign)) << "the user's own files are left alone";
    EXPECT_TRUE(LogContains("Gallery: removed " + old.string() + ", left by a save that did not finish"));
}

TEST_F(GalleryStoreTest, TheListHoldsOnlyNamesOfTheGamesMaking) {
    const std::string name = Gallery::Save(Picture(8, 8, 1), &record).value_or("");
    for (const char* foreign : {"notes.json", "2027-01-02_09-30-00x.json", "2027-01-02_09-30-00_1.json",
                                "2027-01-02_09-30-00.json.tmp.abcdef", "..json"})
        TempHome::WriteText(Data() / foreign, "{}");
    EXPECT_EQ(Gallery::List(), std::vector<std::string>{name});
    for (const char* bad : {"", "../x", "2027-01-02_09-30-00/../../a", "2027-01-02_09-30-00_1", "notes"})
        EXPECT_FALSE(Gallery::IsName(bad)) << bad;
}

TEST_F(GalleryStoreTest, DeleteRemovesThePicturesFilesOnly) {
    const std::string keep = Gallery::Save(Picture(8, 8, 1), &record).value_or("");
    seconds = 5;
    const std::string gone = Gallery::Save(Picture(8, 8, 2), &record).value_or("");
    ASSERT_TRUE(Gallery::Delete(gone));
    EXPECT_EQ(Gallery::List(), std::vector<std::string>{keep});
    EXPECT_EQ(TempHome::FilesIn(Pictures()), std::vector<std::string>{keep + ".png"});
    EXPECT_EQ(TempHome::FilesIn(Data()), (std::vector<std::string>{keep + ".json", keep + ".thumb.png"}));
    EXPECT_TRUE(LogContains("Gallery: removed " + gone));
    EXPECT_FALSE(Gallery::Delete("../" + keep)) << "a name of another form removes nothing";
    EXPECT_EQ(Gallery::List(), std::vector<std::string>{keep});
}

TEST_F(GalleryStoreTest, AtomicWritesReplaceOnlyWhenAskedAndLeaveNoTemporaryFiles) {
    const fs::path file = home.root() / "f.txt";
    int error = 0;
    EXPECT_EQ(platform::WriteFileAtomically(file.string(), "one", false, error),
              platform::AtomicWrite::Written);
    EXPECT_EQ(platform::WriteFileAtomically(file.string(), "two", false, error),
              platform::AtomicWrite::Exists);
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(TempHome::ReadText(file), "one");
    EXPECT_EQ(platform::WriteFileAtomically(file.string(), "three", true, error),
              platform::AtomicWrite::Written);
    EXPECT_EQ(TempHome::ReadText(file), "three");
    platform::SetWriteFaultForTests([](const std::string&) { return ENOSPC; });
    EXPECT_EQ(platform::WriteFileAtomically(file.string(), "four", true, error),
              platform::AtomicWrite::Failed);
    platform::SetWriteFaultForTests(nullptr);
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(TempHome::ReadText(file), "three");
    EXPECT_EQ(platform::WriteFileAtomically((home.root() / "no/such/folder/f").string(), "x", true, error),
              platform::AtomicWrite::Failed);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(TempHome::FilesIn(home.root()), std::vector<std::string>{"f.txt"}) << "no temporary file stays";
}

TEST(PngImageTest, ShrinksToFitKeepingTheShapeAndAveraging) {
    platform::RgbaImage image;
    image.width = 4;
    image.height = 2;
    image.pixels = {0,   0, 0, 255, 255, 0, 0, 255, 10, 10, 10, 255, 10, 10, 10, 255,
                    255, 0, 0, 255, 255, 0, 0, 255, 10, 10, 10, 255, 10, 10, 10, 255};
    platform::RgbaImage small = platform::PngImage::Shrink(image, 2, 2);
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(small.At(0, 0)[0], 191) << "(0 + 255 + 255 + 255) / 4, rounded";
    EXPECT_EQ(small.At(1, 0)[0], 10);
    EXPECT_EQ(platform::PngImage::Shrink(image, 8, 8).width, 4) << "already small enough";
}

TEST(PngImageTest, ADamagedOrBigFileIsRefusedByName) {
    TempHome home;
    const fs::path bad = home.root() / "bad.png";
    TempHome::WriteText(bad, "\x89PNG not really");
    platform::RgbaImage out;
    std::string error;
    EXPECT_FALSE(platform::PngImage::Load(bad.string(), 1000, out, error));
    EXPECT_EQ(error, bad.string() + ": not a PNG picture");
    std::string png;
    platform::RgbaImage image;
    image.width = image.height = 32;
    image.pixels.assign(32 * 32 * 4, 7);
    ASSERT_TRUE(platform::PngImage::Encode(image, png, error));
    TempHome::WriteText(bad, png);
    EXPECT_FALSE(platform::PngImage::Load(bad.string(), png.size() - 1, out, error));
    EXPECT_EQ(error, bad.string() + ": larger than " + std::to_string(png.size() - 1) + " bytes");
    EXPECT_TRUE(platform::PngImage::Load(bad.string(), png.size(), out, error)) << error;
    EXPECT_EQ(out.pixels, image.pixels);
    EXPECT_FALSE(platform::PngImage::Load((home.root() / "missing.png").string(), 1000, out, error));
}
