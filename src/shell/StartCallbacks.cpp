/*
 * Makes the onStart callback list available to scene data by name.
 */
#include "shell/StartCallbacks.h"

#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(StartCallbacks) {
    type.Base<platform::Component>().Field("onStart", &StartCallbacks::onStart);
}

} // namespace game
