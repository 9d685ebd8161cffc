#include "minigames/SelectItem/DataHolder.h"

#include "platform/Template.h"
#include "platform/TypeBuilder.h"

#include <nlohmann/json.hpp>

namespace game {

REGISTER_TYPE(Item) {
    type.Field("item", &Item::item).Field("lockedType", &Item::lockedType);
}

REGISTER_TYPE(DataHolder) {
    type.Base<platform::DataAsset>().Field("items", &DataHolder::items);
}

} // namespace game

namespace platform {

void FieldCodec<game::ItemObject>::Read(const nlohmann::json& j, game::ItemObject& out, LoadContext& ctx) {
    out = {};
    if (j.is_null()) return;
    if (j.is_object() && j.contains("asset")) {
        out.objectTemplate = std::static_pointer_cast<Template>(ReadAssetRef(j, ctx, typeid(Template)));
        return;
    }
    ExpectType(j, j.is_string() || (j.is_object() && j.contains("sprite")),
               "a sprite \"file.svg#id\" or an object template {\"asset\": \"path\"}", ctx);
    FieldCodec<Sprite>::Read(j, out.sprite, ctx);
}

} // namespace platform
