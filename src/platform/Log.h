#pragma once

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

// The game's log. Lines are behaviour: the given texts, byte for byte. Each line goes to standard
// error (unless muted), to the log file when one is open, to the in-memory capture and to listeners.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // "12.345 I text"
    static std::string FormatLine(const LogEntry& entry);

    static bool OpenFile(const std::string& path);
    static void CloseFile();
    static void SetStderr(bool enabled);
    // Every entry since the last ClearCapture (tests and the script runner read it). On by
    // default; a game that runs for hours with nobody reading it turns it off.
    static void SetCapture(bool enabled);
    static const std::vector<LogEntry>& Captured();
    static void ClearCapture();
    // The clock the entries are stamped with (the engine sets game time).
    static void SetClock(std::function<double()> clock);
};

} // namespace platform
