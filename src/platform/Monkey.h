#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <random>
#include <string>
#include <vector>

namespace platform {

// A random player for the automation driver: taps, drags, holds and back-key presses anywhere on
// the screen, the same ones for the same seed. It fails on the first error line in the log and
// on a stuck stage: one where, for `stuckSeconds` of game time, nothing moved, changed, showed
// or sounded, whatever it pressed. When the game asks to quit, the monkey opens the stage it
// started on again and plays on, so a lucky "yes, quit" does not end the play early.
class Monkey {
public:
    struct Hooks {
        std::function<void()> stepFrame;
        std::function<bool()> halted; // stop at once (an interrupt, or the game is gone)
        float frameTime = 1.0f / 60.0f;
    };

    Monkey(Hooks hooks, uint32_t seed);

    // Plays for `seconds` of game time, then logs how many actions it took on which stages.
    // False with `why` (the seed and the last actions) on a failure; true when the time is over
    // or the play was halted.
    bool Play(float seconds, std::string& why);

    float stuckSeconds = 30.0f;

private:
    float Unit(); // uniform in [0, 1), the same on every platform for one seed
    float Between(float low, float high) { return low + (high - low) * Unit(); }
    glm::vec2 AnyPoint();
    void Act();
    bool Frame(); // one frame, then the checks; false once the play must end
    void Hold(float seconds);
    uint64_t Fingerprint() const;
    void Note(std::string action);

    Hooks hooks_;
    uint32_t seed_;
    std::mt19937 random_;
    std::string startStage_;
    double end_ = 0.0;
    double lastChange_ = 0.0;
    uint64_t lastFingerprint_ = 0;
    size_t logMark_ = 0;
    bool failed_ = false;
    std::string why_;
    std::vector<std::string> lastActions_;
    std::vector<std::string> stagesSeen_; // in the order first seen
    long actions_ = 0;
};

} // namespace platform
