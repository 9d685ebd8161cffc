#pragma once

#include "platform/Component.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/StateBehaviour.h"

#include <string>
#include <vector>

// Receivers and state behaviours the animation fixtures name (registered in AnimationTestTypes.cpp).
namespace anim_test {

enum class AnimTestMood { Sad, Happy };

class AnimTestReceiver : public platform::Component {
public:
    int ends = 0;
    std::string endArg;
    int quarters = 0;
    int quarterArg = 0;
    int bounced = 0;
    AnimTestMood mood = AnimTestMood::Sad;
    void End(std::string arg) {
        ++ends;
        endArg = std::move(arg);
    }
    void Quarter(int arg) {
        ++quarters;
        quarterArg = arg;
    }
    void Bounced() { ++bounced; }
    void Mood(AnimTestMood m) { mood = m; }
};

// A second type with a method of the same name: events reach both.
class AnimTestOtherReceiver : public platform::Component {
public:
    int ends = 0;
    void End(std::string) { ++ends; }
};

struct EnterRecord {
    const platform::AnimationController* controller;
    std::string state;
    float normalizedTime;
};

class AnimTestEnterCounter : public platform::StateBehaviour {
public:
    static inline std::vector<EnterRecord> enters;
    static inline int exits = 0;
    void OnStateEnter(platform::AnimationController& c, const platform::StateInfo& s, int) override {
        enters.push_back({&c, std::string(s.name), s.normalizedTime});
    }
    void OnStateExit(platform::AnimationController&, const platform::StateInfo&, int) override { ++exits; }
};

// Restarts its state halfway on the first entry only, as a random-start hook does.
class AnimTestStartHalfway : public platform::StateBehaviour {
public:
    bool done = false;
    void OnStateEnter(platform::AnimationController& c, const platform::StateInfo& s, int layer) override {
        if (done) return;
        done = true;
        c.Play(s.name, layer, 0.5f);
    }
};

} // namespace anim_test
