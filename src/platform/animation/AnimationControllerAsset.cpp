/*
 * Finds an asset's parameters, clips and states by name, counts its states and tracks, and reads
 * fields that refer to such an asset. Lookups return the index of the first match, or -1. The
 * counts rely on each layer's and clip's base index continuing where the previous one ended.
 */
#include "platform/animation/AnimationControllerAsset.h"

#include "platform/TypeBuilder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace platform {

namespace {
template <class T> int IndexOf(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}
} // namespace

int AnimationControllerAsset::FindParameter(std::string_view name) const {
    return IndexOf(parameters, name);
}
int AnimationControllerAsset::FindClip(std::string_view name) const {
    return IndexOf(clips, name);
}

int AnimationControllerAsset::FindState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    return IndexOf(layers[static_cast<size_t>(layer)].states, name);
}

int AnimationControllerAsset::stateCount() const {
    return layers.empty() ? 0 : layers.back().stateBase + static_cast<int>(layers.back().states.size());
}

int AnimationControllerAsset::trackCount() const {
    // The last clip's base plus its size is the total: base 4 with 3 tracks gives 7. The empty
    // check comes first because back() needs an element.
    return clips.empty() ? 0 : clips.back().trackBase + static_cast<int>(clips.back().tracks.size());
}

void FieldCodec<std::shared_ptr<AnimationControllerAsset>>::Read(
    const nlohmann::json& j, std::shared_ptr<AnimationControllerAsset>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    // The contains test must come before the indexing, since looking up a missing key in a const
    // json object is undefined.
    ExpectType(j, j.is_object() && j.contains("asset") && j["asset"].is_string(),
               "an asset {\"asset\": \"Name\"}", ctx);
    std::string name = j["asset"].get<std::string>();
    try {
        // The cast is unchecked and relies on the type passed to LoadAsset.
        out = std::static_pointer_cast<AnimationControllerAsset>(Resources::LoadAsset(
            name, typeid(AnimationControllerAsset), AssetFolder<AnimationControllerAsset>::value));
    } catch (const LoadError& e) {
        ctx.Fail(fmt::format("animation controller \"{}\" did not load: {}", name, e.what()));
    }
}

REGISTER_TYPE(AnimationControllerAsset) {
    type.Base<DataAsset>();
}

} // namespace platform
