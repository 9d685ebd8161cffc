/*
 * Keeps the number of the latest raise and notifies listeners, which fetch it through GetValue.
 */
#include "interaction/GameEvent_Int.h"

#include "interaction/GameEventListener_Int.h"
#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(GameEvent_Int) {
    type.Base<platform::DataAsset>().Method("Rise", &GameEvent_Int::Rise);
}

void GameEvent_Int::Rise(int newValue) {
    // Stored before the walk; listeners notified first would read the previous number.
    value = newValue;
    listeners_.Raise();
}

void GameEvent_Int::RegisterListener(GameEventListener_Int* listener) {
    listeners_.Append(listener);
}

void GameEvent_Int::UnregisterListener(GameEventListener_Int* listener) {
    listeners_.RemoveFirst(listener);
}

} // namespace game
