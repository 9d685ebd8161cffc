#include "Harness.h"

#include "platform/History.h"
#include "platform/Log.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class LogTest : public testing_support::EngineTest {};

// Other threads (the ads SDK's worker) log while the main thread does: no entry is lost, torn or
// doubled, in the capture or in the file, and every file line is one whole entry.
TEST_F(LogTest, ThreadsMayLogAtOnce) {
    // The process id keeps test runs that overlap from sharing a file.
    const fs::path file = fs::temp_directory_path() / ("fairytale-log-" + std::to_string(::getpid()));
    ASSERT_TRUE(Log::OpenFile(file.string()));
    constexpr int kThreads = 4, kLines = 2000;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Log::Warning("worker " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (int i = 0; i < kLines; ++i) {
        Log::Info("main line " + std::to_string(i));
        if (i % 100 == 0) {
            // This thread alone has logged i + 1 entries by now, so fewer than i would mean a
            // loss. The capture is read here while the workers still write to it.
            EXPECT_GE(Log::Captured().size(), static_cast<size_t>(i));
        }
    }
    for (std::thread& w : workers)
        w.join();
    Log::CloseFile();

    std::set<std::string> expected;
    for (int i = 0; i < kLines; ++i) {
        expected.insert("main line " + std::to_string(i));
        for (int t = 0; t < kThreads; ++t)
            expected.insert("worker " + std::to_string(t) + " line " + std::to_string(i));
    }
    // A set would hide a doubled entry. The order between threads is not fixed, so sorted contents
    // are compared: 2000 + 4 * 2000 = 10000 entries.
    std::multiset<std::string> captured;
    for (const LogEntry& e : Log::Captured())
        captured.insert(e.text);
    EXPECT_EQ(captured, std::multiset<std::string>(expected.begin(), expected.end()));

    std::multiset<std::string> written;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        ASSERT_GT(line.size(), 8u) << line;
        written.insert(line.substr(8)); // after "0.000 I "
    }
    fs::remove(file);
    EXPECT_EQ(written, std::multiset<std::string>(expected.begin(), expected.end()));
}

TEST_F(LogTest, EscapeKeepsOutsideTextOnOneLineAndUnambiguous) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Backslashes are escaped too, so a backslash followed by n in the text comes out with two
    // backslashes and cannot be mistaken for a newline.
    const Case cases[] = {
        {"plain text, spaces and ünïcode", "plain text, spaces and ünïcode"},
        {"two\nlines\r", "two\\nlines\\r"},
        {"tab\there", "tab\\there"},
        {"say \"hi\" \\o/", "say \\\"hi\\\" \\\\o/"},
        {"bell\x07 del\x7f esc\x1b", "bell\\x07 del\\x7f esc\\x1b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Log::Escape(c.text), c.escaped) << c.text;
}

// Whatever a text holds, one entry is one line of the log's output.
TEST_F(LogTest, AnEntryIsAlwaysOneLine) {
    EXPECT_EQ(Log::FormatLine({1.5, LogLevel::Error, "first\nsecond\r\nthird"}),
              "1.500 E first\\nsecond\\r\\nthird");
}

// A record read back over a long run (the log capture, the recorded sounds) numbers its entries
// from the first and lets the oldest go: those readers no longer ask about once there are half the
// limit of them, and beyond twice the limit whatever is oldest.
TEST(HistoryTest, KeepsItsNumberingAndLetsTheOldestGoInBatches) {
    struct Case {
        const char* what;
        int added;
        size_t forgetBefore; // 0: nobody forgets
        size_t base;         // the first kept afterwards
    };
    const Case cases[] = {
        {"within twice the limit, all stay", 20, 0, 0},
        {"beyond twice the limit, back to the limit", 21, 0, 11},
        {"far beyond, never more than twice the limit", 95, 0, 77}, // trimmed at 21, 32, ... 87
        {"a few forgotten stay", 12, 4, 0},
        {"half the limit forgotten go", 12, 5, 5},
        {"forgotten beyond what there is", 12, 40, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        History<int> history(10);
        for (int i = 0; i < c.added; ++i)
            history.Add(i);
        if (c.forgetBefore) history.ForgetBefore(c.forgetBefore);
        EXPECT_EQ(history.base(), c.base);
        EXPECT_EQ(history.end(), static_cast<size_t>(c.added));
        ASSERT_LE(history.entries().size(), 20u);
        for (size_t i = 0; i < history.entries().size(); ++i)
            EXPECT_EQ(history.entries()[i], static_cast<int>(history.base() + i)) << "entry " << i;
    }
    History<int> history(10);
    history.Add(1);
    history.ForgetBefore(100);
    history.Clear();
    history.Add(7);
    EXPECT_EQ(history.base(), 0u) << "Clear numbers from the start again";
    EXPECT_EQ(history.entries(), std::vector<int>{7});
}

TEST_F(LogTest, TheCaptureStaysBoundedOverALongRun) {
    const size_t lines = 3 * Log::kCaptureLimit + 7;
    for (size_t i = 0; i < lines; ++i)
        Log::Info("line " + std::to_string(i));
    EXPECT_LE(Log::Captured().size(), 2 * Log::kCaptureLimit);
    EXPECT_EQ(Log::CapturedBase() + Log::Captured().size(), lines);
    EXPECT_EQ(Log::Captured().front().text, "line " + std::to_string(Log::CapturedBase()));
    EXPECT_EQ(Log::Captured().back().text, "line " + std::to_string(lines - 1));
    Log::ClearCapture();
    Log::Info("after");
    EXPECT_EQ(Log::CapturedBase(), 0u);
}

} // namespace
