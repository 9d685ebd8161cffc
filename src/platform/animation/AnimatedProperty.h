#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Object;
class SceneObject;

// What one key of a track holds.
enum class AnimatedValueKind {
    Float,  // one number, interpolated linearly
    Vector, // two or three numbers, interpolated linearly; with two, z is left alone
    Bool,   // true/false, stepped (the value of the last key at or before the time)
};

// A property that clip tracks can animate, by the name the animation files use ("position").
// `resolve` finds the thing to write on the object at the track's path (null when it has none);
// `apply` writes `count` values onto what `resolve` returned, skipping the write when the value
// is already there so that still poses do not invalidate world matrices every frame.
struct AnimatedProperty {
    std::string name;
    AnimatedValueKind kind = AnimatedValueKind::Float;
    std::string targetName; // what resolve looks for, for error lines ("Image", "Transform")
    std::function<Object*(SceneObject& object)> resolve;
    std::function<void(Object& target, const float* values, int count)> apply;
};

// The table of animatable properties. The engine registers position, scale, rotation and active
// itself, and image and canvas-group properties when the interface layer is built in; other
// modules may add their own before animation files are loaded.
class AnimatedProperties {
public:
    static void Register(AnimatedProperty property);
    // Null when no property of that name is registered.
    static const AnimatedProperty* Find(std::string_view name);
    // "a, b, c" for error lines.
    static std::string Names();
};

} // namespace platform
