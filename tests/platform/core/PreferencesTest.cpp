/*
 * Exercises the Preferences store against real files in a scratch folder: saving and reloading,
 * moving unusable stores aside, and running from memory when the copy on disk must stay as it is.
 * Tests plant a file, folder or link at the store's path, call Preferences::Open, then check the
 * values read back, the captured log and what is left on disk. Preferences is reached through
 * static calls, so each test opens its own path before it reads or sets a key. Some cases rely on
 * how Linux treats /proc and file permissions.
 */
#include "Harness.h"

#include "platform/Preferences.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class PreferencesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process share the path, so it is emptied before each.
        dir = fs::temp_directory_path() / ("fairytale-prefs-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.json").string();
    }
    void TearDown() override {
        // remove_all deletes a symlink itself and not its target, so the links into /proc that
        // some tests make go without touching what they point to.
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call opens the file.
    void Write(const std::string& f, const std::string& text) { std::ofstream(f) << text; }
    // A file that does not exist reads as an empty string, so a match with non-empty text also
    // shows that the file is there.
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
    // A stored 0 must not be taken for a missing key: after the reload it is read with a default
    // of 1, so 0 can only come from the store.
    Preferences::SetInt("SoundOn", 0);
    Preferences::SetInt("appStartedNumber", 2);
    Preferences::SetInt("gone", 1);
    Preferences::DeleteKey("gone");
    ASSERT_TRUE(Preferences::Save());
    EXPECT_FALSE(fs::exists(file + ".tmp")) << "the temporary file is renamed over the store";
    // Opening the same path again makes the checks below depend on what Save wrote, not on the
    // calls above.
    Preferences::Open(file);
    EXPECT_TRUE(Preferences::HasKey("SoundOn"));
    EXPECT_EQ(Preferences::GetInt("SoundOn", 1), 0);
    EXPECT_EQ(Preferences::GetInt("appStartedNumber"), 2);
    EXPECT_FALSE(Preferences::HasKey("gone"));
}

TEST_F(PreferencesTest, CorruptStoresAreKeptAsideAndReported) {
    // In order: a cut-off object, a list at the top level, a value that is not a number, and
    // integers outside the 32-bit range. 2147483648 is one past the largest int,
    // 18446744073709551615 would turn into -1 if it were merely narrowed, and the last is one
    // below the smallest 64-bit integer.
    const char* bad[] = {"{\"SoundOn\": 1,",
                         "[1, 2]",
                         "{\"SoundOn\": \"yes\"}",
                         "{\"big\": 99999999999}",
                         "{\"wraps\": 18446744073709551615}",
                         "{\"justOver\": 2147483648}",
                         "{\"tooLow\": -9223372036854775809}"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // The copy kept in the round before has to go, or this one would get a numbered name and
        // the checks on the plain ".corrupt" would fail.
        fs::remove(file + ".corrupt");
        std::ofstream(file) << text;
        // Without this, the message from the round before would satisfy the log check.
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
    // The folder is renamed as a whole, which frees the path for the file that Save creates below.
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
    // The value differs from the saved 1, so a save that got through would show in the file.
    Preferences::SetInt("MusicOn", 0);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_TRUE(LogContains("could not be saved"));
    EXPECT_EQ(Read(file), before);
}

TEST_F(PreferencesTest, TheWholeIntegerRangeIsKept) {
    Write(file, "{\"low\": -2147483648, \"high\": 2147483647}");
    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetInt("low"), INT32_MIN);
    EXPECT_EQ(Preferences::GetInt("high"), INT32_MAX);
    EXPECT_FALSE(LogContains("kept aside"));
}

TEST_F(PreferencesTest, KeptAsideStoresAreNumberedAndNeverOverwritten) {
    Write(file + ".corrupt", "earliest");
    // Neither word is JSON, so each Open moves the file aside. With ".corrupt" taken, the first
    // goes to ".corrupt.1" and the second to ".corrupt.2".
    for (const char* text : {"second", "third"}) {
        Write(file, text);
        Preferences::Open(file);
    }
    EXPECT_EQ(Read(file + ".corrupt"), "earliest");
    EXPECT_EQ(Read(file + ".corrupt.1"), "second");
    EXPECT_EQ(Read(file + ".corrupt.2"), "third");
    EXPECT_TRUE(LogContains("kept aside as " + file + ".corrupt.2"));
}

TEST_F(PreferencesTest, AStoreLargerThanAMegabyteIsKeptAsideUnread) {
    // The JSON itself is valid and only the padding breaks the limit, by the 14 characters of the
    // object. A missing SoundOn therefore shows that size alone rejects the store.
    std::string text = "{\"SoundOn\": 1}" + std::string(Preferences::kMaxFileBytes, ' ');
    Write(file, text);
    Preferences::Open(file);
    EXPECT_FALSE(Preferences::HasKey("SoundOn"));
    EXPECT_TRUE(LogContains("larger than 1 MB; kept aside as " + file + ".corrupt"));
    EXPECT_EQ(fs::file_size(file + ".corrupt"), text.size());
}

// A store that exists but cannot be read is the child's data all the same: it stays as it is, the
// game runs with a store in memory, and no save ever writes over it.
TEST_F(PreferencesTest, AStoreThatCannotBeReadIsLeftUntouchedAndNeverSavedOver) {
    struct Case {
        const char* what;
        std::function<void()> make; // makes `file` unreadable
        std::string why;
    };
    const std::string kept = "{\"SoundOn\": 1}";
    // /proc/self/mem can be opened, but address 0 is not mapped, so the first read fails with an
    // input/output error. This tests a failing read, while the permission case tests a failing
    // open.
    std::vector<Case> cases = {
        {"a file whose every read fails", [&] { fs::create_symlink("/proc/self/mem", file); },
         "cannot be read (Input/output error)"},
    };
    if (::geteuid() != 0) // the superuser reads past permissions
        cases.push_back({"a file without read permission",
                         [&] {
                             Write(file, kept);
                             fs::permissions(file, fs::perms::none);
                         },
                         "cannot be read (Permission denied)"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the link from the first case, or Write in the second would go through it into
        // /proc/self/mem.
        fs::remove(file);
        Log::ClearCapture();
        c.make();
        Preferences::Open(file);
        EXPECT_TRUE(Preferences::InMemoryOnly());
        EXPECT_TRUE(LogContains(c.why + "; it is left untouched")) << c.what;
        Preferences::SetInt("SoundOn", 0);
        // The default of 5 shows that the 0 comes from the store in memory.
        EXPECT_EQ(Preferences::GetInt("SoundOn", 5), 0) << "the store in memory works";
        EXPECT_FALSE(Preferences::Save());
        EXPECT_TRUE(LogContains("not saved, the store on disk is left untouched"));
        EXPECT_FALSE(fs::exists(file + ".corrupt"));
        EXPECT_FALSE(fs::exists(file + ".tmp"));
        // The link case ends here, because changing permissions and reading would both follow the
        // link to its target.
        if (fs::is_symlink(file)) continue;
        fs::permissions(file, fs::perms::owner_all);
        EXPECT_EQ(Read(file), kept);
    }
}

TEST_F(PreferencesTest, ACorruptStoreThatCannotBeMovedAsideIsNeverSavedOver) {
    // A store inside a folder of the kernel's: readable, not JSON, and not to be renamed.
    fs::create_symlink("/proc/self/cmdline", file);
    Preferences::Open(file);
    EXPECT_TRUE(LogContains("malformed JSON; it could not be kept aside"));
    EXPECT_TRUE(Preferences::InMemoryOnly());
    EXPECT_FALSE(Preferences::Save());
}

TEST_F(PreferencesTest, ATemporaryFileLeftByAnInterruptedSaveIsRemovedAtStart) {
    Write(file, "{\"SoundOn\": 1}");
    // The leftover is cut off in the middle of its object, so the 1 read below must come from the
    // real store.
    Write(file + ".tmp", "{\"SoundOn\": ");
    Preferences::Open(file);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    EXPECT_EQ(Preferences::GetInt("SoundOn"), 1);
}

// A link planted under the temporary name must not make the save write through it.
TEST_F(PreferencesTest, SavingNeverFollowsALinkAtTheTemporaryName) {
    const std::string victim = (dir / "victim.txt").string();
    Write(victim, "precious");
    Preferences::Open(file);
    // The link is made after Open, since Open clears away a leftover at this name and Save would
    // then never meet it.
    fs::create_symlink(victim, file + ".tmp");
    Preferences::SetInt("SoundOn", 1);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(Read(victim), "precious");
    // Had Save renamed the planted link over the store, the store would now be a link to the
    // victim.
    EXPECT_FALSE(fs::is_symlink(file));
    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetInt("SoundOn"), 1);
}

TEST_F(PreferencesTest, AStoreThatIsALinkIsWrittenThroughToItsTarget) {
    fs::create_directories(dir / "real");
    const std::string target = (dir / "real" / "store.json").string();
    Write(target, "{\"MusicOn\": 1}");
    // A relative target counts from the folder that holds the link, not from the working
    // directory, so Save has to resolve it that way.
    fs::create_symlink("real/store.json", file); // relative, as links often are
    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetInt("MusicOn"), 1);
    Preferences::SetInt("MusicOn", 0);
    ASSERT_TRUE(Preferences::Save());
    // A rename onto the link's own name would replace it with a plain file and leave the target
    // with the old value.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_THAT(Read(target), testing::HasSubstr("\"MusicOn\": 0"));
    EXPECT_FALSE(fs::exists(target + ".tmp"));
}

} // namespace
