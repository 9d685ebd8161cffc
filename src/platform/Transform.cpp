/*
 * Local position, rotation and scale are the stored state here, and world-space values are worked
 * out from them on demand. A local setter marks the cached world matrix stale in this transform
 * and in its descendants, and the next read rebuilds it, the parent's first. World setters convert
 * their value into the parent's space and then go through the local setters. Hierarchy calls pass
 * to the owning scene object; without an owner a transform acts as a root with no children.
 */
#include "platform/Transform.h"

#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    InvalidateWorld();
    // Runs after the invalidation, so an override that reads the world matrix already gets the new
    // position.
    OnLocalChanged();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    localRotation_ = r;
    InvalidateWorld();
}

// The angles may differ from those that were set, though the rotation is the same: the middle
// angle comes from an arcsine and stays within 90 degrees. A turn of 120 about y reads back as 60,
// with half turns about x and z.
glm::vec3 Transform::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(glm::quat(glm::radians(degrees)));
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    InvalidateWorld();
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorld()[3]);
}

void Transform::SetPosition(const glm::vec3& world) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    Transform* p = parent();
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}

// Multiplies axis by axis and ignores rotation, so the skew under a rotated, unevenly scaled
// parent is not represented.
glm::vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

const glm::mat4& Transform::localToWorld() const {
    if (worldDirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        Transform* p = parent();
        world_ = p ? p->localToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

uint32_t Transform::worldVersion() const {
    // Reading clears the stale mark, which lets the next change count again. Two changes between
    // reads raise the version once.
    localToWorld();
    return worldVersion_;
}

void Transform::InvalidateWorld() {
    if (!worldDirty_) ++worldVersion_;
    worldDirty_ = true;
    if (!owner_) return;
    for (int i = 0, n = owner_->childCount(); i < n; ++i)
        owner_->GetChild(i)->transform().InvalidateWorld();
}

void Transform::CopyFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    InvalidateWorld();
}

Transform* Transform::parent() const {
    SceneObject* p = owner_ ? owner_->parent() : nullptr;
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const {
    return owner_ ? owner_->childCount() : 0;
}

Transform* Transform::GetChild(int index) const {
    SceneObject* c = owner_ ? owner_->GetChild(index) : nullptr;
    return c ? &c->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
    if (owner_) owner_->SetParent(parent ? parent->sceneObject() : nullptr, keepWorldPosition);
}

int Transform::GetSiblingIndex() const {
    return owner_ ? owner_->GetSiblingIndex() : 0;
}
void Transform::SetSiblingIndex(int index) {
    if (owner_) owner_->SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    if (owner_) owner_->SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* found = owner_ ? owner_->FindChild(path) : nullptr;
    return found ? &found->transform() : nullptr;
}

REGISTER_TYPE(Transform) {}

} // namespace platform
