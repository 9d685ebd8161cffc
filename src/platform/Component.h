#pragma once

#include "platform/Object.h"
#include "platform/Sequence.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;
class Transform;
class Collider;

// Base of every behaviour attached to a scene object. The engine calls the hooks in the
// documented order of a frame; all of them run on the main thread.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy of a live stage.
    bool isActiveAndEnabled() const { return live_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Lifecycle, in the order the engine calls them.
    virtual void OnCreate() {} // once, when its object is first active
    virtual void OnEnable() {}
    virtual void OnStart() {} // once, before its first OnFrame
    virtual void OnFrame() {}
    virtual void OnFixedStep() {}
    virtual void OnLateFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool /*paused*/) {}
    // Contacts of 2D colliders and presses on them (delivered to every component of the object).
    virtual void OnContactBegin(Collider& /*other*/) {}
    virtual void OnContactStay(Collider& /*other*/) {}
    virtual void OnContactEnd(Collider& /*other*/) {}
    virtual void OnPress() {}
    virtual void OnRelease() {}

    // Timed sequences owned by this component. Starting runs the first step at once.
    SequenceHandle StartSequence(std::string name, Sequence sequence);
    SequenceHandle StartSequence(Sequence sequence) { return StartSequence({}, std::move(sequence)); }
    void StopSequence(SequenceHandle handle);
    void StopSequence(std::string_view name);
    void StopAllSequences();
    bool IsRunning(std::string_view name) const;

    // Calls a method registered for this component's type by name.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;
    int engineIndex_ = -1;
    int sequenceCount_ = 0;
    int invokeCount_ = 0;
};

} // namespace platform

#include "platform/SceneObject.h"

namespace platform {
template <class T> T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}
} // namespace platform
