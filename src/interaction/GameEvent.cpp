/*
 * Keeps the listeners of a data asset and notifies them on Rise, which is also registered by name.
 */
#include "interaction/GameEvent.h"

#include "interaction/GameEventListener.h"
#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(GameEvent) {
    type.Base<platform::DataAsset>().Method("Rise", &GameEvent::Rise);
}

void GameEvent::Rise() {
    listeners_.Raise();
}

void GameEvent::RegisterListener(GameEventListener* listener) {
    listeners_.Append(listener);
}

// A listener registered twice needs two calls to be gone.
void GameEvent::UnregisterListener(GameEventListener* listener) {
    listeners_.RemoveFirst(listener);
}

} // namespace game
