#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/TypeBuilder.h"

namespace platform {

Component::~Component() {
    Engine& engine = Engine::Get();
    // Pending work is stopped before the component is unregistered, so the engine keeps none for a
    // destroyed owner. The empty name stands for all of it.
    if (sequenceCount_ > 0) engine.StopSequences(this, {});
    if (invokeCount_ > 0) engine.CancelInvoke(this, {});
    engine.Unregister(this);
}

void Component::OnFrame() {
    Engine::Get().DropHook(this, Engine::FrameHook::Frame);
}
void Component::OnFixedStep() {
    Engine::Get().DropHook(this, Engine::FrameHook::FixedStep);
}
void Component::OnLateFrame() {
    Engine::Get().DropHook(this, Engine::FrameHook::LateFrame);
}

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation or on an inactive object only the flag changes, and no hook runs from here.
    if (!owner_ || !created_ || !owner_->activeInHierarchy()) return;
    Engine::BusyScope busy;
    if (enabled && !live_) {
        // Set before the hook, so OnEnable already sees the component as active; if it disables
        // itself there, OnDisable runs inside that call.
        live_ = true;
        Engine::Get().BecameLive(this);
        OnEnable();
    } else if (!enabled && live_) {
        live_ = false;
        // Delayed calls are dropped before OnDisable runs, so this does not cancel any that the
        // hook itself schedules.
        CancelInvoke();
        OnDisable();
    }
}

SequenceHandle Component::StartSequence(std::string name, Sequence sequence) {
    return Engine::Get().StartSequence(this, std::move(name), std::move(sequence));
}
void Component::StopSequence(SequenceHandle handle) {
    Engine::Get().StopSequence(this, handle);
}
void Component::StopSequence(std::string_view name) {
    // An empty name is ignored here because the engine takes it to mean every sequence;
    // StopAllSequences is the way to ask for that.
    if (!name.empty() && sequenceCount_ > 0) Engine::Get().StopSequences(this, name);
}
void Component::StopAllSequences() {
    if (sequenceCount_ > 0) Engine::Get().StopSequences(this, {});
}
bool Component::IsRunning(std::string_view name) const {
    return sequenceCount_ > 0 && Engine::Get().IsRunning(this, name);
}

void Component::Invoke(std::string_view method, float delay) {
    // A single call: the rate of 0 goes with the repeat flag being false.
    Engine::Get().Invoke(this, method, delay, 0.0f, false);
}
void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    Engine::Get().Invoke(this, method, delay, rate, true);
}
void Component::CancelInvoke(std::string_view method) {
    // As with sequences, an empty name must not reach the engine, where it would cancel every
    // delayed call.
    if (!method.empty() && invokeCount_ > 0) Engine::Get().CancelInvoke(this, method);
}
void Component::CancelInvoke() {
    if (invokeCount_ > 0) Engine::Get().CancelInvoke(this, {});
}
bool Component::IsInvoking(std::string_view method) const {
    return invokeCount_ > 0 && Engine::Get().IsInvoking(this, method);
}
bool Component::IsInvoking() const {
    return invokeCount_ > 0;
}

// "enabled" is read by the data loader itself, through SetEnabled.
REGISTER_TYPE(Component) {}

} // namespace platform
