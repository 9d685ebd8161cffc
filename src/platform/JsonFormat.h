#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace platform {

// The one canonical layout of the game's JSON files: two spaces of indentation; keys in the
// order they are written; a value on one line when that line fits in 100 columns and the value
// holds at most two levels of arrays or objects (`"rect": {"sizeDelta": [260, 260]}`);
// otherwise one key or element a line. Formatting a formatted file changes nothing.
std::string FormatJson(const nlohmann::ordered_json& document);

} // namespace platform
