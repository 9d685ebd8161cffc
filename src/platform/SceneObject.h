#pragma once

#include "platform/Object.h"
#include "platform/Transform.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class Stage;
struct TypeInfo;

// A node of the scene graph. It owns its transform, its components and its children.
// Root objects are owned by their stage.
class SceneObject : public Object {
public:
    // A new active object; with no parent it becomes a root of the current stage.
    // Its components are created (OnCreate, OnEnable) as they are added while it is active.
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    // Swaps in another kind of transform (a UiRect), keeping the local values.
    void ReplaceTransform(std::unique_ptr<Transform> transform);

    // Components.
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(std::make_unique<T>())); }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    Component* GetComponent(const TypeInfo& type) const;

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* GetChild(int index) const;
    // Reparenting and reordering are allowed anywhere, hooks included: a walk of the hierarchy
    // that a hook disturbs still reaches every object (see RefreshActive).
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // A descendant by relative path ("AnimationHolder/Body"), inactive ones included.
    SceneObject* FindChild(std::string_view path) const;
    // "Canvas/PopUps/PopUpDialog" from its root.
    std::string Path() const;
    SceneObject* Root();
    Stage* stage() const;
    bool IsDestroyRequested() const { return destroyRequested_; }

    // Lookups over every loaded stage (the current one and the persistent objects).
    static SceneObject* Find(std::string_view name, bool includeInactive = false);
    static SceneObject* FindPath(std::string_view path, bool includeInactive = false);
    static SceneObject* FindWithTag(std::string_view tag);

    // Clones a subtree: references inside it follow the copies. With no parent the copy is a
    // root of the current stage. OnCreate/OnEnable of the copy run before this returns.
    static SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    static SceneObject* Instantiate(const SceneObject& original, const glm::vec3& position,
                                    const glm::quat& rotation, SceneObject* parent = nullptr);

    // A copy that belongs nowhere yet (the data loader attaches it).
    static std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original);

    // Deferred to the end of the frame; the whole subtree is disabled, then destroyed children first.
    static void Destroy(SceneObject* object);
    static void Destroy(Component* component);
    // At once, for tools and tests; inside a hook (while the hierarchy is walked) it would free
    // what the walk still holds, so it logs an error and falls back to Destroy.
    static void DestroyImmediate(SceneObject* object);
    static void DestroyImmediate(Component* component);
    // Moves the object's root into the persistent set, which survives stage loads.
    static void MakePersistent(SceneObject* object);

    // Engine-internal: builds an unattached object (data loader, clones).
    explicit SceneObject(std::string name);
    static std::unique_ptr<SceneObject> Detach(SceneObject* object);
    void AttachChild(std::unique_ptr<SceneObject> child, int index = -1);
    void SetActiveSilently(bool active) { activeSelf_ = active; }
    // Brings activeInHierarchy up to date for this subtree, running the hooks.
    void RefreshActive();
    void SetRootStage(Stage* stage) { stage_ = stage; }

private:
    friend class Stage;
    friend class Engine;
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    void RefreshChildren(bool entering);

    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    SceneObject* parent_ = nullptr;
    Stage* stage_ = nullptr;       // set on roots
    uint64_t childrenVersion_ = 0; // changes whenever children_ does, for walks that hooks may disturb
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
};

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T> void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (const auto& child : children_)
        child->CollectInChildren(out, includeInactive);
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T> T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

} // namespace platform
