#include "platform/ScriptRunner.h"

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Monkey.h"
#include "platform/Reflection.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Device.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// The entire string must be a number: "12x", " 5" and "+5" all fail. from_chars also accepts "inf"
// and "nan", which the isfinite test turns away.
bool ParseFloat(const std::string& s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// A value too large for long is reported through ec, so overflow fails like any other malformed
// number.
bool ParseLong(const std::string& s, long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Gives 0 for text that is not a number. Handlers rely on the parse-time checks to have refused
// such text already.
float FloatArg(const std::string& s) {
    float v = 0;
    ParseFloat(s, v);
    return v;
}

// Splits on whitespace alone; quotes have no meaning here, so a quoted phrase becomes several
// words.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Strips one outer pair of quotes. The length test keeps a lone quote character from counting as
// both ends.
std::string Unquote(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// The carriage return is in the set because getline leaves it at the end of lines from files with
// CRLF endings.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// wait-log's optional time limit is the last word, when it is a number.
void SplitWaitLog(ScriptCommand& c) {
    // For the text "ready now" 5, quotes included, the last space separates 5, which parses, so
    // the arguments become ready now and 5. If the last word is not a number, the argument stays
    // as it was.
    std::string text = c.args[0];
    size_t space = text.find_last_of(' ');
    float seconds = 0;
    if (space != std::string::npos && ParseFloat(text.substr(space + 1), seconds)) {
        c.args = {Unquote(Trim(text.substr(0, space))), text.substr(space + 1)};
    }
}

// Argument checks, run when the script is parsed.
bool Seconds(const ScriptCommand& c, size_t i, std::string& why) {
    float v = 0;
    if (i >= c.args.size() || !ParseFloat(c.args[i], v) || v < 0) {
        why = fmt::format("{} expects a number of seconds, got \"{}\"", c.name,
                          i < c.args.size() ? c.args[i] : "");
        return false;
    }
    return true;
}
bool FirstSeconds(const ScriptCommand& c, std::string& why) {
    return Seconds(c, 0, why);
}
bool OptionalSeconds(const ScriptCommand& c, std::string& why) {
    return c.args.empty() || Seconds(c, 0, why);
}
bool LastSeconds(const ScriptCommand& c, std::string& why) {
    return Seconds(c, c.args.size() - 1, why);
}
bool WaitLogLimit(const ScriptCommand& c, std::string& why) {
    return c.args.size() < 2 || Seconds(c, 1, why);
}
bool WholeNumber(const ScriptCommand& c, std::string& why) {
    long n = 0;
    if (!ParseLong(c.args[0], n) || n < 0) {
        why = fmt::format("{} expects a whole number, got \"{}\"", c.name, c.args[0]);
        return false;
    }
    return true;
}
bool Point(const ScriptCommand& c, std::string& why) {
    float x, y;
    if (!ParseFloat(c.args[0], x) || !ParseFloat(c.args[1], y)) {
        why = c.name + " expects X Y in screen pixels";
        return false;
    }
    return true;
}
bool KeyName(const ScriptCommand& c, std::string& why) {
    Key k;
    if (!Input::KeyFromName(c.args[0], k)) {
        why = fmt::format("unknown key \"{}\" (back, a, q, h)", c.args[0]);
        return false;
    }
    return true;
}
bool OnOrOff(const ScriptCommand& c, std::string& why) {
    if (c.args[0] == "on" || c.args[0] == "off") return true;
    why = fmt::format("{} expects on or off, got \"{}\"", c.name, c.args[0]);
    return false;
}
bool MonkeyArgs(const ScriptCommand& c, std::string& why) {
    if (!Seconds(c, 0, why)) return false;
    long seed = 0;
    if (c.args.size() > 1 && (!ParseLong(c.args[1], seed) || seed < 0 || seed > UINT32_MAX)) {
        why = fmt::format("monkey expects a whole number as its seed, got \"{}\"", c.args[1]);
        return false;
    }
    return true;
}

} // namespace

// How many words a command takes, whether its last argument is free text, how its arguments
// are checked and what runs it.
struct ScriptRunner::Command {
    const char* name;
    size_t minWords;
    size_t maxWords;
    // With textTail set, the words up to minWords - 1 are split off and the remainder of the line
    // is the last argument. maxWords is then not enforced, since free text may hold any number of
    // words.
    bool textTail;
    // May be null when the word count is the only thing to verify.
    bool (*check)(const ScriptCommand&, std::string&);
    bool (ScriptRunner::*run)(const ScriptCommand&, std::string&);
};

const ScriptRunner::Command* ScriptRunner::Find(const std::string& name) {
    using R = ScriptRunner;
    static const Command table[] = {
        {"wait", 1, 1, false, FirstSeconds, &R::Wait},
        {"frames", 1, 1, false, WholeNumber, &R::FramesCommand},
        {"tap", 1, 2, false, nullptr, &R::Tap},
        {"press", 1, 2, false, nullptr, &R::Tap},
        {"move", 2, 2, false, Point, &R::Move},
        {"release", 0, 0, false, nullptr, &R::Release},
        // FROM TO SECONDS, where FROM and TO are a path or X Y: 3, 4 or 5 words.
        {"drag", 3, 5, false, LastSeconds, &R::Drag},
        // TARGET SECONDS, where TARGET is a path or X Y: 2 or 3 words.
        {"rub", 2, 3, false, LastSeconds, &R::Rub},
        {"key", 1, 1, false, KeyName, &R::KeyCommand},
        {"background", 0, 0, false, nullptr, &R::Background},
        {"foreground", 0, 0, false, nullptr, &R::Background},
        {"wait-log", 1, 2, true, WaitLogLimit, &R::WaitLog},
        {"expect-log", 1, 1, true, nullptr, &R::ExpectLog},
        {"expect-no-log", 1, 1, true, nullptr, &R::ExpectNoLog},
        {"expect-stage", 1, 1, false, nullptr, &R::ExpectStage},
        {"expect-active", 1, 1, false, nullptr, &R::ExpectActive},
        {"expect-inactive", 1, 1, false, nullptr, &R::ExpectActive},
        {"expect-text", 2, 2, true, nullptr, &R::ExpectText},
        {"expect-quit", 0, 1, false, OptionalSeconds, &R::ExpectQuit},
        {"expect-sound", 1, 1, false, nullptr, &R::ExpectSound},
        {"expect-no-sound", 1, 1, false, nullptr, &R::ExpectSound},
        {"expect-no-error", 0, 0, false, nullptr, &R::ExpectNoError},
        {"screenshot", 1, 1, false, nullptr, &R::Screenshot},
        {"screenshots", 1, 1, false, OnOrOff, &R::ScreenshotsCommand},
        {"dump", 1, 1, false, nullptr, &R::Dump},
        {"monkey", 1, 2, false, MonkeyArgs, &R::MonkeyCommand},
        {"quit", 0, 0, false, nullptr, &R::Quit},
    };
    for (const Command& c : table)
        if (c.name == name) return &c;
    return nullptr;
}

namespace {

// The variables of a run: the values given, then the first "# vars: name=value ..." line of the
// script for the names not given. False with `error` on a malformed entry.
bool ScriptVariables(const std::string& text, const std::string& fileName,
                     std::map<std::string, std::string>& vars, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        const std::string trimmed = Trim(raw);
        if (trimmed.rfind("# vars:", 0) != 0) continue;
        for (const std::string& word : Words(trimmed.substr(7))) {
            const size_t eq = word.find('=');
            if (eq == 0 || eq == std::string::npos) {
                error =
                    fmt::format("{}:{}: \"# vars:\" expects name=value, got \"{}\"", fileName, line, word);
                return false;
            }
            vars.emplace(word.substr(0, eq), word.substr(eq + 1)); // a value given first wins
        }
        return true; // the first such line gives the defaults
    }
    return true;
}

// One name for each file however a script names it, to find a file that includes itself.
std::string SameFileKey(const std::string& file) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
    return ec ? file : canonical.string();
}

// Replaces each ${name}; false with the name in `unknown` when it has no value.
bool Substitute(std::string& content, const std::map<std::string, std::string>& vars, std::string& unknown) {
    std::string out;
    size_t at = 0;
    for (size_t open; (open = content.find("${", at)) != std::string::npos;) {
        const size_t close = content.find('}', open + 2);
        if (close == std::string::npos) break;
        const std::string name = content.substr(open + 2, close - open - 2);
        auto it = vars.find(name);
        if (it == vars.end()) {
            unknown = name;
            return false;
        }
        out += content.substr(at, open - at) + it->second;
        at = close + 1;
    }
    content = out + content.substr(at);
    return true;
}

} // namespace

bool ScriptRunner::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    commands_.clear();
    std::map<std::string, std::string> vars = hooks_.variables;
    if (!ScriptVariables(text, fileName, vars, error)) return false;
    std::vector<std::string> including{SameFileKey(fileName)};
    if (ParseLines(text, fileName, "", vars, including, error)) return true;
    commands_.clear();
    return false;
}

bool ScriptRunner::ParseLines(const std::string& text, const std::string& fileName,
                              const std::string& includedFrom, const std::map<std::string, std::string>& vars,
                              std::vector<std::string>& including, std::string& error) {
    // Errors name the line, then the lines that included its file.
    auto fail = [&](int line, const std::string& why) {
        ScriptCommand at;
        at.line = line;
        at.file = fileName;
        at.includedFrom = includedFrom;
        error = fmt::format("{}: {}", Where(at), why);
        return false;
    };
    std::istringstream in(text);
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        std::string content = Trim(raw.substr(0, raw.find('#')));
        std::string unknown;
        if (!Substitute(content, vars, unknown)) {
            return fail(line, fmt::format("the variable ${{{}}} has no value (give it on a \"# vars:\" line "
                                          "or with --var {}=VALUE)",
                                          unknown, unknown));
        }
        if (content.empty()) continue;
        ScriptCommand c;
        c.line = line;
        c.file = fileName;
        c.includedFrom = includedFrom;
        size_t space = content.find_first_of(" \t");
        c.name = content.substr(0, space);
        std::string rest = space == std::string::npos ? "" : Trim(content.substr(space));
        if (c.name == "include") {
            if (rest.empty()) return fail(line, "include expects a file");
            namespace fs = std::filesystem;
            const fs::path named(Unquote(rest));
            const std::string file = (named.is_absolute() ? named : fs::path(fileName).parent_path() / named)
                                         .lexically_normal()
                                         .string();
            const std::string key = SameFileKey(file);
            if (std::find(including.begin(), including.end(), key) != including.end())
                return fail(line,
                            fmt::format("include: \"{}\" is being included already (an include loop)", file));
            std::optional<std::string> included = Assets::ReadText(file);
            if (!included) return fail(line, fmt::format("include: cannot read \"{}\"", file));
            const std::string from = includedFrom.empty()
                                         ? fmt::format("{}:{}", fileName, line)
                                         : fmt::format("{}:{}, {}", fileName, line, includedFrom);
            including.push_back(key);
            if (!ParseLines(*included, file, from, vars, including, error)) return false;
            including.pop_back();
            continue;
        }
        const Command* shape = Find(c.name);
        if (!shape) return fail(line, fmt::format("unknown command \"{}\"", c.name));
        std::vector<std::string> words = Words(rest);
        if (shape->textTail && !rest.empty()) {
            // The leading words, then the rest of the line as one text.
            size_t lead = shape->minWords - 1;
            std::istringstream wordsIn(rest);
            for (size_t i = 0; i < lead; ++i) {
                std::string w;
                wordsIn >> w;
                c.args.push_back(w);
            }
            std::string tail;
            std::getline(wordsIn, tail);
            tail = Trim(tail);
            if (!tail.empty()) c.args.push_back(c.name == "wait-log" ? tail : Unquote(tail));
            if (c.name == "wait-log" && !c.args.empty()) SplitWaitLog(c);
        } else {
            c.args = words;
        }
        size_t n = shape->textTail ? c.args.size() : words.size();
        if (n < shape->minWords || (!shape->textTail && n > shape->maxWords)) {
            return fail(line, fmt::format("{} takes {} argument(s), got {}", c.name,
                                          shape->minWords == shape->maxWords
                                              ? std::to_string(shape->minWords)
                                              : fmt::format("{} to {}", shape->minWords, shape->maxWords),
                                          n));
        }
        std::string why;
        if (shape->check && !shape->check(c, why)) return fail(line, why);
        commands_.push_back(std::move(c));
    }
    return true;
}

bool ScriptRunner::Load(const std::string& file, std::string& error) {
    std::optional<std::string> text = Assets::ReadText(file);
    if (!text) {
        error = fmt::format("{}: cannot be read", file);
        return false;
    }
    return Parse(*text, file, error);
}

// The common stop test for stepping loops: once the game wants to quit or the run is interrupted,
// further frames are pointless.
bool ScriptRunner::Halted() const {
    return Engine::Get().quitRequested() || Interrupted();
}

void ScriptRunner::Step() {
    hooks_.stepFrame();
    NoteErrors();
}

void ScriptRunner::NoteErrors() {
    const auto& lines = Log::Captured();
    const size_t base = Log::CapturedBase();
    const size_t end = base + lines.size();
    if (errorScan_ > end) errorScan_ = 0; // the capture was cleared
    for (size_t i = std::max(errorScan_, base); i < end && !firstError_; ++i)
        if (lines[i - base].level == LogLevel::Error) firstError_ = lines[i - base];
    errorScan_ = end;
}

void ScriptRunner::Frames(long n) {
    for (long i = 0; i < n && !Halted(); ++i)
        Step();
}

void ScriptRunner::AdvanceSeconds(double seconds) {
    Engine& e = Engine::Get();
    double end = e.time() + seconds - 1e-6;
    while (e.time() < end && !Halted())
        Step();
}

// `at` and the marks are numbers of entries counted from the start, as the log and the recording
// number them: the oldest entries, before the marks, are let go over a long run.
bool ScriptRunner::FindLog(const std::string& text, size_t& at) const {
    const auto& lines = Log::Captured();
    const size_t base = Log::CapturedBase();
    for (size_t i = std::max(logMark_, base); i < base + lines.size(); ++i)
        if (lines[i - base].text.find(text) != std::string::npos) {
            at = i;
            return true;
        }
    return false;
}

// A sound is named by its clip or by the object that played it (the sound manager's children
// carry the game's sound names).
bool ScriptRunner::FindSound(const std::string& name, size_t& at) const {
    AudioSystem* audio = Engine::Get().GetSystem<AudioSystem>();
    if (!audio) return false;
    const auto& events = audio->events();
    const size_t base = audio->recording() ? audio->recording()->firstEvent() : 0;
    for (size_t i = std::max(soundMark_, base); i < base + events.size(); ++i) {
        const AudioEvent& e = events[i - base];
        if (e.kind == AudioEventKind::Play && (e.clip == name || e.source == name)) {
            at = i;
            return true;
        }
    }
    return false;
}

void ScriptRunner::MarkLog(size_t next) {
    logMark_ = next;
    Log::ForgetCapturedBefore(next);
}

bool ScriptRunner::PointAt(const std::string& a, const std::string* b, glm::vec2& out, std::string& why) {
    float x, y;
    // Two numbers are taken as a screen point as they stand, without looking for an object there.
    if (b && ParseFloat(a, x) && ParseFloat(*b, y)) {
        out = {x, y};
        return true;
    }
    // Inactive objects are included in the search so that the message can tell a wrong path from
    // an object that exists but is switched off.
    SceneObject* object = SceneObject::FindPath(a, true);
    if (!object) {
        why = fmt::format("no object at \"{}\"", a);
        return false;
    }
    if (!object->activeInHierarchy()) {
        why = fmt::format("\"{}\" is not active", a);
        return false;
    }
    std::optional<glm::vec2> p = hooks_.locate ? hooks_.locate(*object) : std::nullopt;
    if (!p) {
        why = fmt::format("\"{}\" has no rectangle or collider to aim at", a);
        return false;
    }
    out = *p;
    return true;
}

// A PATH (one word) or X Y (two numbers) starting at args[first].
bool ScriptRunner::Target(const ScriptCommand& c, size_t first, glm::vec2& out, size_t& used,
                          std::string& why) {
    float x, y;
    // In drag 10 20 Canvas/B 1.5, the first call reads two numbers and sets used to 2; the second
    // starts at Canvas/B, which is no number, and uses one word. The bound keeps a lone last word
    // from being paired with something past the end.
    if (first + 1 < c.args.size() && ParseFloat(c.args[first], x) && ParseFloat(c.args[first + 1], y)) {
        out = {x, y};
        used = 2;
        return true;
    }
    used = 1;
    return PointAt(c.args[first], nullptr, out, why);
}

bool ScriptRunner::WriteDump(const std::string& file, std::string& why) const {
    std::ofstream out(file);
    if (!out) {
        why = fmt::format("cannot write {}", file);
        return false;
    }
    const TypeRegistry& registry = TypeRegistry::Instance();
    // A std::function, so that the lambda can call itself by name for the children. Roots start at
    // depth 1 and are indented by two spaces beneath their stage's heading.
    std::function<void(const SceneObject&, int)> write = [&](const SceneObject& o, int depth) {
        glm::vec3 p = o.transform().position();
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << o.name
            << (o.activeSelf() ? "" : " (inactive)")
            << fmt::format(" @({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
        for (const auto& c : o.components()) {
            const TypeInfo* t = registry.OfObject(*c);
            out << " [" << (t ? t->name : "?") << (c->enabled() ? "" : " off") << "]";
        }
        out << "\n";
        for (int i = 0; i < o.childCount(); ++i)
            write(*o.GetChild(i), depth + 1);
    };
    Engine& e = Engine::Get();
    out << "stage " << e.currentStage().name() << "\n";
    for (const auto& r : e.currentStage().roots())
        write(*r, 1);
    out << "persistent\n";
    for (const auto& r : e.persistentStage().roots())
        write(*r, 1);
    return true;
}

bool ScriptRunner::Wait(const ScriptCommand& c, std::string&) {
    AdvanceSeconds(FloatArg(c.args[0]));
    return true;
}

bool ScriptRunner::FramesCommand(const ScriptCommand& c, std::string&) {
    long n = 0;
    ParseLong(c.args[0], n);
    Frames(n);
    return true;
}

// tap: press and release; press: down only.
bool ScriptRunner::Tap(const ScriptCommand& c, std::string& why) {
    const auto& a = c.args;
    glm::vec2 p;
    if (!PointAt(a[0], a.size() > 1 ? &a[1] : nullptr, p, why)) return false;
    // The frame between press and release lets the game run once with the pointer down; without it
    // both changes would fall before the same frame. After press the pointer stays down until a
    // later command lifts it.
    Input::SetPointerPosition(p);
    Input::SetPointerPressed(true);
    Frames(1);
    if (c.name == "tap") {
        Input::SetPointerPressed(false);
        Frames(1);
    }
    return true;
}

bool ScriptRunner::Move(const ScriptCommand& c, std::string&) {
    Input::SetPointerPosition({FloatArg(c.args[0]), FloatArg(c.args[1])});
    Frames(1);
    return true;
}

bool ScriptRunner::Release(const ScriptCommand&, std::string&) {
    Input::SetPointerPressed(false);
    Frames(1);
    return true;
}

bool ScriptRunner::Drag(const ScriptCommand& c, std::string& why) {
    const auto& a = c.args;
    glm::vec2 from, to;
    size_t used = 0, used2 = 0;
    if (!Target(c, 0, from, used, why) || !Target(c, used, to, used2, why)) return false;
    // The two targets and the seconds must account for every word. Two paths give 1 + 1 + 1 = 3, a
    // point and a path give 4, and two points give 5.
    if (used + used2 + 1 != a.size()) {
        why = "drag expects FROM TO SECONDS";
        return false;
    }
    Input::SetPointerPosition(from);
    Input::SetPointerPressed(true);
    Frames(1);
    // Counted in 64 bits: a drag over a very long time is long, not wrapped round to one step.
    const double frames = std::round(static_cast<double>(FloatArg(a.back())) / hooks_.frameTime);
    // A drag of 0.5 seconds with a frameTime of 0.02 takes 25 steps. The lower bound gives a drag
    // of 0 seconds one step, so the pointer still reaches its goal; the upper bound keeps the
    // conversion to int64_t in range.
    const int64_t steps = static_cast<int64_t>(std::clamp(frames, 1.0, 1e15));
    for (int64_t i = 1; i <= steps && !Halted(); ++i) {
        // Each position is computed from the start point rather than added to the last one, so
        // rounding does not pile up, and at i == steps the fraction is exactly 1.
        Input::SetPointerPosition(
            from + (to - from) * static_cast<float>(static_cast<double>(i) / static_cast<double>(steps)));
        Frames(1);
    }
    Input::SetPointerPressed(false);
    Frames(1);
    return true;
}

// Rubs over a target with the pointer held: it glides there in 0.1 s, then moves back and forth
// across it, 48 pixels wide and 16 high, one step a frame, for SECONDS; the pointer stays
// pressed on the target.
bool ScriptRunner::Rub(const ScriptCommand& c, std::string& why) {
    glm::vec2 at;
    size_t used = 0;
    if (!Target(c, 0, at, used, why)) return false;
    if (used + 1 != c.args.size()) {
        why = "rub expects TARGET SECONDS";
        return false;
    }
    Input::SetPointerPressed(true);
    const glm::vec2 from = Input::pointerPosition();
    constexpr int kGlide = 6;
    for (int i = 1; i <= kGlide && !Halted(); ++i) {
        Input::SetPointerPosition(from + (at - from) * (static_cast<float>(i) / kGlide));
        Frames(1);
    }
    const double frames = std::round(static_cast<double>(FloatArg(c.args.back())) / hooks_.frameTime);
    const int64_t steps = static_cast<int64_t>(std::clamp(frames, 0.0, 1e15));
    static constexpr glm::vec2 kZigzag[] = {{-24, 8}, {24, 8}, {-24, -8}, {24, -8}};
    for (int64_t i = 0; i < steps && !Halted(); ++i) {
        Input::SetPointerPosition(at + kZigzag[i % 4]);
        Frames(1);
    }
    Input::SetPointerPosition(at);
    return true;
}

bool ScriptRunner::KeyCommand(const ScriptCommand& c, std::string&) {
    // The initial value only fills the variable: KeyName has already refused unknown names at
    // parse time.
    Key k = Key::Back;
    Input::KeyFromName(c.args[0], k);
    // As with tap, one frame runs with the key down and another after it is let go.
    Input::SetKeyPressed(k, true);
    Frames(1);
    Input::SetKeyPressed(k, false);
    Frames(1);
    return true;
}

bool ScriptRunner::Background(const ScriptCommand& c, std::string&) {
    Device::Pause(c.name == "background");
    return true;
}

bool ScriptRunner::WaitLog(const ScriptCommand& c, std::string& why) {
    const auto& a = c.args;
    Engine& engine = Engine::Get();
    float limit = a.size() > 1 ? FloatArg(a[1]) : 30.0f;
    double end = engine.time() + limit;
    size_t at = 0;
    while (!FindLog(a[0], at)) {
        if (engine.time() >= end || Halted()) {
            why = fmt::format("expected a log line containing \"{}\" within {} s", a[0], limit);
            return false;
        }
        Step();
    }
    MarkLog(at + 1);
    return true;
}

bool ScriptRunner::ExpectLog(const ScriptCommand& c, std::string& why) {
    size_t at = 0;
    if (!FindLog(c.args[0], at)) {
        why = fmt::format("expected a log line containing \"{}\"", c.args[0]);
        return false;
    }
    MarkLog(at + 1);
    return true;
}

bool ScriptRunner::ExpectNoLog(const ScriptCommand& c, std::string& why) {
    size_t at = 0;
    if (FindLog(c.args[0], at)) {
        why = fmt::format("expected no log line containing \"{}\", got \"{}\"", c.args[0],
                          Log::Captured()[at - Log::CapturedBase()].text);
        return false;
    }
    return true;
}

bool ScriptRunner::ExpectStage(const ScriptCommand& c, std::string& why) {
    if (Stages::CurrentName() == c.args[0]) return true;
    why = fmt::format("expected stage \"{}\", the stage is \"{}\"", c.args[0], Stages::CurrentName());
    return false;
}

bool ScriptRunner::ExpectActive(const ScriptCommand& c, std::string& why) {
    SceneObject* o = SceneObject::FindPath(c.args[0], true);
    bool wantActive = c.name == "expect-active";
    // A missing object fails expect-active but satisfies expect-inactive, which lets a script
    // confirm that something has been destroyed.
    if (!o && wantActive) {
        why = fmt::format("expected \"{}\" to be active, there is no such object", c.args[0]);
        return false;
    }
    if (o && o->activeInHierarchy() != wantActive) {
        why = fmt::format("expected \"{}\" to be {}", c.args[0], wantActive ? "active" : "inactive");
        return false;
    }
    return true;
}

bool ScriptRunner::ExpectText(const ScriptCommand& c, std::string& why) {
    SceneObject* o = SceneObject::FindPath(c.args[0], true);
    // An absent object, an absent hook and an object without text all end up as nullopt and share
    // one message.
    std::optional<std::string> shown = o && hooks_.readText ? hooks_.readText(*o) : std::nullopt;
    if (!shown) {
        why = fmt::format("expected a Text on \"{}\"", c.args[0]);
        return false;
    }
    if (*shown != c.args[1]) {
        why = fmt::format("expected \"{}\" to show \"{}\", it shows \"{}\"", c.args[0], c.args[1], *shown);
        return false;
    }
    return true;
}

bool ScriptRunner::ExpectQuit(const ScriptCommand& c, std::string& why) {
    Engine& engine = Engine::Get();
    float limit = c.args.empty() ? 10.0f : FloatArg(c.args[0]);
    double end = engine.time() + limit;
    while (!engine.quitRequested()) {
        if (engine.time() >= end || Interrupted()) {
            why = fmt::format("expected the game to quit within {} s", limit);
            return false;
        }
        Step();
    }
    return true;
}

// expect-sound moves the mark past the play it found; expect-no-sound leaves it.
bool ScriptRunner::ExpectSound(const ScriptCommand& c, std::string& why) {
    AudioSystem* audio = Engine::Get().GetSystem<AudioSystem>();
    if (!audio || !audio->recording()) {
        why = "sounds are recorded only when the game runs without a sound device (headless)";
        return false;
    }
    const bool wanted = c.name == "expect-sound";
    size_t at = 0;
    const bool played = FindSound(c.args[0], at);
    if (played == wanted) {
        if (played) {
            soundMark_ = at + 1;
            audio->recording()->ForgetBefore(soundMark_);
        }
        return true;
    }
    why = wanted ? fmt::format("expected the sound \"{}\" to have played since the last check", c.args[0])
                 : fmt::format("expected no sound \"{}\" since the last check, it played at {:.3f} s",
                               c.args[0], audio->events()[at - audio->recording()->firstEvent()].time);
    return false;
}

// Every error line since the run began counts, the ones logged while starting up as well.
bool ScriptRunner::ExpectNoError(const ScriptCommand&, std::string& why) {
    NoteErrors();
    if (!firstError_) return true;
    why = fmt::format("expected no error line, got \"{}\" at {:.3f} s", firstError_->text, firstError_->time);
    return false;
}

bool ScriptRunner::Screenshot(const ScriptCommand& c, std::string& why) {
    if (!screenshots_) return true;
    if (hooks_.screenshot && hooks_.screenshot(c.args[0], why)) return true;
    if (why.empty()) why = "screenshots need a renderer";
    return false;
}

bool ScriptRunner::ScreenshotsCommand(const ScriptCommand& c, std::string&) {
    screenshots_ = c.args[0] == "on";
    return true;
}

bool ScriptRunner::Dump(const ScriptCommand& c, std::string& why) {
    return WriteDump(c.args[0], why);
}

bool ScriptRunner::MonkeyCommand(const ScriptCommand& c, std::string& why) {
    long seed = hooks_.seed;
    if (c.args.size() > 1) ParseLong(c.args[1], seed);
    Monkey::Hooks hooks{[this] { Step(); }, [this] { return Interrupted(); }, hooks_.frameTime};
    Monkey monkey(std::move(hooks), static_cast<uint32_t>(seed));
    return monkey.Play(FloatArg(c.args[0]), why);
}

bool ScriptRunner::Quit(const ScriptCommand&, std::string&) {
    // Records that the script asked for the quit, as opposed to the game ending by itself.
    quitByScript_ = true;
    Engine::Get().Quit();
    return true;
}

bool ScriptRunner::Execute(const ScriptCommand& c, std::string& why) {
    const Command* command = Find(c.name);
    return command && (this->*command->run)(c, why);
}

// "file:line", and the lines that included that file.
std::string ScriptRunner::Where(const ScriptCommand& c) {
    return c.includedFrom.empty() ? fmt::format("{}:{}", c.file, c.line)
                                  : fmt::format("{}:{} (included from {})", c.file, c.line, c.includedFrom);
}

std::string ScriptRunner::Failure(const ScriptCommand& c, const std::string& why) const {
    std::string text = fmt::format("{}: {} failed: {}\nlast lines of the log:", Where(c), c.name, why);
    const auto& lines = Log::Captured();
    size_t from = lines.size() > 12 ? lines.size() - 12 : 0;
    for (size_t i = from; i < lines.size(); ++i)
        text += "\n  " + Log::FormatLine(lines[i]);
    return text;
}

bool ScriptRunner::Run(std::string& error) {
    logMark_ = 0;
    soundMark_ = 0;
    for (const ScriptCommand& c : commands_) {
        if (Engine::Get().quitRequested() && c.name != "expect-quit") {
            // The game quit by itself: what follows cannot run.
            error = Failure(c, "the game had already quit");
            return false;
        }
        std::string why;
        bool held = Execute(c, why);
        if (Interrupted()) {
            error = fmt::format("{}: interrupted during {}", Where(c), c.name);
            return false;
        }
        if (!held) {
            error = Failure(c, why);
            return false;
        }
        if (c.name == "quit") break;
    }
    return true;
}

} // namespace platform
