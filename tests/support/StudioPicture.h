#pragma once

#include "SourcePaths.h"
#include "platform/PaintSurface.h"
#include "platform/render/SvgRasterizer.h"

#include <cstring>
#include <string>

namespace testing_support {

// A studio picture ("Scene1Episode2") as the game rasterises it, stretched to width x height: a
// gradient sky and ground, white regions and anti-aliased outlines. Empty when it cannot be read.
inline platform::PaintSurface StudioPicture(const std::string& name, int width, int height) {
    platform::RgbaImage image;
    std::string error;
    if (!platform::SvgRasterizer::RasterizeFile(std::string(FAIRYTALE_ASSETS_DIR) + "/sprites/studio/" +
                                                    name + ".svg",
                                                width, height, image, error))
        return {};
    platform::PaintSurface surface(width, height);
    std::memcpy(surface.Data(), image.pixels.data(), image.pixels.size());
    return surface;
}

} // namespace testing_support
