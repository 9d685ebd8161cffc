#include "platform/PngImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace platform::PngImage {

namespace {

void PutBigEndian(std::string& out, std::uint32_t value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.append(type, 4);
    out += data;
    const auto* checked = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    PutBigEndian(out, static_cast<std::uint32_t>(crc32(0, checked, static_cast<uInt>(out.size() - typeAt))));
}

} // namespace

// Written with zlib at its fastest level: the game's pictures are flat colours with outlines,
// which the "up" filter and a fast deflate already pack well, and a save or a screenshot must not
// hold a frame up for the last few per cent.
bool Encode(const RgbaImage& image, std::string& out, std::string& error) {
    out.clear();
    if (image.Empty()) {
        error = "an empty picture";
        return false;
    }
    const size_t row = size_t(image.width) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < row * size_t(image.height)) {
        error = "a picture whose pixels do not match its size";
        return false;
    }
    // Each row starts with its filter byte; rows after the first store their difference from
    // the row above.
    std::string filtered(size_t(image.height) * (row + 1), '\0');
    for (int y = 0; y < image.height; ++y) {
        char* to = filtered.data() + size_t(y) * (row + 1);
        const std::uint8_t* line = image.pixels.data() + size_t(y) * row;
        if (y == 0) {
            to[0] = 0;
            std::memcpy(to + 1, line, row);
            continue;
        }
        to[0] = 2;
        const std::uint8_t* above = line - row;
        for (size_t x = 0; x < row; ++x)
            to[1 + x] = char(std::uint8_t(line[x] - above[x]));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(filtered.data()), static_cast<uLong>(filtered.size()),
                  Z_BEST_SPEED) != Z_OK) {
        error = "the picture could not be compressed";
        return false;
    }
    packed.resize(packedSize);

    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.height));
    header += std::string{char(8), char(6), char(0), char(0), char(0)}; // 8-bit RGBA, no interlace
    out.reserve(packed.size() + 64);
    out.append("\x89PNG\r\n\x1a\n", 8);
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", std::string());
    return true;
}

bool Load(const std::string& file, size_t maxBytes, RgbaImage& out, std::string& error) {
    out = RgbaImage{};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    // As much as the file holds, and one byte more than allowed at the most (a file that grows
    // while it is read is still seen to be too big).
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::string bytes(static_cast<size_t>(std::clamp<std::streamoff>(size, 0, std::streamoff(maxBytes) + 1)),
                      '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (size > std::streamoff(maxBytes) || bytes.size() > maxBytes) {
        error = file + ": larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = stream && IMG_isPNG(stream) ? IMG_LoadPNG_RW(stream) : nullptr;
    if (stream) SDL_RWclose(stream);
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        error = file + ": not a PNG picture";
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(std::size_t(out.width) * out.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.At(0, y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch,
                    std::size_t(out.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

RgbaImage Shrink(const RgbaImage& image, int width, int height) {
    if (image.Empty() || (image.width <= width && image.height <= height)) return image;
    const double scale = std::min(double(width) / image.width, double(height) / image.height);
    RgbaImage out;
    out.width = std::max(1, int(image.width * scale));
    out.height = std::max(1, int(image.height * scale));
    out.pixels.resize(std::size_t(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        const int y0 = y * image.height / out.height;
        const int y1 = std::max(y0 + 1, (y + 1) * image.height / out.height);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = x * image.width / out.width;
            const int x1 = std::max(x0 + 1, (x + 1) * image.width / out.width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += image.At(sx, sy)[c];
            const unsigned n = unsigned((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                out.At(x, y)[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

} // namespace platform::PngImage
