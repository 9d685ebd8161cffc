/*
 * Connects an integer channel to a callback list for as long as the component is enabled. The
 * notification itself carries no number: OnEventRaised asks the channel for its stored value and
 * hands that to response.
 */
#include "interaction/GameEventListener_Int.h"

#include "interaction/GameEvent_Int.h"
#include "platform/Log.h"
#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(IntResponseEvent) {}

REGISTER_TYPE(GameEventListener_Int) {
    type.Base<platform::Component>()
        .Field("gameEvent", &GameEventListener_Int::gameEvent)
        .Field("response", &GameEventListener_Int::response)
        .Method("OnEventRaised", &GameEventListener_Int::OnEventRaised);
}

void GameEventListener_Int::OnEnable() {
    if (!gameEvent) {
        platform::Log::Error("GameEventListener_Int on " + sceneObject().Path() +
                             ": gameEvent is not set; it hears no channel");
        return;
    }
    gameEvent->RegisterListener(this);
    registered_ = true;
}

void GameEventListener_Int::OnDisable() {
    if (registered_ && gameEvent) gameEvent->UnregisterListener(this);
    registered_ = false;
}

void GameEventListener_Int::OnEventRaised() {
    // The value is read at call time: if a listener notified earlier raises the channel again with
    // 5 during a raise of 3, this one passes 5 both times. With no channel set, a direct call
    // passes 0.
    response.Invoke(gameEvent ? gameEvent->GetValue() : 0);
}

void GameEventListener_Int::AddListener(const platform::Object* owner, const std::string& method,
                                        std::function<void(int)> action) {
    response.AddListener(owner, method, std::move(action));
}

void GameEventListener_Int::RemoveListener(const platform::Object* owner, const std::string& method) {
    response.RemoveListener(owner, method);
}

} // namespace game
