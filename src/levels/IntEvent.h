#pragma once

#include "platform/CallbackList.h"

namespace game {

// The callback list with one 32-bit integer argument that levels use to report progress.
class IntEvent : public platform::CallbackList<int> {};

} // namespace game

namespace platform {
template <> struct FieldCodec<game::IntEvent> : FieldCodec<CallbackList<int>> {};
} // namespace platform
