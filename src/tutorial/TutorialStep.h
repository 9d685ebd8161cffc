#pragma once

#include "platform/Object.h"
#include "platform/Transform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// What the hand shows in a step. A value's name is also the name of the hand's animation state
// that shows it.
enum class TutorialStepType : int32_t {
    None = 0,
    Drag = 1,
    Tap = 2,
    Shake = 3,
    PointAt = 4,
    Text = 5,
};

// Where a pointing hand points; authored for the artist, the game does not read it.
enum class PointAtDirection : int32_t {
    ToTheTop = 0,
    ToTheBottom = 1,
    ToTheLeft = 2,
    ToTheRight = 3,
};

// One authored step of a tutorial: a value type, copied whenever it is passed.
struct TutorialStep {
    std::string stepDescription; // a note for the author
    float delay = 0.0f;          // seconds before the hand shows the step
    TutorialStepType stepType = TutorialStepType::None;
    PointAtDirection pointAtDirection = PointAtDirection::ToTheTop;
    // The hand's path; the first point is also what stays touchable while touches are blocked.
    std::vector<platform::Ref<platform::Transform>> positionPoints;
};

// "Drag" for TutorialStepType::Drag; "None" for a value outside the enumeration.
const char* NameOf(TutorialStepType type);

} // namespace game
