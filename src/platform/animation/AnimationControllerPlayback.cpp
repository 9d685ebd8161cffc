// Advancing an AnimationController: entering states, sampling tracks, firing events, taking
// transitions. Every call out (hooks, events, property writes) may change the controller, so after
// each one the loops check that it is still live, still on the same asset and still in the same state.
#include "platform/animation/AnimationController.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Reflection.h"
#include "platform/animation/AnimatedProperty.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace platform {

namespace {

// Entries and transitions one layer may take in one frame; more means a cycle in the file.
constexpr int kMaxHops = 8;
// Loops of one clip a single step may fire events for (a huge step on a tiny clip).
constexpr int kMaxLoopsPerStep = 64;

void SampleTrack(const AnimationTrack& track, float t, float* out) {
    const auto& keys = track.keys;
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const AnimationKey& k) { return v < k.time; });
    if (next == keys.begin() || next == keys.end() || track.property->kind == AnimatedValueKind::Bool) {
        const AnimationKey& k = next == keys.begin() ? keys.front() : *(next - 1);
        std::copy(k.values, k.values + 3, out);
        return;
    }
    const AnimationKey& a = *(next - 1);
    const AnimationKey& b = *next;
    float span = b.time - a.time;
    float u = span > 0.0f ? (t - a.time) / span : 1.0f;
    for (int i = 0; i < 3; ++i)
        out[i] = a.values[i] + (b.values[i] - a.values[i]) * u;
}

// Converts an enumeration member named by a string argument to the value the method takes.
const Value* ArgumentFor(const MethodInfo& method, const Value& arg, Value& scratch) {
    if (method.argKind != ArgKind::Enum || arg.kind != Value::Kind::String) return &arg;
    const TypeInfo* type = TypeRegistry::Instance().Find(method.argType);
    const EnumMember* member = type ? type->FindEnum(arg.s) : nullptr;
    if (!member) return nullptr;
    scratch = Value::Int(member->value);
    return &scratch;
}

// A looping state's time counts loops (normalized times past 1); drop whole loops long before a
// float loses the precision a frame step needs, keeping at least one so the count stays past 1.
void KeepPrecision(float& time, const AnimationState& state, const AnimationClip* clip) {
    constexpr float kMaxLoops = 4096.0f;
    if (!state.loop || !clip || clip->length <= 0.0f || time < kMaxLoops * clip->length) return;
    time = std::fmod(time, clip->length) + clip->length;
}

} // namespace

bool AnimationController::Alive(const AnimationControllerAsset* asset) const {
    return isActiveAndEnabled() && built_ == asset && controller.get() == asset;
}

void AnimationController::Advance(float dt) {
    if (!isActiveAndEnabled() || !EnsureInstance()) return;
    Engine::BusyScope busy; // an event's DestroyImmediate waits until we are done
    // Held for the whole step: a callback that swaps `controller` must not free the clips we walk.
    std::shared_ptr<AnimationControllerAsset> keep = builtHold_;
    const AnimationControllerAsset* asset = built_;
    float step = dt * std::max(0.0f, speed);
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
        AdvanceLayer(l, step);
        if (!Alive(asset)) return;
    }
}

void AnimationController::AdvanceLayer(int layer, float step) {
    const AnimationControllerAsset* asset = built_;
    for (int hop = 0; hop < kMaxHops; ++hop) {
        if (!RunPendingEnter(layer)) return;
        LayerPlayback& lp = layers_[static_cast<size_t>(layer)];
        if (lp.state < 0) return;
        const AnimationState& state =
            asset->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(lp.state)];
        KeepPrecision(lp.time, state, asset->ClipOf(state));
        float from = lp.time;
        bool inclusive = lp.fresh;
        if (!lp.fresh) lp.time += step * std::max(0.0f, state.speed);
        lp.fresh = false;
        unsigned generation = lp.generation;
        Sample(layer);
        if (!Alive(asset)) return;
        EventResult events = FireEvents(layer, from, layers_[static_cast<size_t>(layer)].time, inclusive);
        if (events == EventResult::Stopped) return;
        if (events == EventResult::Switched) continue;
        int current = layers_[static_cast<size_t>(layer)].state;
        if (!CallHooks(Hook::Update, layer, current, 0.0f)) return;
        if (layers_[static_cast<size_t>(layer)].generation != generation) continue;
        int transition = FindTransition(layer);
        if (transition < 0) return;
        const AnimationTransition& t =
            asset->layers[static_cast<size_t>(layer)].transitions[static_cast<size_t>(transition)];
        for (const AnimationCondition& c : t.conditions)
            if (asset->parameters[static_cast<size_t>(c.parameter)].type == AnimationParameterType::Trigger &&
                c.mode == AnimationConditionMode::If)
                parameters_[static_cast<size_t>(c.parameter)].b =
                    false; // consumed: fires its transition once
        EnterState(layer, t.to, 0.0f);
    }
    if (!warnedHops_) {
        warnedHops_ = true;
        Log::Warning(
            fmt::format("AnimationController on \"{}\": more than {} state changes in one frame on layer {} "
                        "(a cycle of transitions?)",
                        name(), kMaxHops, layer));
    }
}

// Runs the exit hooks of the state left and the enter hooks of the state entered; hooks that play
// yet another state are followed, up to kMaxHops. False when the controller stopped or changed.
bool AnimationController::RunPendingEnter(int layer) {
    const AnimationControllerAsset* asset = built_;
    for (int hop = 0; hop < kMaxHops && layers_[static_cast<size_t>(layer)].pendingEnter; ++hop) {
        LayerPlayback& lp = layers_[static_cast<size_t>(layer)];
        lp.pendingEnter = false;
        const AnimationState& state =
            asset->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(lp.state)];
        if (const AnimationClip* clip = asset->ClipOf(state))
            for (size_t i = 0; i < clip->tracks.size(); ++i)
                bindings_[static_cast<size_t>(clip->trackBase) + i].failed = false;
        if (lp.entered >= 0) {
            int left = lp.entered;
            lp.entered = -1;
            if (!CallHooks(Hook::Exit, layer, left, lp.exitedTime)) return false;
        }
        LayerPlayback& now = layers_[static_cast<size_t>(layer)];
        if (now.pendingEnter) continue; // an exit hook played another state
        now.entered = now.state;
        now.inEnter = true;
        bool alive = CallHooks(Hook::Enter, layer, now.state, 0.0f);
        if (built_ == asset) layers_[static_cast<size_t>(layer)].inEnter = false;
        if (!alive) return false;
    }
    return !layers_[static_cast<size_t>(layer)].pendingEnter;
}

// Enter and update hooks see the layer's time as it is at each call (an earlier hook may have
// restarted the state); exit hooks see the time the state was left at.
bool AnimationController::CallHooks(Hook hook, int layer, int state, float exitedTime) {
    const AnimationControllerAsset* asset = built_;
    size_t index = static_cast<size_t>(asset->layers[static_cast<size_t>(layer)].stateBase + state);
    for (size_t i = 0; i < behaviours_[index].size(); ++i) {
        StateInfo info = MakeInfo(layer, state, hook == Hook::Exit ? exitedTime : Normalized(layer));
        StateBehaviour& b = *behaviours_[index][i];
        if (hook == Hook::Enter)
            b.OnStateEnter(*this, info, layer);
        else if (hook == Hook::Update)
            b.OnStateUpdate(*this, info, layer);
        else
            b.OnStateExit(*this, info, layer);
        if (!Alive(asset)) return false;
    }
    return true;
}

void AnimationController::Sample(int layer) {
    const LayerPlayback& lp = layers_[static_cast<size_t>(layer)];
    const AnimationState& state =
        built_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(lp.state)];
    const AnimationClip* clip = built_->ClipOf(state);
    if (!clip || clip->tracks.empty()) return;
    float t = lp.time;
    if (state.loop && clip->length > 0.0f)
        t -= std::floor(t / clip->length) * clip->length;
    else
        t = std::min(t, clip->length);
    float values[3];
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        const AnimationTrack& track = clip->tracks[i];
        Object* target = BindTarget(*clip, static_cast<int>(i));
        if (!target) continue;
        SampleTrack(track, t, values);
        track.property->apply(*target, values, track.valueCount);
    }
}

// The object a track writes, resolved on first use and again whenever its reference went empty.
Object* AnimationController::BindTarget(const AnimationClip& clip, int track) {
    TrackBinding& b = bindings_[static_cast<size_t>(clip.trackBase + track)];
    if (Object* o = b.target.Get()) return o;
    if (b.failed) return nullptr;
    const AnimationTrack& t = clip.tracks[static_cast<size_t>(track)];
    SceneObject* object = t.path.empty() ? &sceneObject() : sceneObject().FindChild(t.path);
    Object* target = object ? t.property->resolve(*object) : nullptr;
    b.target = target;
    if (target) return target;
    b.failed = true;
    if (!b.warned) {
        b.warned = true;
        Log::Warning(
            object ? fmt::format(
                         "AnimationController on \"{}\": clip \"{}\" animates {} of \"{}\", which has no {}",
                         name(), clip.name, t.property->name, t.path, t.property->targetName)
                   : fmt::format(
                         "AnimationController on \"{}\": clip \"{}\" animates \"{}\", which does not exist",
                         name(), clip.name, t.path));
    }
    return nullptr;
}

AnimationController::EventResult AnimationController::FireEvents(int layer, float from, float to,
                                                                 bool inclusive) {
    const AnimationControllerAsset* asset = built_;
    const LayerPlayback& lp = layers_[static_cast<size_t>(layer)];
    const AnimationState& state =
        asset->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(lp.state)];
    const AnimationClip* clip = asset->ClipOf(state);
    if (!clip || clip->events.empty()) return EventResult::Done;
    unsigned generation = lp.generation;
    float length = clip->length;
    bool loops = state.loop && length > 0.0f;
    int first = loops ? static_cast<int>(std::floor(from / length)) : 0;
    int last = loops ? static_cast<int>(std::floor(to / length)) : 0;
    first = std::max(first, last - kMaxLoopsPerStep);
    for (int k = first; k <= last; ++k) {
        float base = static_cast<float>(k) * length;
        for (const AnimationEvent& e : clip->events) {
            float at = base + e.time;
            if (at > to || at < from || (at == from && !inclusive)) continue;
            FireEvent(e, *clip);
            if (!Alive(asset)) return EventResult::Stopped;
            if (layers_[static_cast<size_t>(layer)].generation != generation) return EventResult::Switched;
        }
    }
    return EventResult::Done;
}

// Calls the event's method on every component of the object that has it.
void AnimationController::FireEvent(const AnimationEvent& event, const AnimationClip& clip) {
    SceneObject& object = sceneObject();
    const TypeRegistry& registry = TypeRegistry::Instance();
    bool received = false;
    Value scratch;
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        const TypeInfo* type = c ? registry.OfObject(*c) : nullptr;
        const MethodInfo* method = type ? type->FindMethod(event.method) : nullptr;
        if (!method) continue;
        received = true;
        const Value* arg = ArgumentFor(*method, event.arg, scratch);
        if (!arg) {
            Log::Error(
                fmt::format("Animation event \"{}\" of clip \"{}\": \"{}\" is not a value of the enumeration "
                            "that {}.{} takes",
                            event.method, clip.name, event.arg.s, type->name, event.method));
            continue;
        }
        registry.Call(*c, event.method, *arg);
    }
    if (!received)
        Log::Warning(fmt::format("Animation event \"{}\" of clip \"{}\" has no receiver on \"{}\"",
                                 event.method, clip.name, name()));
}

int AnimationController::FindTransition(int layer) const {
    const AnimationLayer& l = built_->layers[static_cast<size_t>(layer)];
    int current = layers_[static_cast<size_t>(layer)].state;
    float normalized = Normalized(layer);
    // Transitions from any state are checked before the current state's own ones.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < l.transitions.size(); ++i) {
            const AnimationTransition& t = l.transitions[i];
            if (pass == 0 ? t.from != -1 : t.from != current) continue;
            if (pass == 0 && t.to == current && !t.canTransitionToSelf) continue;
            if (t.hasExitTime && normalized < t.exitTime) continue;
            if (ConditionsHold(t)) return static_cast<int>(i);
        }
    return -1;
}

bool AnimationController::ConditionsHold(const AnimationTransition& t) const {
    for (const AnimationCondition& c : t.conditions) {
        const ParameterValue& v = parameters_[static_cast<size_t>(c.parameter)];
        bool isInt = built_->parameters[static_cast<size_t>(c.parameter)].type == AnimationParameterType::Int;
        float value = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
        case AnimationConditionMode::If:
            ok = v.b;
            break;
        case AnimationConditionMode::IfNot:
            ok = !v.b;
            break;
        case AnimationConditionMode::Equals:
            ok = value == c.threshold;
            break;
        case AnimationConditionMode::NotEquals:
            ok = value != c.threshold;
            break;
        case AnimationConditionMode::Greater:
            ok = value > c.threshold;
            break;
        case AnimationConditionMode::Less:
            ok = value < c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

} // namespace platform
