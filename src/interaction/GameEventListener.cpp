/*
 * Ties a channel to a callback list: enabling puts the component on the channel's listener list,
 * each raise comes back through OnEventRaised, and disabling takes it off again. registered_
 * remembers whether the enable really registered, so an unset channel leaves nothing to undo.
 */
#include "interaction/GameEventListener.h"

#include "interaction/GameEvent.h"
#include "platform/Log.h"
#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(GameEventListener) {
    type.Base<platform::Component>()
        .Field("gameEvent", &GameEventListener::gameEvent)
        .Field("response", &GameEventListener::response)
        .Method("OnEventRaised", &GameEventListener::OnEventRaised)
        .Method("RemoveAllListeners", &GameEventListener::RemoveAllListeners);
}

void GameEventListener::OnEnable() {
    if (!gameEvent) {
        platform::Log::Error("GameEventListener on " + sceneObject().Path() +
                             ": gameEvent is not set; it hears no channel");
        return;
    }
    // The channel keeps duplicates, so enables and disables must alternate: registered twice, the
    // component would run response twice for one raise.
    gameEvent->RegisterListener(this);
    registered_ = true;
}

void GameEventListener::OnDisable() {
    if (registered_ && gameEvent) gameEvent->UnregisterListener(this);
    registered_ = false;
}

void GameEventListener::OnEventRaised() {
    response.Invoke();
}

void GameEventListener::AddListener(const platform::Object* owner, const std::string& method,
                                    std::function<void()> fn) {
    platform::Log::Info("Adding listener " + method + " to " + sceneObject().name);
    response.AddListener(owner, method, std::move(fn));
}

void GameEventListener::RemoveListener(const platform::Object* owner, const std::string& method) {
    response.RemoveListener(owner, method);
}

void GameEventListener::RemoveAllListeners() {
    response.RemoveAllListeners();
}

} // namespace game
