/*
 * Keeps one table of named, animatable properties and fills it with four entries for an object's
 * transform and active flag. In each entry the resolve function picks the object to write, and the
 * apply function casts it without a check, so the two must agree on its type. Lookups hand out
 * pointers into the table, which last because entries are added or overwritten but not removed.
 */
#include "platform/animation/AnimatedProperty.h"

#include "platform/SceneObject.h"

#include <deque>
#include <glm/gtc/quaternion.hpp>

namespace platform {

namespace {

// A deque keeps the addresses that Find hands out (tracks keep them) stable as entries are added.
std::deque<AnimatedProperty>& Table() {
    // Built on the first call, so static initializers in other source files can register in
    // whatever order they run.
    static std::deque<AnimatedProperty> table;
    return table;
}

Object* ResolveTransform(SceneObject& object) {
    return &object.transform();
}

glm::vec3 Merge(const glm::vec3& current, const float* values, int count) {
    // With count 2, values {3, 4} over a current (1, 2, 5) give (3, 4, 5).
    return {values[0], values[1], count > 2 ? values[2] : current.z};
}

void ApplyPosition(Object& target, const float* values, int count) {
    auto& t = static_cast<Transform&>(target);
    glm::vec3 p = Merge(t.localPosition(), values, count);
    if (p != t.localPosition()) t.SetLocalPosition(p);
}

void ApplyScale(Object& target, const float* values, int count) {
    auto& t = static_cast<Transform&>(target);
    glm::vec3 s = Merge(t.localScale(), values, count);
    if (s != t.localScale()) t.SetLocalScale(s);
}

void ApplyRotation(Object& target, const float* values, int /*count*/) {
    auto& t = static_cast<Transform&>(target);
    // The single value is an angle in degrees about z. It replaces the whole rotation, including a
    // tilt about x or y.
    glm::quat q = glm::angleAxis(glm::radians(values[0]), glm::vec3(0.0f, 0.0f, 1.0f));
    if (q != t.localRotation()) t.SetLocalRotation(q);
}

void ApplyActive(Object& target, const float* values, int /*count*/) {
    auto& o = static_cast<SceneObject&>(target);
    bool active = values[0] != 0.0f;
    if (active != o.activeSelf()) o.SetActive(active);
}

[[maybe_unused]] const bool builtIns = [] {
    AnimatedProperties::Register(
        {"position", AnimatedValueKind::Vector, "Transform", ResolveTransform, ApplyPosition});
    AnimatedProperties::Register(
        {"scale", AnimatedValueKind::Vector, "Transform", ResolveTransform, ApplyScale});
    AnimatedProperties::Register(
        {"rotation", AnimatedValueKind::Float, "Transform", ResolveTransform, ApplyRotation});
    AnimatedProperties::Register({"active", AnimatedValueKind::Bool, "SceneObject",
                                  [](SceneObject& o) -> Object* { return &o; }, ApplyActive});
    return true;
}();

} // namespace

void AnimatedProperties::Register(AnimatedProperty property) {
    for (auto& p : Table())
        if (p.name == property.name) {
            // Overwrites in place, so a pointer from an earlier Find sees the new definition.
            p = std::move(property);
            return;
        }
    Table().push_back(std::move(property));
}

const AnimatedProperty* AnimatedProperties::Find(std::string_view name) {
    for (const auto& p : Table())
        if (p.name == name) return &p;
    return nullptr;
}

std::string AnimatedProperties::Names() {
    std::string out;
    for (const auto& p : Table())
        out += (out.empty() ? "" : ", ") + p.name;
    return out;
}

} // namespace platform
