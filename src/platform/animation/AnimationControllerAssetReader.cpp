// Reads the animation file format (see AnimationControllerAsset.h). Every failure names the file and
// the JSON pointer of the offending value.
#include "platform/animation/AnimationControllerAsset.h"

#include "platform/Reflection.h"
#include "platform/animation/AnimatedProperty.h"
#include "platform/animation/StateBehaviour.h"

#include <algorithm>
#include <fmt/format.h>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace platform {

using nlohmann::json;

namespace {

// Turns the JSON of an animation controller into its in-memory form, checking it strictly on the
// way. ReadCustom drives the reading in dependency order: parameters, then clips, then layers, and
// within a layer states before transitions. Names used as references thus resolve at once to
// indexes into vectors already filled. The small typed readers at the top share one LoadContext,
// whose nested scopes spell out the path of the value being read, and a failed check ends in its
// Fail, which the code relies on not to return. A last pass numbers tracks and states across the
// whole asset for playback.
constexpr const char* kAnyState = "any state";

// Rejects misspelt keys instead of ignoring them. j must be an object, since it.key() throws on
// array elements; ForEach and ReadCustom establish that before the readers get here.
void CheckKeys(const json& j, std::initializer_list<const char*> allowed, LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }) !=
            allowed.end())
            continue;
        std::string list;
        for (const char* a : allowed)
            list += (list.empty() ? "" : ", ") + std::string(a);
        // The unknown key itself joins the path, so the error points at it and not at the object
        // around it.
        LoadContext::Scope scope(ctx, it.key());
        ctx.Fail(fmt::format("unknown key \"{}\" (expected one of: {})", it.key(), list));
    }
}

// Returns a pointer into obj, valid only while obj lives unchanged. A key whose value is JSON null
// counts as present, so it goes on to the type checks and does not select the default.
const json* Optional(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Reports against the scope that is open at the call, because an absent value has no place of its
// own. The dereference after the check depends on Fail not returning.
const json& Required(const json& obj, const char* key, LoadContext& ctx) {
    const json* v = Optional(obj, key);
    if (!v) ctx.Fail(fmt::format("missing \"{}\"", key));
    return *v;
}

// A null fallback makes the member mandatory; a given one, even an empty string, makes it
// optional.
std::string ReadString(const json& obj, const char* key, LoadContext& ctx,
                       const std::string* fallback = nullptr) {
    const json* v = Optional(obj, key);
    if (!v && fallback) return *fallback;
    // Looks the key up through Required before the key's scope opens, so a missing member is
    // reported on the object that lacks it and a wrong type on the member.
    const json& s = v ? *v : Required(obj, key, ctx);
    LoadContext::Scope scope(ctx, key);
    ExpectType(s, s.is_string(), "a string", ctx);
    return s.get<std::string>();
}

// When required is true the fallback can't reach the caller: an absent key fails inside Required,
// and the comma expression merely gives the conditional a float result.
float ReadNumber(const json& obj, const char* key, LoadContext& ctx, float fallback, bool required = false) {
    const json* v = Optional(obj, key);
    if (!v) return required ? (Required(obj, key, ctx), fallback) : fallback;
    LoadContext::Scope scope(ctx, key);
    float out = fallback;
    FieldCodec<float>::Read(*v, out, ctx);
    return out;
}

bool ReadBool(const json& obj, const char* key, LoadContext& ctx, bool fallback) {
    const json* v = Optional(obj, key);
    if (!v) return fallback;
    LoadContext::Scope scope(ctx, key);
    ExpectType(*v, v->is_boolean(), "a boolean", ctx);
    return v->get<bool>();
}

// Calls read(element, index) for each element of an optional array member, inside its scope.
template <class F> void ForEach(const json& obj, const char* key, LoadContext& ctx, F&& read) {
    // An absent array means no calls to read and no error. A caller that needs the member has to
    // ask Required first, as ReadTrack does for its keys.
    const json* arr = Optional(obj, key);
    if (!arr) return;
    LoadContext::Scope scope(ctx, key);
    ExpectType(*arr, arr->is_array(), "an array", ctx);
    for (size_t i = 0; i < arr->size(); ++i) {
        // The index becomes part of the path, so a bad second element of "states" is reported
        // under states/1.
        LoadContext::Scope item(ctx, i);
        ExpectType((*arr)[i], (*arr)[i].is_object(), "an object", ctx);
        read((*arr)[i]);
    }
}

template <class T>
void CheckUnique(const std::vector<T>& items, const std::string& name, const char* what, LoadContext& ctx) {
    // Has to run before the new item is appended, or the item would clash with itself. The scan is
    // linear and compares names exactly, including case.
    for (const T& item : items)
        if (item.name == name) ctx.Fail(fmt::format("a second {} named \"{}\"", what, name));
}

AnimationParameter ReadParameter(const json& j, const std::vector<AnimationParameter>& known,
                                 LoadContext& ctx) {
    CheckKeys(j, {"name", "type", "default"}, ctx);
    AnimationParameter p;
    p.name = ReadString(j, "name", ctx);
    CheckUnique(known, p.name, "parameter", ctx);
    std::string type = ReadString(j, "type", ctx);
    const json* d = Optional(j, "default");
    // Does nothing when there is no default, which is why callers may pass ok as false for a null
    // d.
    auto expectDefault = [&](bool ok, const char* expected) {
        LoadContext::Scope scope(ctx, "default");
        if (d) ExpectType(*d, ok, expected, ctx);
    };
    if (type == "bool" || type == "trigger") {
        // A trigger is stored like a bool and shares defaultBool; only its type tells playback to
        // reset it once a transition has consumed it.
        p.type = type == "bool" ? AnimationParameterType::Bool : AnimationParameterType::Trigger;
        expectDefault(d && d->is_boolean(), "a boolean");
        p.defaultBool = d && d->get<bool>();
    } else if (type == "int") {
        p.type = AnimationParameterType::Int;
        // The JSON library parses 3.0 as a floating-point number, so an int parameter takes 3 but
        // not 3.0. A float parameter takes both.
        expectDefault(d && d->is_number_integer(), "an integer");
        if (d) {
            LoadContext::Scope scope(ctx, "default");
            FieldCodec<int>::Read(*d, p.defaultInt, ctx);
        }
    } else if (type == "float") {
        p.type = AnimationParameterType::Float;
        expectDefault(d && d->is_number(), "a number");
        if (d) {
            LoadContext::Scope scope(ctx, "default");
            FieldCodec<float>::Read(*d, p.defaultFloat, ctx);
        }
    } else {
        LoadContext::Scope scope(ctx, "type");
        ctx.Fail(fmt::format("unknown parameter type \"{}\" (expected bool, int, float or trigger)", type));
    }
    return p;
}

// Stores any kind of value as floats in key.values and reports through count how many of them the
// file supplied.
void ReadKeyValue(const json& v, const AnimatedProperty& property, AnimationKey& key, int& count,
                  LoadContext& ctx) {
    switch (property.kind) {
    case AnimatedValueKind::Float:
        FieldCodec<float>::Read(v, key.values[0], ctx);
        count = 1;
        break;
    case AnimatedValueKind::Bool:
        ExpectType(v, v.is_boolean(), "a boolean", ctx);
        key.values[0] = v.get<bool>() ? 1.0f : 0.0f;
        count = 1;
        break;
    case AnimatedValueKind::Vector:
        // The size check also bounds the loop below: key.values is handled as three floats in
        // playback, so a longer array must fail before anything is written.
        ExpectType(v, v.is_array() && (v.size() == 2 || v.size() == 3), "an array of 2 or 3 numbers", ctx);
        for (size_t i = 0; i < v.size(); ++i) {
            LoadContext::Scope scope(ctx, i);
            FieldCodec<float>::Read(v[i], key.values[i], ctx);
        }
        count = static_cast<int>(v.size());
        break;
    }
}

AnimationTrack ReadTrack(const json& j, LoadContext& ctx) {
    CheckKeys(j, {"path", "property", "keys"}, ctx);
    AnimationTrack track;
    const std::string empty;
    // An empty or absent path stands for the controller's own object; BindTarget searches for a
    // child only when the path is not empty.
    track.path = ReadString(j, "path", ctx, &empty);
    std::string name = ReadString(j, "property", ctx);
    track.property = AnimatedProperties::Find(name);
    if (!track.property) {
        LoadContext::Scope scope(ctx, "property");
        ctx.Fail(fmt::format("unknown property \"{}\" (known: {})", name, AnimatedProperties::Names()));
    }
    // Called for its failure alone. ForEach would pass over a missing array, and the complaint
    // would then be about an empty track.
    Required(j, "keys", ctx);
    ForEach(j, "keys", ctx, [&](const json& k) {
        CheckKeys(k, {"t", "v"}, ctx);
        AnimationKey key;
        key.time = ReadNumber(k, "t", ctx, 0.0f, true);
        // SampleTrack finds its key by binary search, which needs ascending times. Equal times are
        // allowed and make a jump: with keys 0:1, 1:2 and 1:5, time 0.5 gives 1.5 and time 1 gives
        // 5.
        if (!track.keys.empty() && key.time < track.keys.back().time) ctx.Fail("key times must not decrease");
        LoadContext::Scope scope(ctx, "v");
        int count = 0;
        ReadKeyValue(Required(k, "v", ctx), *track.property, key, count, ctx);
        // The track keeps a single valueCount that playback passes along for every sample, so
        // 2-number and 3-number keys can't be mixed. The first key sets the count.
        if (!track.keys.empty() && count != track.valueCount)
            ctx.Fail(fmt::format("expected {} numbers like the first key", track.valueCount));
        track.valueCount = count;
        track.keys.push_back(key);
    });
    // Playback and ReadClip take the first or last key without checking for an empty list.
    if (track.keys.empty()) ctx.Fail("a track needs at least one key");
    return track;
}

// The JSON type alone picks the kind of argument: 3 becomes an Int, 3.0 a Float. Integers are
// tested first because is_number is true for them too. A string may later be matched to an
// enumeration member, once the receiving method is known.
Value ReadEventArg(const json& a, LoadContext& ctx) {
    LoadContext::Scope scope(ctx, "arg");
    if (a.is_boolean()) return Value::Bool(a.get<bool>());
    if (a.is_number_integer()) {
        int i = 0;
        FieldCodec<int>::Read(a, i, ctx);
        return Value::Int(i);
    }
    if (a.is_number()) {
        float f = 0.0f;
        FieldCodec<float>::Read(a, f, ctx);
        return Value::Float(f);
    }
    if (a.is_string()) return Value::String(a.get<std::string>());
    ctx.Fail(fmt::format("expected a boolean, number or string, got {}", JsonTypeName(a)));
}

AnimationClip ReadClip(const json& j, const std::vector<AnimationClip>& known, LoadContext& ctx) {
    CheckKeys(j, {"name", "length", "tracks", "events"}, ctx);
    AnimationClip clip;
    clip.name = ReadString(j, "name", ctx);
    CheckUnique(known, clip.name, "clip", ctx);
    ForEach(j, "tracks", ctx, [&](const json& t) { clip.tracks.push_back(ReadTrack(t, ctx)); });
    ForEach(j, "events", ctx, [&](const json& e) {
        CheckKeys(e, {"time", "method", "arg"}, ctx);
        AnimationEvent event;
        event.time = ReadNumber(e, "time", ctx, 0.0f, true);
        event.method = ReadString(e, "method", ctx);
        if (const json* a = Optional(e, "arg")) event.arg = ReadEventArg(*a, ctx);
        clip.events.push_back(std::move(event));
    });
    // Without an explicit length the clip lasts until its latest key or event: keys ending at 0.8
    // and an event at 1.2 give 1.2. Starting from 0 keeps this default from going negative.
    float last = 0.0f;
    for (const auto& t : clip.tracks)
        last = std::max(last, t.keys.back().time);
    for (const auto& e : clip.events)
        last = std::max(last, e.time);
    clip.length = ReadNumber(j, "length", ctx, last);
    if (clip.length < 0.0f) {
        LoadContext::Scope scope(ctx, "length");
        ctx.Fail("expected a length of at least 0 seconds");
    }
    // Runs before the sort so that i is still the event's position in the file, which the error
    // path needs. Keys may lie beyond an explicit length, events may not: length 1 with an event
    // at 1.2 fails.
    for (size_t i = 0; i < clip.events.size(); ++i)
        if (clip.events[i].time < 0.0f || clip.events[i].time > clip.length) {
            LoadContext::Scope events(ctx, "events");
            LoadContext::Scope item(ctx, i);
            LoadContext::Scope time(ctx, "time");
            ctx.Fail(fmt::format("expected a time within the clip's length 0..{}", clip.length));
        }
    // FireEvents walks the events in stored order, so sorting makes them fire by time. The stable
    // sort keeps the file's order for events that share a time.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

// The layer passed in is the one being built, so its states are just those read so far; that is
// enough to detect duplicates.
AnimationState ReadState(const json& j, const AnimationLayer& layer, const AnimationControllerAsset& asset,
                         LoadContext& ctx) {
    CheckKeys(j, {"name", "clip", "speed", "loop", "behaviours"}, ctx);
    AnimationState state;
    state.name = ReadString(j, "name", ctx);
    CheckUnique(layer.states, state.name, "state in this layer", ctx);
    if (Optional(j, "clip")) {
        std::string clip = ReadString(j, "clip", ctx);
        // The clip is kept as an index, not a pointer, so it stays meaningful if the clips vector
        // moves its storage. A negative result means not found.
        state.clip = asset.FindClip(clip);
        LoadContext::Scope scope(ctx, "clip");
        if (state.clip < 0) ctx.Fail(fmt::format("no clip named \"{}\"", clip));
    }
    state.speed = ReadNumber(j, "speed", ctx, 1.0f);
    state.loop = ReadBool(j, "loop", ctx, false);
    if (const json* b = Optional(j, "behaviours")) {
        LoadContext::Scope scope(ctx, "behaviours");
        ExpectType(*b, b->is_array(), "an array of type names", ctx);
        const TypeInfo* base = TypeRegistry::Instance().Of<StateBehaviour>();
        for (size_t i = 0; i < b->size(); ++i) {
            LoadContext::Scope item(ctx, i);
            ExpectType((*b)[i], (*b)[i].is_string(), "a type name", ctx);
            std::string name = (*b)[i].get<std::string>();
            const TypeInfo* type = TypeRegistry::Instance().Find(name);
            // A name has to belong to a registered type that can be created and derives from
            // StateBehaviour. If the base itself is not registered, every name is refused.
            if (!type || !type->create || !base || !type->IsA(*base))
                ctx.Fail(fmt::format("unknown state behaviour type \"{}\"", name));
            state.behaviours.push_back(type);
        }
    }
    return state;
}

// Translates a state's name to its position in layer.states, so the states must all be read first
// and keep their order afterwards.
int StateIndex(const json& j, const char* key, const AnimationLayer& layer, bool allowAny, LoadContext& ctx) {
    std::string name = ReadString(j, key, ctx);
    // Tested before the lookup, so as a source this name means the wildcard even if a state bears
    // it. FindTransition recognizes the wildcard by -1. Where allowAny is false, the name is
    // looked up like any other.
    if (allowAny && name == kAnyState) return -1;
    auto it =
        std::find_if(layer.states.begin(), layer.states.end(), [&](const auto& s) { return s.name == name; });
    LoadContext::Scope scope(ctx, key);
    if (it == layer.states.end())
        ctx.Fail(fmt::format("no state named \"{}\" in layer \"{}\"", name, layer.name));
    return static_cast<int>(it - layer.states.begin());
}

// Ties modes to parameter types here because ConditionsHold switches on the mode alone: "if" reads
// the flag and "greater" the number, whichever of them the parameter really uses.
AnimationConditionMode ReadMode(const std::string& mode, AnimationParameterType type, LoadContext& ctx) {
    bool flag = type == AnimationParameterType::Bool || type == AnimationParameterType::Trigger;
    if (flag && mode == "if") return AnimationConditionMode::If;
    if (flag && mode == "ifnot") return AnimationConditionMode::IfNot;
    if (!flag && mode == "equals") return AnimationConditionMode::Equals;
    if (!flag && mode == "notequals") return AnimationConditionMode::NotEquals;
    if (!flag && mode == "greater") return AnimationConditionMode::Greater;
    if (!flag && mode == "less") return AnimationConditionMode::Less;
    ctx.Fail(fmt::format("unknown mode \"{}\" for a {} parameter (expected {})", mode,
                         flag ? "bool or trigger" : "number",
                         flag ? "if or ifnot" : "equals, notequals, greater or less"));
}

AnimationCondition ReadCondition(const json& j, const AnimationControllerAsset& asset, LoadContext& ctx) {
    CheckKeys(j, {"parameter", "mode", "threshold"}, ctx);
    AnimationCondition c;
    std::string name = ReadString(j, "parameter", ctx);
    c.parameter = asset.FindParameter(name);
    if (c.parameter < 0) {
        LoadContext::Scope scope(ctx, "parameter");
        ctx.Fail(fmt::format("no parameter named \"{}\"", name));
    }
    AnimationParameterType type = asset.parameters[static_cast<size_t>(c.parameter)].type;
    {
        LoadContext::Scope scope(ctx, "mode");
        c.mode = ReadMode(ReadString(j, "mode", ctx), type, ctx);
    }
    bool numeric = type == AnimationParameterType::Int || type == AnimationParameterType::Float;
    // Numeric comparisons must state their threshold. For bool and trigger it may be left out, as
    // if and ifnot never look at it.
    c.threshold = ReadNumber(j, "threshold", ctx, 0.0f, numeric);
    return c;
}

AnimationTransition ReadTransition(const json& j, const AnimationLayer& layer,
                                   const AnimationControllerAsset& asset, LoadContext& ctx) {
    CheckKeys(j, {"from", "to", "conditions", "hasExitTime", "exitTime", "canTransitionToSelf"}, ctx);
    AnimationTransition t;
    t.from = StateIndex(j, "from", layer, true, ctx);
    t.to = StateIndex(j, "to", layer, false, ctx);
    ForEach(j, "conditions", ctx,
            [&](const json& c) { t.conditions.push_back(ReadCondition(c, asset, ctx)); });
    // Giving exitTime is enough to switch it on: 0.75 alone waits for three quarters of the clip.
    // hasExitTime alone waits for the default 1, one full play. An explicit false wins, and
    // FindTransition then ignores the time.
    t.hasExitTime = ReadBool(j, "hasExitTime", ctx, Optional(j, "exitTime") != nullptr);
    t.exitTime = ReadNumber(j, "exitTime", ctx, 1.0f);
    t.canTransitionToSelf = ReadBool(j, "canTransitionToSelf", ctx, false);
    // Checked after hasExitTime has its final value, so a transition with only an exitTime passes.
    if (!t.hasExitTime && t.conditions.empty())
        ctx.Fail("a transition needs conditions or an exit time (it would fire at once, every frame)");
    return t;
}

// The name is read first because StateIndex quotes it in its errors, and the states come before
// defaultState and transitions, which refer to them.
AnimationLayer ReadLayer(const json& j, const AnimationControllerAsset& asset, LoadContext& ctx) {
    CheckKeys(j, {"name", "defaultState", "states", "transitions"}, ctx);
    AnimationLayer layer;
    layer.name = ReadString(j, "name", ctx);
    ForEach(j, "states", ctx,
            [&](const json& s) { layer.states.push_back(ReadState(s, layer, asset, ctx)); });
    if (Optional(j, "defaultState")) layer.defaultState = StateIndex(j, "defaultState", layer, false, ctx);
    ForEach(j, "transitions", ctx,
            [&](const json& t) { layer.transitions.push_back(ReadTransition(t, layer, asset, ctx)); });
    return layer;
}

} // namespace

// Returns true whenever it returns; errors leave through ctx. The "type" key is accepted but not
// read here.
bool AnimationControllerAsset::ReadCustom(const json& j, LoadContext& ctx) {
    ExpectType(j, j.is_object(), "an object", ctx);
    CheckKeys(j, {"type", "parameters", "clips", "layers"}, ctx);
    // Layers refer to parameters and clips, so those come first whatever the key order.
    ForEach(j, "parameters", ctx,
            [&](const json& p) { parameters.push_back(ReadParameter(p, parameters, ctx)); });
    ForEach(j, "clips", ctx, [&](const json& c) { clips.push_back(ReadClip(c, clips, ctx)); });
    ForEach(j, "layers", ctx, [&](const json& l) {
        // The layer is read in full before its name is compared, so an error inside it is reported
        // ahead of a duplicate name.
        AnimationLayer layer = ReadLayer(l, *this, ctx);
        CheckUnique(layers, layer.name, "layer", ctx);
        layers.push_back(std::move(layer));
    });
    // Gives each clip the start of its own range in one flat numbering of all tracks: clips with
    // 2, 3 and 1 tracks get bases 0, 2 and 5. Playback finds a track's binding at trackBase plus
    // its index, so clips or tracks added or reordered later would need new bases.
    int tracks = 0;
    for (auto& clip : clips) {
        clip.trackBase = tracks;
        tracks += static_cast<int>(clip.tracks.size());
    }
    // The same numbering for states across layers: with 4 and 2 states the bases are 0 and 4, so
    // state 1 of the second layer has its behaviours at index 5.
    int states = 0;
    for (auto& layer : layers) {
        layer.stateBase = states;
        states += static_cast<int>(layer.states.size());
    }
    return true;
}

} // namespace platform
