/*
 * Exposes a palette's fields to asset data and checks that they can be used together.
 */
#include "studio/ColorPalette.h"

#include "platform/TypeBuilder.h"

#include <fmt/format.h>

namespace game {

REGISTER_TYPE(ColorPalette) {
    type.Base<platform::DataAsset>()
        .Field("defaultColorIndex", &ColorPalette::defaultColorIndex)
        .Field("colors", &ColorPalette::colors);
}

bool ColorPalette::IsUsable(std::string& problem) const {
    if (colors.empty()) {
        problem = "it has no colours";
        return false;
    }
    // With three colours, 0 to 2 pass. The size is cast to signed so that the comparison stays
    // signed.
    if (defaultColorIndex < 0 || defaultColorIndex >= static_cast<int32_t>(colors.size())) {
        problem = fmt::format("its defaultColorIndex {} is outside its {} colours", defaultColorIndex,
                              colors.size());
        return false;
    }
    return true;
}

} // namespace game
