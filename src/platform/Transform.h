#pragma once

#include "platform/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <typeinfo>

namespace platform {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent, with the world
// matrix cached and invalidated down the tree on change. The hierarchy itself (parent,
// ordered children) is the owning SceneObject's; the calls here forward to it.
class Transform : public Object {
public:
    explicit Transform(SceneObject* owner = nullptr) : owner_(owner) {}

    SceneObject* sceneObject() const { return owner_; }
    // True for a plain transform, false for a subclass (a UiRect).
    bool IsPlain() const { return typeid(*this) == typeid(Transform); }
    void SetOwner(SceneObject* owner) { owner_ = owner; }

    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& r);
    glm::vec3 localEulerAngles() const; // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

    // Hierarchy, forwarded to the scene object.
    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    void SetParent(Transform* parent, bool keepWorldPosition = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by relative path "AnimationHolder/Body"; inactive ones included.
    Transform* Find(std::string_view path) const;

    // Changes whenever the world matrix of this transform changes.
    uint32_t worldVersion() const;
    // Called by the hierarchy when the parent chain changed.
    void InvalidateWorld();
    // Copies the local values of another transform (used by clones); rect transforms add theirs.
    virtual void CopyFrom(const Transform& other);

protected:
    virtual void OnLocalChanged() {}

private:
    SceneObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    mutable uint32_t worldVersion_ = 0;
};

} // namespace platform
