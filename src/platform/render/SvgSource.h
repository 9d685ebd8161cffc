#pragma once

#include <optional>
#include <string>

namespace platform {

// The text of a sprite file as every SVG renderer of the engine takes it: nullopt and `error`
// (naming the file) when it cannot be read or declares entities, which sprites may not.
std::optional<std::string> ReadSpriteText(const std::string& filePath, std::string& error);

} // namespace platform
