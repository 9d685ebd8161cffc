/*
 * Ties an animation asset to playback state: parameter values, one current state per layer, and
 * behaviour objects for the states. Play and the parameter setters go through EnsureInstance,
 * which rebuilds all of it when the asset has changed. The const getters cannot build, so they
 * fall back to the asset's authored defaults. Entering a state only records it in the layer's
 * playback data and leaves its enter hooks pending. Enabling and disabling adds the controller to
 * the animation system and removes it.
 */
#include "platform/animation/AnimationController.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationSystem.h"

#include <fmt/format.h>

namespace platform {

namespace {
const char* TypeName(AnimationParameterType t) {
    switch (t) {
    case AnimationParameterType::Bool:
        return "a bool";
    case AnimationParameterType::Int:
        return "an int";
    case AnimationParameterType::Float:
        return "a float";
    case AnimationParameterType::Trigger:
        return "a trigger";
    }
    return "?";
}
} // namespace

AnimationController::~AnimationController() {
    if (AnimationSystem* system = Engine::Get().GetSystem<AnimationSystem>()) system->Remove(*this);
}

void AnimationController::OnCreate() {
    if (!EnsureInstance())
        Log::Warning(fmt::format("AnimationController on \"{}\" has no controller asset", name()));
}

void AnimationController::OnEnable() {
    if (AnimationSystem* system = Engine::Get().GetSystem<AnimationSystem>()) system->Add(*this);
}

void AnimationController::OnDisable() {
    if (AnimationSystem* system = Engine::Get().GetSystem<AnimationSystem>()) system->Remove(*this);
}

// The playback state follows the asset in `controller`; it is built lazily so that parameters and
// plays issued before OnCreate (or before the object is first active) land in it.
bool AnimationController::EnsureInstance() {
    // Compares addresses, so assigning another asset, or null, discards the old parameters and
    // states on the next call that gets here; null then yields false.
    if (controller.get() != built_) Build();
    return built_ != nullptr;
}

void AnimationController::Build() {
    // Owning the asset also keeps its address from being reused by a newly loaded one, which the
    // comparison in EnsureInstance would take for the asset already built.
    builtHold_ = controller;
    built_ = controller.get();
    parameters_.clear();
    layers_.clear();
    bindings_.clear();
    behaviours_.clear();
    if (!built_) return;
    for (const auto& p : built_->parameters)
        parameters_.push_back({p.defaultBool, p.defaultInt, p.defaultFloat});
    // Both lists are flat across the asset. With layers of 3 and 2 states, the second layer has
    // stateBase 3, so its state 1 uses behaviours_[4] of 5.
    bindings_.resize(static_cast<size_t>(built_->trackCount()));
    behaviours_.resize(static_cast<size_t>(built_->stateCount()));
    layers_.resize(built_->layers.size());
    for (size_t l = 0; l < built_->layers.size(); ++l) {
        const AnimationLayer& layer = built_->layers[l];
        for (size_t s = 0; s < layer.states.size(); ++s)
            for (const TypeInfo* type : layer.states[s].behaviours)
                behaviours_[static_cast<size_t>(layer.stateBase) + s].emplace_back(
                    dynamic_cast<StateBehaviour*>(type->create()));
        // Needs layers_ already sized. It only marks the entry as pending, so no enter hook runs
        // during the build; a layer without a default stays at state -1.
        if (layer.defaultState >= 0) EnterState(static_cast<int>(l), layer.defaultState, 0.0f);
    }
}

void AnimationController::Play(std::string_view state, int layer, float normalizedTime) {
    if (!EnsureInstance()) {
        Log::Warning(fmt::format(
            "AnimationController on \"{}\": cannot play \"{}\" without a controller asset", name(), state));
        return;
    }
    if (layer < 0) {
        // Stops at the first match because layer is then no longer negative; without a match it
        // stays -1, which FindState rejects too.
        for (int l = 0; l < layerCount() && layer < 0; ++l)
            if (built_->FindState(l, state) >= 0) layer = l;
    }
    int index = built_->FindState(layer, state);
    if (index < 0) {
        Log::Warning(layer < 0 ? fmt::format("AnimationController on \"{}\": no state \"{}\" in any layer",
                                             name(), state)
                               : fmt::format("AnimationController on \"{}\": no state \"{}\" in layer {}",
                                             name(), state, layer));
        return;
    }
    EnterState(layer, index, normalizedTime);
}

void AnimationController::EnterState(int layer, int state, float normalizedTime) {
    LayerPlayback& lp = layers_[static_cast<size_t>(layer)];
    float length = StateLength(layer, state);
    ++lp.generation;
    // The exit time has to be taken before state and time are overwritten below, since Normalized
    // reads both: 1.5 s into a 2 s clip records 0.75.
    if (!(lp.inEnter && lp.state == state)) {
        // A restart from inside the state's own enter hook keeps it entered, so the hook runs once.
        lp.exitedTime = lp.state >= 0 ? Normalized(layer) : 0.0f;
        lp.pendingEnter = true;
    }
    lp.state = state;
    // On a 2 s clip, 0.25 starts at 0.5 s and 2.5 at 5 s, as loops are counted. Negative input
    // starts at 0, and so does a state without a clip.
    lp.time = std::max(0.0f, normalizedTime) * length;
    lp.fresh = true;
}

bool AnimationController::HasState(int layer, std::string_view name) const {
    const AnimationControllerAsset* asset = controller.get();
    return asset && asset->FindState(layer, name) >= 0;
}

int AnimationController::layerCount() const {
    // Asks the asset rather than layers_, so the count is right before the playback state exists.
    return controller ? static_cast<int>(controller->layers.size()) : 0;
}

int AnimationController::GetLayerIndex(std::string_view name) const {
    for (int l = 0; l < layerCount(); ++l)
        if (controller->layers[static_cast<size_t>(l)].name == name) return l;
    return -1;
}

StateInfo AnimationController::GetCurrentState(int layer) const {
    // Also taken after controller was swapped but not yet rebuilt, as layers_ then describes the
    // old asset. An out-of-range layer comes here too and gets the empty result.
    if (!built_ || built_ != controller.get() || layer < 0 || layer >= static_cast<int>(layers_.size())) {
        // Not built yet: the layer will start in its default state.
        const AnimationControllerAsset* asset = controller.get();
        if (!asset || layer < 0 || layer >= layerCount()) return {};
        const AnimationLayer& l = asset->layers[static_cast<size_t>(layer)];
        if (l.defaultState < 0) return {};
        const AnimationState& s = l.states[static_cast<size_t>(l.defaultState)];
        const AnimationClip* clip = asset->ClipOf(s);
        return {s.name, clip ? clip->length : 0.0f, 0.0f, s.loop};
    }
    const LayerPlayback& lp = layers_[static_cast<size_t>(layer)];
    if (lp.state < 0) return {};
    return MakeInfo(layer, lp.state, Normalized(layer));
}

StateInfo AnimationController::MakeInfo(int layer, int state, float normalizedTime) const {
    const AnimationState& s = built_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    return {s.name, StateLength(layer, state), normalizedTime, s.loop};
}

// Reads built_, so the playback state must exist before this is called; a state without a clip has
// length 0.
float AnimationController::StateLength(int layer, int state) const {
    const AnimationState& s = built_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    const AnimationClip* clip = built_->ClipOf(s);
    return clip ? clip->length : 0.0f;
}

float AnimationController::Normalized(int layer) const {
    const LayerPlayback& lp = layers_[static_cast<size_t>(layer)];
    float length = lp.state >= 0 ? StateLength(layer, lp.state) : 0.0f;
    // Not wrapped: 5 s into a looping 2 s clip gives 2.5. With length 0 it returns 1, the end, and
    // avoids dividing by zero.
    return length > 0.0f ? lp.time / length : 1.0f;
}

// Parameters.

int AnimationController::FindParameter(std::string_view name, AnimationParameterType a,
                                       AnimationParameterType b) const {
    int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0) {
        Log::Warning(fmt::format("AnimationController on \"{}\": no parameter \"{}\"", this->name(), name));
        return -1;
    }
    AnimationParameterType type = controller->parameters[static_cast<size_t>(index)].type;
    // Two kinds are accepted so that GetBool can read triggers; the other callers pass the same
    // kind twice. The mismatch warning names only the first.
    if (type == a || type == b) return index;
    Log::Warning(fmt::format("AnimationController on \"{}\": parameter \"{}\" is {}, not {}", this->name(),
                             name, TypeName(type), TypeName(a)));
    return -1;
}

AnimationController::ParameterValue*
AnimationController::Parameter(std::string_view name, AnimationParameterType a, AnimationParameterType b) {
    // Builds first, so that parameters_ matches the asset FindParameter searches: Build adds one
    // value per authored parameter in the same order. The returned pointer lasts until the next
    // Build.
    EnsureInstance();
    int index = FindParameter(name, a, b);
    return index < 0 ? nullptr : &parameters_[static_cast<size_t>(index)];
}

AnimationController::ParameterValue AnimationController::ReadParameter(std::string_view name,
                                                                       AnimationParameterType a,
                                                                       AnimationParameterType b) const {
    // An index of 0 or more also proves that controller is set, which the lines below rely on when
    // they dereference it.
    int index = FindParameter(name, a, b);
    if (index < 0) return {};
    if (built_ == controller.get()) return parameters_[static_cast<size_t>(index)];
    // Read before the playback state exists: the authored default.
    const AnimationParameter& p = controller->parameters[static_cast<size_t>(index)];
    return {p.defaultBool, p.defaultInt, p.defaultFloat};
}

bool AnimationController::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) >= 0;
}

void AnimationController::SetTrigger(std::string_view name) {
    if (auto* p = Parameter(name, AnimationParameterType::Trigger, AnimationParameterType::Trigger))
        p->b = true;
}
void AnimationController::ResetTrigger(std::string_view name) {
    if (auto* p = Parameter(name, AnimationParameterType::Trigger, AnimationParameterType::Trigger))
        p->b = false;
}
// Unlike GetBool, this refuses a trigger, which is changed through SetTrigger and ResetTrigger.
void AnimationController::SetBool(std::string_view name, bool value) {
    if (auto* p = Parameter(name, AnimationParameterType::Bool, AnimationParameterType::Bool)) p->b = value;
}
bool AnimationController::GetBool(std::string_view name) const {
    return ReadParameter(name, AnimationParameterType::Bool, AnimationParameterType::Trigger).b;
}
void AnimationController::SetInteger(std::string_view name, int value) {
    if (auto* p = Parameter(name, AnimationParameterType::Int, AnimationParameterType::Int)) p->i = value;
}
int AnimationController::GetInteger(std::string_view name) const {
    return ReadParameter(name, AnimationParameterType::Int, AnimationParameterType::Int).i;
}
void AnimationController::SetFloat(std::string_view name, float value) {
    if (auto* p = Parameter(name, AnimationParameterType::Float, AnimationParameterType::Float)) p->f = value;
}
float AnimationController::GetFloat(std::string_view name) const {
    return ReadParameter(name, AnimationParameterType::Float, AnimationParameterType::Float).f;
}

// The name Play is bound to PlayState because a pointer to member carries no default arguments, so
// Play itself would need all three.
REGISTER_TYPE(AnimationController) {
    type.Base<Component>()
        .Field("controller", &AnimationController::controller)
        .Field("speed", &AnimationController::speed)
        .Method("Play", &AnimationController::PlayState)
        .Method("SetTrigger", &AnimationController::SetTrigger)
        .Method("ResetTrigger", &AnimationController::ResetTrigger);
}

} // namespace platform
