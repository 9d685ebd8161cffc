#pragma once

#include "platform/Color.h"

#include <string>

namespace platform {

// The text forms the game's log lines use.
std::string FormatBool(bool value);          // "True" / "False"
std::string FormatFloat(float value);        // shortest round-trip form: "0.6", "1"
std::string FormatColor(const Color& color); // "RGBA(1.000, 0.000, 0.000, 1.000)"

} // namespace platform
