/*
 * Registers the step types with their names and turns a step type into the string that
 * TutorialController plays as the hand's animation state.
 */
#include "tutorial/TutorialStep.h"

#include "platform/TypeBuilder.h"

namespace game {

// These strings repeat the ones NameOf returns; a new step type needs an entry in both places and
// a hand animation state of the same name.
REGISTER_TYPE(TutorialStepType) {
    type.Value("None", TutorialStepType::None)
        .Value("Drag", TutorialStepType::Drag)
        .Value("Tap", TutorialStepType::Tap)
        .Value("Shake", TutorialStepType::Shake)
        .Value("PointAt", TutorialStepType::PointAt)
        .Value("Text", TutorialStepType::Text);
}

REGISTER_TYPE(PointAtDirection) {
    type.Value("ToTheTop", PointAtDirection::ToTheTop)
        .Value("ToTheBottom", PointAtDirection::ToTheBottom)
        .Value("ToTheLeft", PointAtDirection::ToTheLeft)
        .Value("ToTheRight", PointAtDirection::ToTheRight);
}

REGISTER_TYPE(TutorialStep) {
    type.Field("stepDescription", &TutorialStep::stepDescription)
        .Field("delay", &TutorialStep::delay)
        .Field("stepType", &TutorialStep::stepType)
        .Field("pointAtDirection", &TutorialStep::pointAtDirection)
        .Field("positionPoints", &TutorialStep::positionPoints);
}

const char* NameOf(TutorialStepType type) {
    // Without a default, a compiler that checks enum switches can point out a missing type. A
    // number outside the enumeration, say 9, matches no case and leaves through the last return.
    switch (type) {
    case TutorialStepType::Drag:
        return "Drag";
    case TutorialStepType::Tap:
        return "Tap";
    case TutorialStepType::Shake:
        return "Shake";
    case TutorialStepType::PointAt:
        return "PointAt";
    case TutorialStepType::Text:
        return "Text";
    case TutorialStepType::None:
        break;
    }
    return "None";
}

} // namespace game
