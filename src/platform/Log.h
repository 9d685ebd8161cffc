#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    double time;
    LogLevel level;
    std::string text;
};

// The game's log. Lines are behaviour: the given texts, byte for byte. Each entry goes to standard
// error (unless muted), to the log file when one is open, and to the in-memory capture.
//
// Threading: Info, Warning, Error and Write may be called from any thread (the ads SDK's worker
// logs). Entries are serialised by one lock, so lines never interleave and reach standard error and
// the file at once, in the order written. The capture belongs to the main thread (the thread that
// set the clock, or that first used the log): entries written on other threads join it, in order,
// the next time the main thread writes or reads it. Every other function is for the main thread.
//
// Cost: one formatted line and one write per output per entry (the file is flushed each time, so a
// crash keeps every line before it); logging is for events, never for every frame.
//
// Texts that come from outside the game (addresses, names read from files) go through Escape
// before they are logged, so they cannot forge a line; the output also writes a line break inside
// any text as "\n", so one entry is always one line.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // "12.345 I text"
    static std::string FormatLine(const LogEntry& entry);
    // `text` with control characters, quotes and backslashes escaped ("\n", "\t", "\"", "\\",
    // "\x7f"), for quoting a text from outside in a log line.
    static std::string Escape(std::string_view text);

    static bool OpenFile(const std::string& path);
    static void CloseFile();
    static void SetStderr(bool enabled);
    // The least level written to standard error (the file and the capture get every entry).
    static void SetStderrLevel(LogLevel least);
    // The entries since the last ClearCapture (tests and the script runner read it), the oldest
    // let go over a long run (see History): Captured()[0] is entry number CapturedBase(), counted
    // from the first after ClearCapture; a reader says with ForgetCapturedBefore which it no longer
    // asks about. On by default; a game that runs for hours with nobody reading it turns it off.
    // Main thread only.
    static void SetCapture(bool enabled);
    static const std::vector<LogEntry>& Captured();
    static size_t CapturedBase();
    static void ForgetCapturedBefore(size_t number);
    static void ClearCapture();
    static constexpr size_t kCaptureLimit = 20000;
    // The clock the entries are stamped with (the engine sets game time). Called under the log's
    // lock from whichever thread writes, so it must be safe to call from any thread.
    static void SetClock(std::function<double()> clock);
};

} // namespace platform
