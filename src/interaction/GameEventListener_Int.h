#pragma once

#include "platform/CallbackList.h"
#include "platform/Component.h"

#include <memory>
#include <string>

namespace game {

class GameEvent_Int;

// The callback list with one integer argument that a GameEventListener_Int authors.
class IntResponseEvent : public platform::CallbackList<int> {};

// Hears its integer channel exactly while it is enabled; every raise calls `response` with the
// channel's value at that moment.
class GameEventListener_Int : public platform::Component {
public:
    std::shared_ptr<GameEvent_Int> gameEvent; // required
    IntResponseEvent response;

    void OnEventRaised();
    void AddListener(const platform::Object* owner, const std::string& method,
                     std::function<void(int)> action);
    void RemoveListener(const platform::Object* owner, const std::string& method);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered_ = false;
};

} // namespace game

namespace platform {
template <> struct FieldCodec<game::IntResponseEvent> : FieldCodec<CallbackList<int>> {
    static void Read(const nlohmann::json& j, game::IntResponseEvent& out, LoadContext& ctx) {
        FieldCodec<CallbackList<int>>::Read(j, out, ctx);
    }
    static void Remap(game::IntResponseEvent& v, const RefRemap& remap) {
        FieldCodec<CallbackList<int>>::Remap(v, remap);
    }
    static void Copy(game::IntResponseEvent& d, const game::IntResponseEvent& s) {
        FieldCodec<CallbackList<int>>::Copy(d, s);
    }
};
} // namespace platform
