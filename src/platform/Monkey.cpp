#include "platform/Monkey.h"

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <bit>
#include <fmt/format.h>

namespace platform {

namespace {

constexpr size_t kActionsShown = 8;

// FNV-1a over plain values.
struct Hash {
    uint64_t value = 1469598103934665603ull;
    void Add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            value ^= (v >> (i * 8)) & 0xffu;
            value *= 1099511628211ull;
        }
    }
    // Hashes the bit pattern, so even the smallest change in a float counts as movement.
    void Add(float f) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(f))); }
    void Add(const std::string& s) {
        // The length goes in first, so "ab" then "c" hashes differently from "a" then "bc".
        Add(static_cast<uint64_t>(s.size()));
        for (char ch : s)
            Add(static_cast<uint64_t>(static_cast<unsigned char>(ch)));
    }
};

void AddObject(Hash& h, const SceneObject& o) {
    h.Add(static_cast<uint64_t>(o.activeInHierarchy()));
    // A hidden object adds just its flag and its children are skipped, so changes inside a hidden
    // subtree do not count as progress.
    if (!o.activeInHierarchy()) return;
    const glm::mat4& m = o.transform().localToWorld();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            h.Add(m[c][r]);
    for (const auto& component : o.components()) {
        h.Add(static_cast<uint64_t>(component->enabled()));
        if (const auto* graphic = dynamic_cast<const Graphic*>(component.get())) {
            h.Add(graphic->color.r);
            h.Add(graphic->color.g);
            h.Add(graphic->color.b);
            h.Add(graphic->color.a);
        }
        if (const auto* text = dynamic_cast<const Text*>(component.get())) h.Add(text->text);
    }
    for (int i = 0; i < o.childCount(); ++i)
        AddObject(h, *o.GetChild(i));
}

} // namespace

Monkey::Monkey(Hooks hooks, uint32_t seed) : hooks_(std::move(hooks)), seed_(seed), random_(seed) {}

float Monkey::Unit() {
    // Keeps the top 24 of the 32 random bits, which a float holds exactly: the largest result is
    // 16777215/16777216, so rounding can never give 1.0.
    return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

// Whole pixels from 0 to size - 1. Braces evaluate left to right, so x takes the first random
// number and y the second, which keeps a seed repeatable.
glm::vec2 Monkey::AnyPoint() {
    return {std::floor(Unit() * static_cast<float>(Screen::width())),
            std::floor(Unit() * static_cast<float>(Screen::height()))};
}

// What the player sees and hears: every active object's place, colour and text, the stage,
// and how many sounds have started.
uint64_t Monkey::Fingerprint() const {
    Hash h;
    Engine& engine = Engine::Get();
    h.Add(engine.currentStage().name());
    for (Stage* stage : {&engine.currentStage(), &engine.persistentStage()})
        for (const auto& root : stage->roots())
            AddObject(h, *root);
    if (AudioSystem* audio = Engine::Get().GetSystem<AudioSystem>())
        h.Add(static_cast<uint64_t>(audio->events().size() +
                                    (audio->recording() ? audio->recording()->firstEvent() : 0)));
    return h.value;
}

void Monkey::Note(std::string action) {
    ++actions_;
    // Drops the oldest entry, so the report holds just the latest kActionsShown actions.
    if (lastActions_.size() == kActionsShown) lastActions_.erase(lastActions_.begin());
    lastActions_.push_back(fmt::format("{:.3f} {}", Engine::Get().time(), action));
}

bool Monkey::Frame() {
    Engine& engine = Engine::Get();
    if (failed_ || (hooks_.halted && hooks_.halted())) return false;
    hooks_.stepFrame();
    const auto& lines = Log::Captured();
    const size_t base = Log::CapturedBase();
    for (logMark_ = std::max(logMark_, base); logMark_ < base + lines.size(); ++logMark_)
        if (lines[logMark_ - base].level == LogLevel::Error) {
            failed_ = true;
            why_ = fmt::format("an error line: \"{}\"", lines[logMark_ - base].text);
            return false;
        }
    if (engine.quitRequested()) {
        // A player may well answer "yes" to quitting: start again where the play began.
        Log::Info(fmt::format("Monkey: the game quit; opening \"{}\" again", startStage_));
        engine.CancelQuit();
        Stages::Load(startStage_);
    }
    const std::string& stage = engine.currentStage().name();
    if (std::find(stagesSeen_.begin(), stagesSeen_.end(), stage) == stagesSeen_.end())
        stagesSeen_.push_back(stage);
    uint64_t print = Fingerprint();
    if (print != lastFingerprint_) {
        lastFingerprint_ = print;
        lastChange_ = engine.time();
    } else if (engine.time() - lastChange_ >= stuckSeconds) {
        failed_ = true;
        why_ = fmt::format("the stage \"{}\" is stuck: nothing moved, changed or sounded for {} s of play",
                           engine.currentStage().name(), stuckSeconds);
        return false;
    }
    return engine.time() < end_;
}

void Monkey::Hold(float seconds) {
    // Zero seconds steps no frame at all.
    double until = Engine::Get().time() + seconds;
    while (Engine::Get().time() < until && Frame()) {
    }
}

void Monkey::Act() {
    float pick = Unit();
    // Drawn before the branch, so the back key and the plain pause use up these random numbers
    // too; moving it would change what each seed plays.
    glm::vec2 p = AnyPoint();
    if (pick < 0.45f) {
        Note(fmt::format("tap {} {}", p.x, p.y));
        Input::SetPointerPosition(p);
        Input::SetPointerPressed(true);
        // May leave the pointer down; Play releases it at the end.
        if (!Frame()) return;
        Input::SetPointerPressed(false);
        Frame();
    } else if (pick < 0.70f) {
        glm::vec2 to = AnyPoint();
        float seconds = Between(0.1f, 1.0f);
        Note(fmt::format("drag {} {} {} {} {:.2f}", p.x, p.y, to.x, to.y, seconds));
        Input::SetPointerPosition(p);
        Input::SetPointerPressed(true);
        double start = Engine::Get().time();
        while (Frame()) {
            // Follows game time, not a frame count: 0.25 s into a 0.5 s drag, t is 0.5. The cap at
            // 1 makes the last position exactly `to`.
            float t = std::min(1.0f, static_cast<float>(Engine::Get().time() - start) / seconds);
            Input::SetPointerPosition(p + (to - p) * t);
            if (t >= 1.0f) break;
        }
        Input::SetPointerPressed(false);
        Frame();
    } else if (pick < 0.85f) {
        float seconds = Between(0.5f, 2.0f);
        Note(fmt::format("hold {} {} {:.2f}", p.x, p.y, seconds));
        Input::SetPointerPosition(p);
        Input::SetPointerPressed(true);
        Hold(seconds);
        Input::SetPointerPressed(false);
        Frame();
    } else if (pick < 0.90f) {
        Note("key back");
        Input::SetKeyPressed(Key::Back, true);
        if (!Frame()) return;
        Input::SetKeyPressed(Key::Back, false);
        Frame();
    }
    // Then a pause, as a child's hand comes back.
    Hold(Between(0.0f, 0.6f));
}

bool Monkey::Play(float seconds, std::string& why) {
    Engine& engine = Engine::Get();
    startStage_ = engine.currentStage().name();
    end_ = engine.time() + seconds;
    lastChange_ = engine.time();
    lastFingerprint_ = Fingerprint();
    logMark_ = Log::CapturedBase() + Log::Captured().size();
    failed_ = false;
    lastActions_.clear();
    stagesSeen_ = {startStage_};
    actions_ = 0;
    auto going = [&] { return !failed_ && engine.time() < end_ && !(hooks_.halted && hooks_.halted()); };
    while (going())
        Act();
    Input::SetPointerPressed(false);
    Input::SetKeyPressed(Key::Back, false);
    std::string stages;
    for (const std::string& s : stagesSeen_)
        stages += (stages.empty() ? "\"" : ", \"") + s + "\"";
    Log::Info(fmt::format("Monkey (seed {}): {} actions in {:.1f} s on {}", seed_, actions_,
                          engine.time() - (end_ - seconds), stages));
    if (!failed_) return true;
    why = fmt::format("monkey (seed {}) found {}; its last actions:", seed_, why_);
    for (const std::string& a : lastActions_)
        why += "\n    " + a;
    return false;
}

} // namespace platform
