/*
 * Registers Image and its fill methods with the type system, and reads a UnitFloat from JSON by
 * way of the plain float codec.
 */
#include "platform/ui/Image.h"

#include "platform/TypeBuilder.h"

#include <nlohmann/json.hpp>

namespace platform {

void FieldCodec<UnitFloat>::Read(const nlohmann::json& j, UnitFloat& out, LoadContext& ctx) {
    float v = 0.0f;
    FieldCodec<float>::Read(j, v, ctx);
    // The assignment goes through UnitFloat's operator, which clamps: 1.5 in the data becomes 1
    // and -0.2 becomes 0.
    out = v;
}

REGISTER_TYPE_NAMED(Image::FillMethod, "ImageFillMethod", ImageFillMethod) {
    type.Value("Horizontal", Image::FillMethod::Horizontal)
        .Value("Vertical", Image::FillMethod::Vertical)
        .Value("Radial360", Image::FillMethod::Radial360);
}

REGISTER_TYPE(Image) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("cropToFill", &Image::cropToFill)
        .Field("cropFocus", &Image::cropFocus);
}

} // namespace platform
