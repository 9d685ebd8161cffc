/*
 * Resets the engine before and after a test, moves its time on by whole frames when the test asks
 * through Step or StepSeconds, and searches the log captured since the test began.
 */
#pragma once

#include "SourcePaths.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testing_support {

// A fresh engine for every test: empty stage, no systems, the fixtures folder searched before
// the game's assets, and the log captured (and kept off standard error).
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Engine::Get().Reset();
        platform::Resources::Clear();
        platform::Log::SetStderr(false);
        platform::Log::ClearCapture();
        platform::Assets::SetRoots({FAIRYTALE_TEST_FIXTURES, FAIRYTALE_ASSETS_DIR});
    }
    void TearDown() override {
        // A failed test shows what the game said.
        if (HasFailure())
            for (const auto& e : platform::Log::Captured())
                std::fprintf(stderr, "  log: %s\n", platform::Log::FormatLine(e).c_str());
        platform::Engine::Get().Reset();
        platform::Resources::Clear();
        platform::Log::SetStderr(true);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i)
            platform::Engine::Get().StepFrame(dt);
    }
    void StepSeconds(float seconds, float dt = kFrame) {
        platform::Engine& e = platform::Engine::Get();
        // The small slack keeps rounding from costing a frame: one second is 60 frames of 1/60,
        // and a clock that ended a hair short of it would otherwise run a 61st. Time that is no
        // whole number of frames is rounded up, so 0.01 seconds still runs one full frame, and 0
        // runs none.
        double end = e.time() + seconds - 1e-6;
        while (e.time() < end)
            e.StepFrame(dt);
    }

    static std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        for (const auto& e : platform::Log::Captured())
            out.push_back(e.text);
        return out;
    }
    static int LogCount(const std::string& part) {
        int n = 0;
        // Counts entries, not occurrences: an entry holding the text twice adds one. An empty text
        // is found in every entry.
        for (const auto& e : platform::Log::Captured())
            n += e.text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    static bool LogContains(const std::string& part) { return LogCount(part) > 0; }
};

} // namespace testing_support
