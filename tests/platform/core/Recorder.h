/*
 * A test component that turns engine hooks and callback calls into strings in one shared list, so
 * that a test can compare the order of calls across several objects. Its public fields offer plain
 * values, references, a list and callback lists to fill.
 */
#pragma once

#include "platform/CallbackList.h"
#include "platform/Component.h"

#include <string>
#include <vector>

namespace testing_support {

// Writes every hook it receives into one shared list, as "object.Hook".
class Recorder : public platform::Component {
public:
    // The list outlives every recorder and keeps its entries until a caller clears it.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    void Note(const char* hook) { Calls().push_back(name() + "." + hook); }
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnStart() override { Note("OnStart"); }
    void OnFrame() override {
        // Off by default, since one entry per frame would bury the other hooks.
        if (recordFrames) Note("OnFrame");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnPause(bool paused) override { Note(paused ? "OnPause(True)" : "OnPause(False)"); }

    void Ping() { Note("Ping"); }
    // On an object named A, Say("hi") adds "A.Say(hi)".
    void Say(std::string text) { Calls().push_back(name() + ".Say(" + text + ")"); }
    void Count(int n) { Calls().push_back(name() + ".Count(" + std::to_string(n) + ")"); }

    bool recordFrames = false;
    int number = 0;
    float speed = 0.0f;
    std::string label;
    platform::Ref<platform::SceneObject> other;
    platform::Ref<Recorder> otherRecorder;
    std::vector<platform::Ref<platform::SceneObject>> list;
    platform::CallbackList<> onPing;
    platform::CallbackList<int> onCount;
};

} // namespace testing_support
