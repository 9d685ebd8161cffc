#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace platform {

class SceneObject;

// Where the automation driver aims for an object: the centre of its interface rectangle, or of
// its collider's shape, in screen pixels (origin bottom-left). Nothing when it has neither.
std::optional<glm::vec2> ScreenCentreOf(SceneObject& object);
// What the Text on an object shows, if it has one.
std::optional<std::string> TextShownOn(SceneObject& object);

} // namespace platform
