#include "Harness.h"

#include "platform/AtomicFile.h"
#include "platform/Preferences.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <set>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    void Write(const std::string& f, const std::string& text) { std::ofstream(f) << text; }
    std::string Read(const std::string& f) {
        std::ifstream in(f);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The names in the store's folder.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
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
    EXPECT_EQ(Names(), (std::set<std::string>{"prefs.json", "prefs.json.lock"}))
        << "the temporary file is renamed over the store";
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

// A folder (holding the user's own files), a fifo or a device where the store should be is
// nothing of the game's: it is named in one line, left as it is, and the game plays without saving.
TEST_F(PreferencesTest, AStoreThatIsNotARegularFileIsRefusedAndLeftUntouched) {
    struct Case {
        const char* what;
        std::function<void()> make; // makes `file` something else than a regular file
        fs::file_type type;         // what is there, after as before
    };
    const std::string fifo = (dir / "fifo").string();
    std::vector<Case> cases = {
        {"a folder of the user's",
         [&] {
             fs::create_directories(file);
             Write(file + "/mine.txt", "the user's own");
         },
         fs::file_type::directory},
        {"a fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"a link to a fifo",
         [&] {
             ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
             fs::create_symlink(fifo, file);
         },
         fs::file_type::fifo},
    };
    // A device of the system's (the superuser could rename it, were the game to try).
    if (::geteuid() != 0)
        cases.push_back(
            {"a link to a device", [&] { fs::create_symlink("/dev/null", file); }, fs::file_type::character});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file);
        fs::remove(fifo);
        Log::ClearCapture();
        c.make();
        Preferences::Open(file);
        EXPECT_TRUE(LogContains("Preferences " + file +
                                ": not a regular file; it is left untouched and nothing is saved this run"));
        EXPECT_EQ(std::count_if(Log::Captured().begin(), Log::Captured().end(),
                                [](const LogEntry& e) { return e.level == LogLevel::Error; }),
                  1)
            << "one clear line";
        EXPECT_TRUE(Preferences::InMemoryOnly());
        Preferences::SetInt("SoundOn", 1);
        EXPECT_EQ(Preferences::GetInt("SoundOn"), 1) << "the game plays on with a store in memory";
        EXPECT_FALSE(Preferences::Save());
        EXPECT_EQ(fs::status(file).type(), c.type);
        EXPECT_FALSE(fs::exists(file + ".corrupt"));
        if (c.type == fs::file_type::directory) {
            EXPECT_EQ(Read(file + "/mine.txt"), "the user's own");
        }
    }
}

// Both the write failing and the lock being out of reach leave the old store as it was.
TEST_F(PreferencesTest, AFailedSaveLeavesTheOldStoreWhole) {
    struct Case {
        const char* what;
        std::function<void()> breakIt, mendIt;
        const char* says;
    };
    struct rlimit unlimited {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const Case cases[] = {
        {"the write fails (files of at most 8 bytes)",
         [&] {
             std::signal(SIGXFSZ, SIG_IGN);
             struct rlimit tiny = unlimited;
             tiny.rlim_cur = 8;
             ::setrlimit(RLIMIT_FSIZE, &tiny);
         },
         [&] {
             ::setrlimit(RLIMIT_FSIZE, &unlimited);
             std::signal(SIGXFSZ, SIG_DFL);
         },
         "could not be saved"},
        {"a folder in the lock's place",
         [&] {
             fs::remove(file + ".lock");
             fs::create_directories(file + ".lock");
         },
         [&] { fs::remove_all(file + ".lock"); }, "could not be saved (its lock"},
        {"a full disk (the shared writer's seam)",
         [] { platform::SetWriteFaultForTests([](const std::string&) { return ENOSPC; }); },
         [] { platform::SetWriteFaultForTests(nullptr); }, "could not be saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Preferences::Open(file);
        Preferences::SetInt("MusicOn", 1);
        ASSERT_TRUE(Preferences::Save());
        const std::string before = Read(file);
        Log::ClearCapture();
        c.breakIt();
        Preferences::SetInt("MusicOn", 0);
        const bool saved = Preferences::Save();
        c.mendIt();
        EXPECT_FALSE(saved);
        EXPECT_TRUE(LogContains("Preferences " + file + ": " + c.says));
        EXPECT_EQ(Read(file), before);
        for (const std::string& name : Names())
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << "no temporary file stays: " << name;
        EXPECT_TRUE(Preferences::Save()) << "the change is saved once saving works again";
        EXPECT_THAT(Read(file), testing::HasSubstr("\"MusicOn\": 0"));
        fs::remove(file);
    }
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

// Under the store's lock no other copy of the game is in the middle of a save, so whatever
// temporary file lies beside the store then was left by a save cut short.
TEST_F(PreferencesTest, TemporaryFilesLeftByInterruptedSavesAreRemovedAtStart) {
    Write(file, "{\"SoundOn\": 1}");
    const char* left[] = {"prefs.json.tmp", "prefs.json.tmp.a1B2c3", "prefs.json.tmp.ZZZZZZ"};
    const char* kept[] = {"prefs.json.tmp.notours", "other.json.tmp.a1B2c3", "prefs.json.tmpa1B2c3"};
    for (const char* name : left)
        Write((dir / name).string(), "{\"SoundOn\": ");
    for (const char* name : kept)
        Write((dir / name).string(), "someone else's");
    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetInt("SoundOn"), 1);
    for (const char* name : left)
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const char* name : kept)
        EXPECT_EQ(Read((dir / name).string()), "someone else's") << name;
}

// While another copy holds the lock (in the middle of its save), a start leaves its temporary
// file alone and reads the store as it is.
TEST_F(PreferencesTest, AStartNeverRemovesTheTemporaryFileOfACopySavingNow) {
    Write(file, "{\"SoundOn\": 1}");
    const std::string theirs = file + ".tmp.Sv1ng0";
    Write(theirs, "{\"SoundOn\": 0, \"half");
    int held = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    Preferences::Open(file);
    ::close(held);
    EXPECT_TRUE(fs::exists(theirs));
    EXPECT_EQ(Preferences::GetInt("SoundOn"), 1);
    EXPECT_FALSE(Preferences::InMemoryOnly());
}

// Copies of the game on one store, each saving its own keys and the shared switch over and over,
// while another reads the file and others start: no save fails, no read sees anything but a
// whole store, nothing is kept aside, and every copy's last values are on disk.
TEST_F(PreferencesTest, CopiesOfTheGameSavingTogetherLoseNothing) {
    constexpr int kCopies = 4, kSaves = 300, kReads = 3000, kStarts = 200;
    Write(file, "{}");
    std::vector<pid_t> children;
    // Each child writes how many of its saves failed, or reads or starts went wrong.
    auto counted = [&](size_t child) { return (dir / ("count-" + std::to_string(child))).string(); };
    auto spawn = [&](const std::function<int()>& body) {
        std::fflush(nullptr);
        const std::string result = counted(children.size());
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int count = body();
            std::ofstream(result) << count;
            ::_exit(0);
        }
        ASSERT_GT(pid, 0);
        children.push_back(pid);
    };
    for (int copy = 0; copy < kCopies; ++copy)
        spawn([&, copy] {
            Preferences::Open(file);
            int failed = 0;
            for (int i = 1; i <= kSaves; ++i) {
                Preferences::SetInt("SoundOn", i % 2);
                Preferences::SetInt("copy" + std::to_string(copy), i);
                if (!Preferences::Save()) ++failed;
            }
            return failed;
        });
    spawn([&] {
        int bad = 0;
        for (int i = 0; i < kReads; ++i) {
            std::map<std::string, int> values;
            std::string why;
            if (!Preferences::Parse(Read(file), values, why)) ++bad;
        }
        return bad;
    });
    spawn([&] {
        int lost = 0;
        for (int i = 0; i < kStarts; ++i) {
            Log::ClearCapture();
            Preferences::Open(file);
            if (LogContains("Preferences")) ++lost; // kept aside, unreadable, or a removed temporary file
        }
        return lost;
    });
    const char* roles[] = {"copy 0", "copy 1", "copy 2", "copy 3", "reader", "starter"};
    for (size_t i = 0; i < children.size(); ++i) {
        int status = 0;
        ASSERT_EQ(::waitpid(children[i], &status, 0), children[i]);
        ASSERT_TRUE(WIFEXITED(status)) << roles[i];
        EXPECT_EQ(Read(counted(i)), "0") << roles[i] << ": saves failed, or reads or starts went wrong";
        fs::remove(counted(i));
    }
    Preferences::Open(file);
    for (int copy = 0; copy < kCopies; ++copy)
        EXPECT_EQ(Preferences::GetInt("copy" + std::to_string(copy)), kSaves) << copy;
    EXPECT_EQ(Preferences::GetInt("SoundOn", -1), kSaves % 2);
    EXPECT_EQ(Names(), (std::set<std::string>{"prefs.json", "prefs.json.lock"}));
}

// A save keeps what another copy saved meanwhile, and puts this game's changes (values set,
// keys deleted, everything deleted) on top.
TEST_F(PreferencesTest, ASaveKeepsWhatAnotherCopySavedMeanwhile) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::map<std::string, int> expected;
    };
    const Case cases[] = {
        {"a value set", [] { Preferences::SetInt("mine", 2); }, {{"mine", 2}, {"shared", 1}, {"theirs", 5}}},
        {"a key deleted", [] { Preferences::DeleteKey("shared"); }, {{"mine", 1}, {"theirs", 5}}},
        {"all deleted, then one set",
         [] {
             Preferences::DeleteAll();
             Preferences::SetInt("fresh", 3);
         },
         {{"fresh", 3}}},
        {"nothing", [] {}, {{"mine", 1}, {"shared", 1}, {"theirs", 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(file, "{\"mine\": 1, \"shared\": 1}");
        Preferences::Open(file);
        Write(file, "{\"mine\": 1, \"shared\": 1, \"theirs\": 5}"); // another copy's save
        c.change();
        ASSERT_TRUE(Preferences::Save());
        std::map<std::string, int> onDisk;
        std::string why;
        ASSERT_TRUE(Preferences::Parse(Read(file), onDisk, why)) << why;
        EXPECT_EQ(onDisk, c.expected);
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ(Preferences::GetInt(key), value) << "the game sees " << key << " too";
    }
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
