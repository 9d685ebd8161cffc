/*
 * Passes a call on to the Rise of the matching channel and returns when that raise has finished,
 * so the listeners run inside the caller's own call. The two channels are independent: an unset
 * one matters only when its own method is called.
 */
#include "interaction/GameEventRaiser.h"

#include "interaction/GameEvent.h"
#include "interaction/GameEvent_Int.h"
#include "platform/Log.h"
#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(GameEventRaiser) {
    type.Base<platform::Component>()
        .Field("gameEvent", &GameEventRaiser::gameEvent)
        .Field("gameEventInt", &GameEventRaiser::gameEventInt)
        .Method("Raise", &GameEventRaiser::Raise)
        .Method("RaiseInt", &GameEventRaiser::RaiseInt);
}

void GameEventRaiser::Raise() {
    if (!gameEvent) {
        platform::Log::Error("GameEventRaiser on " + sceneObject().Path() + ": gameEvent is not set");
        return;
    }
    gameEvent->Rise();
}

void GameEventRaiser::RaiseInt(int value) {
    if (!gameEventInt) {
        platform::Log::Error("GameEventRaiser on " + sceneObject().Path() + ": gameEventInt is not set");
        return;
    }
    gameEventInt->Rise(value);
}

} // namespace game
