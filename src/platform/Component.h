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

// Base of every behaviour attached to a scene object.
//
// Hook order. Entering (an object becoming active in a live stage, top-down: the object's
// components in the order added, then its children): OnCreate once in the component's life, then
// OnEnable. Each frame (Engine::StepFrame): OnFixedStep once per fixed step of 0.02 s that the
// frame holds, each followed by the physics step and its contact hooks (OnContactEnd, Begin,
// Stay); then presses (OnPress/OnRelease, routed by the EventSystem); OnStart once, before the
// component's first OnFrame; OnFrame; sequences and delayed calls; OnLateFrame. Leaving
// (deactivation or destruction, children first): OnDisable, which also stops the component's
// sequences and delayed calls; a destroyed component then gets OnDestroy, children first, if it
// was ever created. OnPause goes to every live component when the application goes to the
// background and back.
//
// Inside hooks: anything may be created, activated, reparented or reordered, and the walk under
// way still reaches every object; DestroyImmediate is deferred to the end of the frame (with an
// error naming Destroy), so a running hook never loses its object.
//
// Threading: main thread only, hooks and every member alike. Other threads hand work over
// with Engine::PostToMainThread.
//
// Cost: the engine walks a list per frame hook (OnFixedStep, OnFrame, OnLateFrame); a component
// whose type keeps the default of a hook leaves that list the first time the default runs, so it
// costs nothing per frame after that. Invoke looks the method up once, by name, when it is
// scheduled.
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
    // The defaults take the component off the engine's list for that hook.
    virtual void OnFrame();
    virtual void OnFixedStep();
    virtual void OnLateFrame();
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
    int hookIndex_[3] = {-1, -1, -1}; // place in the engine's list of each frame hook, -1 when off it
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
