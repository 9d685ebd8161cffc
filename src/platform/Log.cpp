#include "platform/Log.h"

#include <cstdio>
#include <fmt/format.h>

namespace platform {

namespace {

struct LogState {
    std::vector<LogEntry> captured;
    std::FILE* file = nullptr;
    bool toStderr = true;
    bool capture = true;
    std::function<double()> clock;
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
    return fmt::format("{:.3f} {} {}", e.time, LevelLetter(e.level), e.text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    LogEntry entry{s.clock ? s.clock() : 0.0, level, std::string(text)};
    if (s.toStderr || s.file) {
        std::string line = FormatLine(entry);
        if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
        if (s.file) {
            std::fprintf(s.file, "%s\n", line.c_str());
            std::fflush(s.file);
        }
    }
    if (s.capture) s.captured.push_back(std::move(entry));
}

bool Log::OpenFile(const std::string& path) {
    CloseFile();
    State().file = std::fopen(path.c_str(), "w");
    return State().file != nullptr;
}

void Log::CloseFile() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

void Log::SetStderr(bool enabled) {
    State().toStderr = enabled;
}
void Log::SetCapture(bool enabled) {
    State().capture = enabled;
}
const std::vector<LogEntry>& Log::Captured() {
    return State().captured;
}
void Log::ClearCapture() {
    State().captured.clear();
}
void Log::SetClock(std::function<double()> clock) {
    State().clock = std::move(clock);
}

} // namespace platform
