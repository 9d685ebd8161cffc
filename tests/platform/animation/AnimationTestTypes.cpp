/*
 * Registers the animation test types under the names that data uses: clip events call methods by
 * these strings, and an enumeration argument is given by its member name. Changing a string breaks
 * the clips that use it.
 */
#include "AnimationTestTypes.h"

#include "platform/TypeBuilder.h"

namespace anim_test {

REGISTER_TYPE(AnimTestMood) {
    type.Value("Sad", AnimTestMood::Sad).Value("Happy", AnimTestMood::Happy);
}

REGISTER_TYPE(AnimTestReceiver) {
    type.Base<platform::Component>()
        .Method("End", &AnimTestReceiver::End)
        .Method("Quarter", &AnimTestReceiver::Quarter)
        .Method("Bounced", &AnimTestReceiver::Bounced)
        .Method("Mood", &AnimTestReceiver::Mood);
}

// Shares only End with AnimTestReceiver, so one event can reach both.
REGISTER_TYPE(AnimTestOtherReceiver) {
    type.Base<platform::Component>().Method("End", &AnimTestOtherReceiver::End);
}

REGISTER_TYPE(AnimTestEnterCounter) {
    type.Base<platform::StateBehaviour>();
}

REGISTER_TYPE(AnimTestStartHalfway) {
    type.Base<platform::StateBehaviour>();
}

} // namespace anim_test
