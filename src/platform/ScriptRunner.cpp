#include "platform/ScriptRunner.h"

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Reflection.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/ui/Device.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <sstream>

namespace platform {

namespace {

// How many words a command takes, and whether its last argument is free text.
struct Shape {
    size_t minWords;
    size_t maxWords;
    bool textTail;
};

const std::map<std::string, Shape>& Commands() {
    static const std::map<std::string, Shape> commands{
        {"wait", {1, 1, false}},          {"frames", {1, 1, false}},
        {"tap", {1, 2, false}},           {"press", {1, 2, false}},
        {"move", {2, 2, false}},          {"release", {0, 0, false}},
        {"drag", {3, 5, false}},          {"key", {1, 1, false}},
        {"background", {0, 0, false}},    {"foreground", {0, 0, false}},
        {"wait-log", {1, 2, true}},       {"expect-log", {1, 1, true}},
        {"expect-no-log", {1, 1, true}},  {"expect-stage", {1, 1, false}},
        {"expect-active", {1, 1, false}}, {"expect-inactive", {1, 1, false}},
        {"expect-text", {2, 2, true}},    {"expect-quit", {0, 1, false}},
        {"screenshot", {1, 1, false}},    {"dump", {1, 1, false}},
        {"quit", {0, 0, false}},
    };
    return commands;
}

bool ParseFloat(const std::string& s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool ParseLong(const std::string& s, long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::string Unquote(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// wait-log's optional time limit is the last word, when it is a number.
void SplitWaitLog(ScriptCommand& c) {
    std::string text = c.args[0];
    size_t space = text.find_last_of(' ');
    float seconds = 0;
    if (space != std::string::npos && ParseFloat(text.substr(space + 1), seconds)) {
        c.args = {Unquote(Trim(text.substr(0, space))), text.substr(space + 1)};
    }
}

bool CheckArgs(const ScriptCommand& c, std::string& why) {
    auto number = [&](size_t i, bool positive) {
        float v = 0;
        if (i >= c.args.size() || !ParseFloat(c.args[i], v) || (positive && v < 0)) {
            why = fmt::format("{} expects a number of seconds, got \"{}\"", c.name,
                              i < c.args.size() ? c.args[i] : "");
            return false;
        }
        return true;
    };
    if (c.name == "wait") return number(0, true);
    if (c.name == "frames") {
        long n = 0;
        if (!ParseLong(c.args[0], n) || n < 0) {
            why = fmt::format("frames expects a whole number, got \"{}\"", c.args[0]);
            return false;
        }
    }
    if (c.name == "move") {
        float x, y;
        if (!ParseFloat(c.args[0], x) || !ParseFloat(c.args[1], y)) {
            why = "move expects X Y in screen pixels";
            return false;
        }
    }
    if (c.name == "key") {
        Key k;
        if (!Input::KeyFromName(c.args[0], k)) {
            why = fmt::format("unknown key \"{}\" (back, a, q, h)", c.args[0]);
            return false;
        }
    }
    if (c.name == "expect-quit" && !c.args.empty()) return number(0, true);
    if (c.name == "wait-log" && c.args.size() == 2) return number(1, true);
    if (c.name == "drag") {
        // FROM TO SECONDS, where FROM and TO are a path or X Y: 3, 4 or 5 words.
        if (!number(c.args.size() - 1, true)) return false;
    }
    return true;
}

} // namespace

bool ScriptRunner::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    fileName_ = fileName;
    commands_.clear();
    std::istringstream in(text);
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        std::string content = Trim(raw.substr(0, raw.find('#')));
        if (content.empty()) continue;
        ScriptCommand c;
        c.line = line;
        size_t space = content.find_first_of(" \t");
        c.name = content.substr(0, space);
        std::string rest = space == std::string::npos ? "" : Trim(content.substr(space));
        auto shape = Commands().find(c.name);
        if (shape == Commands().end()) {
            error = fmt::format("{}:{}: unknown command \"{}\"", fileName, line, c.name);
            return false;
        }
        std::vector<std::string> words = Words(rest);
        if (shape->second.textTail && !rest.empty()) {
            // The leading words, then the rest of the line as one text.
            size_t lead = shape->second.minWords - 1;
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
        size_t n = shape->second.textTail ? c.args.size() : words.size();
        if (n < shape->second.minWords || (!shape->second.textTail && n > shape->second.maxWords)) {
            error = fmt::format("{}:{}: {} takes {} argument(s), got {}", fileName, line, c.name,
                                shape->second.minWords == shape->second.maxWords
                                    ? std::to_string(shape->second.minWords)
                                    : fmt::format("{} to {}", shape->second.minWords, shape->second.maxWords),
                                n);
            return false;
        }
        std::string why;
        if (!CheckArgs(c, why)) {
            error = fmt::format("{}:{}: {}", fileName, line, why);
            return false;
        }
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

void ScriptRunner::Frames(long n) {
    for (long i = 0; i < n && !Engine::Get().quitRequested(); ++i)
        hooks_.stepFrame();
}

void ScriptRunner::AdvanceSeconds(float seconds) {
    Engine& e = Engine::Get();
    double end = e.time() + seconds - 1e-6;
    while (e.time() < end && !e.quitRequested())
        hooks_.stepFrame();
}

bool ScriptRunner::FindLog(const std::string& text, size_t& at) const {
    const auto& lines = Log::Captured();
    for (size_t i = logMark_; i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos) {
            at = i;
            return true;
        }
    return false;
}

bool ScriptRunner::PointAt(const std::string& a, const std::string* b, glm::vec2& out, std::string& why) {
    float x, y;
    if (b && ParseFloat(a, x) && ParseFloat(*b, y)) {
        out = {x, y};
        return true;
    }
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

bool ScriptRunner::Execute(const ScriptCommand& c, std::string& why) {
    Engine& engine = Engine::Get();
    const auto& a = c.args;
    if (c.name == "wait") {
        float s = 0;
        ParseFloat(a[0], s);
        AdvanceSeconds(s);
    } else if (c.name == "frames") {
        long n = 0;
        ParseLong(a[0], n);
        Frames(n);
    } else if (c.name == "tap" || c.name == "press") {
        glm::vec2 p;
        if (!PointAt(a[0], a.size() > 1 ? &a[1] : nullptr, p, why)) return false;
        Input::SetPointerPosition(p);
        Input::SetPointerPressed(true);
        Frames(1);
        if (c.name == "tap") {
            Input::SetPointerPressed(false);
            Frames(1);
        }
    } else if (c.name == "move") {
        float x, y;
        ParseFloat(a[0], x);
        ParseFloat(a[1], y);
        Input::SetPointerPosition({x, y});
        Frames(1);
    } else if (c.name == "release") {
        Input::SetPointerPressed(false);
        Frames(1);
    } else if (c.name == "drag") {
        glm::vec2 from, to;
        size_t used = 0, used2 = 0;
        if (!Target(c, 0, from, used, why) || !Target(c, used, to, used2, why)) return false;
        if (used + used2 + 1 != a.size()) {
            why = "drag expects FROM TO SECONDS";
            return false;
        }
        float seconds = 0;
        ParseFloat(a.back(), seconds);
        Input::SetPointerPosition(from);
        Input::SetPointerPressed(true);
        Frames(1);
        int steps = std::max(1, static_cast<int>(std::lround(seconds / hooks_.frameTime)));
        for (int i = 1; i <= steps && !engine.quitRequested(); ++i) {
            Input::SetPointerPosition(from +
                                      (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1);
        }
        Input::SetPointerPressed(false);
        Frames(1);
    } else if (c.name == "key") {
        Key k = Key::Back;
        Input::KeyFromName(a[0], k);
        Input::SetKeyPressed(k, true);
        Frames(1);
        Input::SetKeyPressed(k, false);
        Frames(1);
    } else if (c.name == "background" || c.name == "foreground") {
        Device::Pause(c.name == "background");
    } else if (c.name == "wait-log") {
        float limit = 30.0f;
        if (a.size() > 1) ParseFloat(a[1], limit);
        double end = engine.time() + limit;
        size_t at = 0;
        while (!FindLog(a[0], at)) {
            if (engine.time() >= end || engine.quitRequested()) {
                why = fmt::format("expected a log line containing \"{}\" within {} s", a[0], limit);
                return false;
            }
            hooks_.stepFrame();
        }
        logMark_ = at + 1;
    } else if (c.name == "expect-log") {
        size_t at = 0;
        if (!FindLog(a[0], at)) {
            why = fmt::format("expected a log line containing \"{}\"", a[0]);
            return false;
        }
        logMark_ = at + 1;
    } else if (c.name == "expect-no-log") {
        size_t at = 0;
        if (FindLog(a[0], at)) {
            why = fmt::format("expected no log line containing \"{}\", got \"{}\"", a[0],
                              Log::Captured()[at].text);
            return false;
        }
    } else if (c.name == "expect-stage") {
        if (Stages::CurrentName() != a[0]) {
            why = fmt::format("expected stage \"{}\", the stage is \"{}\"", a[0], Stages::CurrentName());
            return false;
        }
    } else if (c.name == "expect-active" || c.name == "expect-inactive") {
        SceneObject* o = SceneObject::FindPath(a[0], true);
        bool wantActive = c.name == "expect-active";
        if (!o && wantActive) {
            why = fmt::format("expected \"{}\" to be active, there is no such object", a[0]);
            return false;
        }
        if (o && o->activeInHierarchy() != wantActive) {
            why = fmt::format("expected \"{}\" to be {}", a[0], wantActive ? "active" : "inactive");
            return false;
        }
    } else if (c.name == "expect-text") {
        SceneObject* o = SceneObject::FindPath(a[0], true);
        std::optional<std::string> shown = o && hooks_.readText ? hooks_.readText(*o) : std::nullopt;
        if (!shown) {
            why = fmt::format("expected a Text on \"{}\"", a[0]);
            return false;
        }
        if (*shown != a[1]) {
            why = fmt::format("expected \"{}\" to show \"{}\", it shows \"{}\"", a[0], a[1], *shown);
            return false;
        }
    } else if (c.name == "expect-quit") {
        float limit = 10.0f;
        if (!a.empty()) ParseFloat(a[0], limit);
        double end = engine.time() + limit;
        while (!engine.quitRequested()) {
            if (engine.time() >= end) {
                why = fmt::format("expected the game to quit within {} s", limit);
                return false;
            }
            hooks_.stepFrame();
        }
    } else if (c.name == "screenshot") {
        if (!hooks_.screenshot || !hooks_.screenshot(a[0], why)) {
            if (why.empty()) why = "screenshots need a renderer";
            return false;
        }
    } else if (c.name == "dump") {
        return WriteDump(a[0], why);
    } else if (c.name == "quit") {
        quitByScript_ = true;
        engine.Quit();
    }
    return true;
}

std::string ScriptRunner::Failure(const ScriptCommand& c, const std::string& why) const {
    std::string text =
        fmt::format("{}:{}: {} failed: {}\nlast lines of the log:", fileName_, c.line, c.name, why);
    const auto& lines = Log::Captured();
    size_t from = lines.size() > 12 ? lines.size() - 12 : 0;
    for (size_t i = from; i < lines.size(); ++i)
        text += "\n  " + Log::FormatLine(lines[i]);
    return text;
}

bool ScriptRunner::Run(std::string& error) {
    logMark_ = 0;
    for (const ScriptCommand& c : commands_) {
        if (Engine::Get().quitRequested() && c.name != "expect-quit") {
            // The game quit by itself: what follows cannot run.
            error = Failure(c, "the game had already quit");
            return false;
        }
        std::string why;
        if (!Execute(c, why)) {
            error = Failure(c, why);
            return false;
        }
        if (c.name == "quit") break;
    }
    return true;
}

} // namespace platform
