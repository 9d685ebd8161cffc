#include "minigames/CastleBuild/CastleStorey.h"

#include "minigames/CastleBuild/PopUpCastleBuild.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Image.h"

namespace game {

REGISTER_TYPE(CastleStorey) {
    type.Base<platform::Component>()
        .Field("design", &CastleStorey::design)
        .Field("base", &CastleStorey::base)
        .Field("towers", &CastleStorey::towers)
        .Field("roofs", &CastleStorey::roofs)
        .Field("decorations", &CastleStorey::decorations)
        .Method("Follow", &CastleStorey::Follow);
}

namespace {

using Images = std::vector<platform::Ref<platform::Image>>;

const platform::Image* FirstOf(const Images& images) {
    for (const auto& image : images)
        if (image) return image.Get();
    return nullptr;
}

// Only a change is copied: a steady frame compares and allocates nothing.
void Copy(const platform::Image* from, platform::Image* to) {
    if (from && to && to->sprite != from->sprite) to->SetSprite(from->sprite);
}

void CopyAll(const Images& from, const Images& to) {
    const platform::Image* source = FirstOf(from);
    for (const auto& image : to)
        Copy(source, image.Get());
}

} // namespace

void CastleStorey::OnEnable() {
    Follow();
}

void CastleStorey::OnLateFrame() {
    Follow();
}

void CastleStorey::Follow() {
    PopUpCastleBuild* from = design.Get();
    if (!from) {
        if (!reported_)
            platform::Log::Error("CastleStorey on " + sceneObject().Path() +
                                 ": design is not set (or is gone); the storey keeps its own look");
        reported_ = true;
        return;
    }
    Copy(from->castleBase.Get(), base.Get());
    CopyAll(from->castleTowers, towers);
    CopyAll(from->castleRoofs, roofs);
    CopyAll(from->decorations, decorations);
}

} // namespace game
