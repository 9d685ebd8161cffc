#pragma once

#include "platform/Component.h"
#include "platform/animation/AnimationControllerAsset.h"
#include "platform/animation/StateBehaviour.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class AnimationSystem;

// Plays an AnimationControllerAsset on its scene object: one current state per layer, driven by
// Play, by parameters through transitions, and by exit times. Advanced by the AnimationSystem in
// frame phase 7 while it is active and enabled; a disabled controller keeps its pose, its states and
// its parameters and fires nothing. Later layers write over earlier ones where they animate the same
// property of the same object.
//
// Timing: a state entered by Play (or a transition) shows its pose at the time it was entered in the
// next Animate (events exactly at that time fire then); from the frame after, time advances by
// dt * speed * the state's speed. Events at time t fire once each time playback crosses t, including
// t == length at the end of a non-looping clip, and once per loop of a looping one.
class AnimationController : public Component {
public:
    ~AnimationController() override;

    // Authored fields.
    std::shared_ptr<AnimationControllerAsset> controller; // {"asset": "Name"}: assets/animations/Name.json
    float speed = 1.0f;                                   // multiplies every state's speed; 0 holds still

    // Enters `state` on `layer` at `normalizedTime` (0 = start, 1 = end; looping states wrap larger
    // values). Layer -1 picks the first layer that has a state of that name. Restarts the state if it
    // is already current. Logs a warning and does nothing for an unknown state.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    // Play with its defaults: the one-argument form authored data and delayed calls use.
    void PlayState(std::string_view state) { Play(state); }

    bool HasState(int layer, std::string_view name) const;
    // The layer's state now; an empty name when the layer has none (or there is no asset).
    StateInfo GetCurrentState(int layer = 0) const;
    int layerCount() const;
    // Index of the layer of that name, or -1.
    int GetLayerIndex(std::string_view name) const;

    // Parameters, by name. Unknown names and wrong kinds log a warning; getters then return 0/false.
    // They may be set before the component's OnCreate: nothing set is lost.
    void SetTrigger(std::string_view name); // stays set until a transition consumes it
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const; // triggers read as bools too
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Advances playback by `dt` seconds of game time (the AnimationSystem calls it; no allocation
    // once every state in use has been entered once).
    void Advance(float dt);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct ParameterValue {
        bool b = false;
        int i = 0;
        float f = 0.0f;
    };
    struct LayerPlayback {
        int state = -1;            // current state index within the layer
        int entered = -1;          // state whose enter hooks ran and whose exit hooks have not
        float time = 0.0f;         // seconds into the current state's clip, counting loops
        float exitedTime = 0.0f;   // normalized time of the state left last, for its exit hooks
        bool pendingEnter = false; // entered but its enter hooks have not run yet
        bool fresh = false;        // the entry pose is not shown yet: no time advance, events inclusive
        bool inEnter = false;
        unsigned generation = 0; // bumped by every entry, so callbacks that switch state are noticed
    };
    struct TrackBinding {
        Ref<Object> target;
        bool failed = false; // the path did not resolve since the state was entered
        bool warned = false;
    };
    enum class Hook { Enter, Update, Exit };

    bool EnsureInstance();
    void Build();
    void EnterState(int layer, int state, float normalizedTime);
    bool Alive(const AnimationControllerAsset* asset) const;
    bool RunPendingEnter(int layer);
    void AdvanceLayer(int layer, float step);
    void Sample(int layer);
    Object* BindTarget(const AnimationClip& clip, int track);
    enum class EventResult { Done, Switched, Stopped };
    EventResult FireEvents(int layer, float from, float to, bool inclusive);
    void FireEvent(const AnimationEvent& event, const AnimationClip& clip);
    bool CallHooks(Hook hook, int layer, int state, float exitedTime);
    int FindTransition(int layer) const;
    bool ConditionsHold(const AnimationTransition& t) const;
    float StateLength(int layer, int state) const;
    float Normalized(int layer) const;
    StateInfo MakeInfo(int layer, int state, float normalizedTime) const;
    // Index of the parameter if it exists and is of kind a or b; logs a warning otherwise.
    int FindParameter(std::string_view name, AnimationParameterType a, AnimationParameterType b) const;
    ParameterValue* Parameter(std::string_view name, AnimationParameterType a, AnimationParameterType b);
    ParameterValue ReadParameter(std::string_view name, AnimationParameterType a,
                                 AnimationParameterType b) const;

    const AnimationControllerAsset* built_ = nullptr;
    std::shared_ptr<AnimationControllerAsset> builtHold_; // keeps StateInfo names valid
    std::vector<ParameterValue> parameters_;
    std::vector<LayerPlayback> layers_;
    std::vector<TrackBinding> bindings_;
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_; // per state of every layer
    int systemSlot_ = -1;
    bool warnedHops_ = false;
};

} // namespace platform
