#pragma once

#include "interaction/ItemState.h"
#include "platform/Serialization.h"
#include "platform/Sprite.h"

#include <memory>

namespace platform {
class Template;
}

namespace game {

// What one choice is: a picture, or an object template for choices that are more than a picture
// (a cake with its candles). Written in data as the sprite itself ("file.svg#id" or
// {"sprite": ...}) or as the template, {"asset": "path"}; null for neither.
struct ItemObject {
    platform::Sprite sprite;
    std::shared_ptr<platform::Template> objectTemplate;

    bool Empty() const { return sprite.Empty() && !objectTemplate; }
};

// One choice of an item list: what it is, and how its button is locked.
struct Item {
    ItemObject item;
    ItemState::StateOfItemEnum lockedType = ItemState::StateOfItemEnum::Normal;
};

} // namespace game

namespace platform {

template <> struct FieldCodec<game::ItemObject> {
    static void Read(const nlohmann::json& j, game::ItemObject& out, LoadContext& ctx);
    static void Remap(game::ItemObject&, const RefRemap&) {}
    static void Copy(game::ItemObject& d, const game::ItemObject& s) { d = s; }
};

} // namespace platform
