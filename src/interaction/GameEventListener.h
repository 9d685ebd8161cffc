#pragma once

#include "platform/CallbackList.h"
#include "platform/Component.h"

#include <memory>
#include <string>

namespace game {

class GameEvent;

// Hears its channel exactly while it is enabled and forwards every raise to `response`.
class GameEventListener : public platform::Component {
public:
    std::shared_ptr<GameEvent> gameEvent; // required
    platform::CallbackList<> response;

    void OnEventRaised();
    // Adds a run-time entry, known by its owner and method, with a log line naming the method.
    void AddListener(const platform::Object* owner, const std::string& method, std::function<void()> fn);
    void RemoveListener(const platform::Object* owner, const std::string& method);
    // Removes the run-time entries; the authored ones stay.
    void RemoveAllListeners();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered_ = false;
};

} // namespace game
