#include "platform/Log.h"

#include "platform/History.h"

#include <cstdio>
#include <fmt/format.h>
#include <mutex>
#include <thread>

namespace platform {

namespace {

struct LogState {
    std::mutex mutex;
    History<LogEntry> captured{Log::kCaptureLimit};
    std::vector<LogEntry> fromOtherThreads; // waiting to join the capture on the main thread
    std::FILE* file = nullptr;
    bool toStderr = true;
    LogLevel stderrLevel = LogLevel::Info;
    bool capture = true;
    std::function<double()> clock;
    std::thread::id mainThread = std::this_thread::get_id();
};

LogState& State() {
    static LogState state;
    return state;
}

char LevelLetter(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return 'I';
    case LogLevel::Warning:
        return 'W';
    case LogLevel::Error:
        return 'E';
    }
    return '?';
}

void AppendEscaped(std::string& out, char c, bool quotes) {
    switch (c) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\\':
    case '"':
        if (quotes) {
            out += '\\';
            out += c;
            return;
        }
        break;
    default:
        break;
    }
    // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
    // pass the test below 0x20 and be escaped.
    const auto u = static_cast<unsigned char>(c);
    if (quotes && (u < 0x20 || u == 0x7f))
        out += fmt::format("\\x{:02x}", u);
    else
        out += c;
}

// Moves the entries of other threads into the capture (the caller holds the lock, on the main thread).
void JoinOtherThreads(LogState& s) {
    if (s.fromOtherThreads.empty()) return;
    if (s.capture)
        for (LogEntry& e : s.fromOtherThreads)
            s.captured.Add(std::move(e));
    s.fromOtherThreads.clear();
}

} // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

std::string Log::FormatLine(const LogEntry& e) {
    // A warning at 12.3456 starts with "12.346 W ".
    std::string line = fmt::format("{:.3f} {} ", e.time, LevelLetter(e.level));
    for (char c : e.text)
        if (c == '\n' || c == '\r')
            AppendEscaped(line, c, false);
        else
            line += c;
    return line;
}

std::string Log::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendEscaped(out, c, true);
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    LogEntry entry{s.clock ? s.clock() : 0.0, level, std::string(text)};
    const bool toStderr = s.toStderr && level >= s.stderrLevel;
    if (toStderr || s.file) {
        std::string line = FormatLine(entry);
        if (toStderr) std::fprintf(stderr, "%s\n", line.c_str());
        if (s.file) {
            std::fprintf(s.file, "%s\n", line.c_str());
            std::fflush(s.file);
        }
    }
    if (!s.capture) return;
    if (std::this_thread::get_id() != s.mainThread) {
        s.fromOtherThreads.push_back(std::move(entry));
        return;
    }
    JoinOtherThreads(s);
    s.captured.Add(std::move(entry));
}

bool Log::OpenFile(const std::string& path) {
    // CloseFile takes the same lock, so it has to run before the lock is held here. If opening
    // then fails, no file is left open.
    CloseFile();
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetStderr(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}
void Log::SetStderrLevel(LogLevel least) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = least;
}
void Log::SetCapture(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.capture = enabled;
}
const std::vector<LogEntry>& Log::Captured() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    JoinOtherThreads(s);
    return s.captured.entries();
}
size_t Log::CapturedBase() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    JoinOtherThreads(s);
    return s.captured.base();
}
void Log::ForgetCapturedBefore(size_t number) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captured.ForgetBefore(number);
}
void Log::ClearCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.fromOtherThreads.clear();
    s.captured.Clear();
}
void Log::SetClock(std::function<double()> clock) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(clock);
    s.mainThread = std::this_thread::get_id();
}

} // namespace platform
