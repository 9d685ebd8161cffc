#pragma once

#include "platform/Log.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class SceneObject;

// One parsed line of an automation script.
struct ScriptCommand {
    int line = 0;
    std::string file;         // the file the line is in
    std::string includedFrom; // "play.txt:12" for a line of an included file, else empty
    std::string name;
    std::vector<std::string>
        args; // words; for commands that end in TEXT, the last one is the rest of the line
};

// Drives a real run of the game like a tester's automation tool: one command per line, '#'
// starts a comment. Every line is checked before anything runs, so a bad line fails at once.
// The commands and what they take are one table in ScriptRunner.cpp; docs/scripts.md describes
// them for authors.
class ScriptRunner {
public:
    struct Hooks {
        std::function<void()> stepFrame;                                  // one whole frame
        std::function<std::optional<glm::vec2>(SceneObject&)> locate;     // screen centre of an object
        std::function<std::optional<std::string>(SceneObject&)> readText; // what its Text shows
        std::function<bool(const std::string& file, std::string& error)> screenshot;
        std::function<bool()> interrupted; // true once the run must stop (a signal)
        float frameTime = 1.0f / 60.0f;
        uint32_t seed = 1; // the monkey's, when a script names none
        // The run's values of the script's variables (${name}); a name not given here takes its
        // value from the script's first "# vars:" line.
        std::map<std::string, std::string> variables;
    };

    explicit ScriptRunner(Hooks hooks) : hooks_(std::move(hooks)) {}

    // Parses a whole script; false with `error` naming the line on the first bad one. Each
    // ${name} in a command line is replaced by the variable's value first. `include FILE` puts
    // the lines of FILE (relative to the including file's folder) in its place, read with the
    // same variables; its "# vars:" lines give nothing.
    bool Parse(const std::string& text, const std::string& fileName, std::string& error);
    bool Load(const std::string& file, std::string& error);
    // Runs every command. False when an expectation failed or the run was interrupted: `error`
    // names the line, what was expected, and the last lines of the log.
    bool Run(std::string& error);
    // True once a `quit` command ran (or the game quit during the script).
    bool quitByScript() const { return quitByScript_; }

    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    struct Command; // one entry of the command table
    static const Command* Find(const std::string& name);
    bool ParseLines(const std::string& text, const std::string& fileName, const std::string& includedFrom,
                    const std::map<std::string, std::string>& vars, std::vector<std::string>& including,
                    std::string& error);
    void Step();       // one frame, then NoteErrors
    void NoteErrors(); // keeps the first error line logged, before the log lets it go
    bool Execute(const ScriptCommand& c, std::string& why);
    bool PointAt(const std::string& a, const std::string* b, glm::vec2& out, std::string& why);
    bool Target(const ScriptCommand& c, size_t first, glm::vec2& out, size_t& used, std::string& why);
    bool Interrupted() const { return hooks_.interrupted && hooks_.interrupted(); }
    bool Halted() const; // the game quit or the run was interrupted
    void Frames(long n);
    void AdvanceSeconds(double seconds);
    bool FindLog(const std::string& text, size_t& at) const;
    bool FindSound(const std::string& name, size_t& at) const;
    bool WriteDump(const std::string& file, std::string& why) const;
    std::string Failure(const ScriptCommand& c, const std::string& why) const;
    static std::string Where(const ScriptCommand& c);

    // The commands, one each.
    bool Wait(const ScriptCommand& c, std::string& why);
    bool FramesCommand(const ScriptCommand& c, std::string& why);
    bool Tap(const ScriptCommand& c, std::string& why);
    bool Move(const ScriptCommand& c, std::string& why);
    bool Release(const ScriptCommand& c, std::string& why);
    bool Drag(const ScriptCommand& c, std::string& why);
    bool Rub(const ScriptCommand& c, std::string& why);
    bool KeyCommand(const ScriptCommand& c, std::string& why);
    bool Background(const ScriptCommand& c, std::string& why);
    bool WaitLog(const ScriptCommand& c, std::string& why);
    bool ExpectLog(const ScriptCommand& c, std::string& why);
    bool ExpectNoLog(const ScriptCommand& c, std::string& why);
    bool ExpectStage(const ScriptCommand& c, std::string& why);
    bool ExpectActive(const ScriptCommand& c, std::string& why);
    bool ExpectText(const ScriptCommand& c, std::string& why);
    bool ExpectQuit(const ScriptCommand& c, std::string& why);
    bool ExpectSound(const ScriptCommand& c, std::string& why);
    bool ExpectNoError(const ScriptCommand& c, std::string& why);
    bool Screenshot(const ScriptCommand& c, std::string& why);
    bool ScreenshotsCommand(const ScriptCommand& c, std::string& why);
    bool Dump(const ScriptCommand& c, std::string& why);
    bool MonkeyCommand(const ScriptCommand& c, std::string& why);
    bool Quit(const ScriptCommand& c, std::string& why);

    Hooks hooks_;
    std::vector<ScriptCommand> commands_;
    // Moves the log's mark; the log may let the lines before it go.
    void MarkLog(size_t next);
    size_t logMark_ = 0;                 // log lines before this one have been matched already
    size_t soundMark_ = 0;               // likewise for the sounds that played
    size_t errorScan_ = 0;               // log lines before this one have been looked at for errors
    std::optional<LogEntry> firstError_; // the first error line of the run
    bool quitByScript_ = false;
    bool screenshots_ = true; // "screenshots off" makes the screenshot lines after it pass by
};

} // namespace platform
