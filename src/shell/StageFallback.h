#pragma once

#include <string>

namespace game {

// Loads a stage at once. When it cannot be loaded (no such stage, a broken file) the reason is
// logged as an error and "MainScene" opens instead, so a child is never left on the loading
// screen or behind the transition curtain. False when `name` itself did not load.
bool LoadStageOrMainScene(const std::string& name, std::string* error = nullptr);

} // namespace game
