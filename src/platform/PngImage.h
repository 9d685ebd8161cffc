#pragma once

#include "platform/render/RgbaImage.h"

#include <cstddef>
#include <string>

namespace platform {

// PNG pictures in memory and from files (written with zlib, read with SDL_image).
namespace PngImage {

// The picture as the bytes of a PNG file; false and `error` on failure.
bool Encode(const RgbaImage& image, std::string& out, std::string& error);
// Reads a PNG of at most `maxBytes` from `file`; false and `error` (naming the file) otherwise.
bool Load(const std::string& file, size_t maxBytes, RgbaImage& out, std::string& error);
// The picture shrunk to fit `width` x `height` (keeping its shape), each pixel the average of
// the pixels it covers. A picture already that small is returned as it is.
RgbaImage Shrink(const RgbaImage& image, int width, int height);

} // namespace PngImage

} // namespace platform
