#pragma once

#include "platform/DataAsset.h"
#include "platform/Resources.h"
#include "platform/Serialization.h"
#include "platform/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AnimatedProperty;
struct TypeInfo;

enum class AnimationParameterType { Bool, Int, Float, Trigger };

struct AnimationParameter {
    std::string name;
    AnimationParameterType type = AnimationParameterType::Bool;
    bool defaultBool = false;
    int defaultInt = 0;
    float defaultFloat = 0.0f;
};

enum class AnimationConditionMode { If, IfNot, Equals, NotEquals, Greater, Less };

struct AnimationCondition {
    int parameter = -1; // index into parameters
    AnimationConditionMode mode = AnimationConditionMode::If;
    float threshold = 0.0f;
};

struct AnimationTransition {
    int from = -1; // state index within the layer; -1 = any state
    int to = -1;
    std::vector<AnimationCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;            // normalized
    bool canTransitionToSelf = false; // any-state transitions only
};

struct AnimationKey {
    float time = 0.0f;
    float values[3] = {0.0f, 0.0f, 0.0f};
};

struct AnimationTrack {
    std::string path; // from the controller's object; "" = the object itself
    const AnimatedProperty* property = nullptr;
    int valueCount = 1;
    std::vector<AnimationKey> keys; // sorted by time
};

struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    Value arg; // None, Bool, Int, Float or String (a String may name an enumeration member)
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // sorted by time
    int trackBase = 0;                  // index of its first track among all clips' tracks
};

struct AnimationState {
    std::string name;
    int clip = -1; // -1: an empty state (length 0)
    float speed = 1.0f;
    bool loop = false;
    std::vector<const TypeInfo*> behaviours; // registered StateBehaviour types
};

struct AnimationLayer {
    std::string name;
    int defaultState = -1; // -1: the layer idles until a state is played
    std::vector<AnimationState> states;
    std::vector<AnimationTransition> transitions;
    int stateBase = 0; // index of its first state among all layers' states
};

// An animation controller file (assets/animations/<name>.json): parameters, layers of states with
// transitions, and the clips the states play. Shared, read-only; each AnimationController keeps
// its own playback state.
class AnimationControllerAsset : public DataAsset {
public:
    std::vector<AnimationParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimationLayer> layers;

    bool ReadCustom(const nlohmann::json& json, LoadContext& ctx) override;

    int FindParameter(std::string_view name) const;
    int FindClip(std::string_view name) const;
    // Index of the state within `layer`, or -1.
    int FindState(int layer, std::string_view name) const;
    int stateCount() const;
    int trackCount() const;
    const AnimationClip* ClipOf(const AnimationState& state) const {
        return state.clip >= 0 ? &clips[static_cast<size_t>(state.clip)] : nullptr;
    }
};

template <> struct AssetFolder<AnimationControllerAsset> {
    static constexpr const char* value = "animations";
};

// {"asset": "Name"} names assets/animations/Name.json (the generic reader would look in resources/).
template <> struct FieldCodec<std::shared_ptr<AnimationControllerAsset>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<AnimationControllerAsset>& out,
                     LoadContext& ctx);
    static void Remap(std::shared_ptr<AnimationControllerAsset>&, const RefRemap&) {}
    static void Copy(std::shared_ptr<AnimationControllerAsset>& d,
                     const std::shared_ptr<AnimationControllerAsset>& s) {
        d = s;
    }
};

} // namespace platform
