#include "platform/PngImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace platform::PngImage {

namespace {

// An SDL stream that appends what is written to a string.
struct Sink {
    std::string* out;
};

size_t SinkWrite(SDL_RWops* context, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<Sink*>(context->hidden.unknown.data1);
    sink->out->append(static_cast<const char*>(data), size * count);
    return count;
}
Sint64 SinkSize(SDL_RWops* context) {
    return static_cast<Sint64>(static_cast<Sink*>(context->hidden.unknown.data1)->out->size());
}
Sint64 SinkSeek(SDL_RWops* context, Sint64, int whence) {
    // Only "where am I" is asked of a writer: the end.
    return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? SinkSize(context) : -1;
}
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
int SinkClose(SDL_RWops* context) {
    SDL_FreeRW(context);
    return 0;
}

} // namespace

bool Encode(const RgbaImage& image, std::string& out, std::string& error) {
    out.clear();
    if (image.Empty()) {
        error = "an empty picture";
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    Sink sink{&out};
    SDL_RWops* stream = SDL_AllocRW();
    bool ok = stream != nullptr;
    if (ok) {
        stream->type = SDL_RWOPS_UNKNOWN;
        stream->hidden.unknown.data1 = &sink;
        stream->write = SinkWrite;
        stream->read = SinkRead;
        stream->seek = SinkSeek;
        stream->size = SinkSize;
        stream->close = SinkClose;
        ok = IMG_SavePNG_RW(surface, stream, 1) == 0;
    }
    if (!ok) error = SDL_GetError();
    SDL_FreeSurface(surface);
    return ok && !out.empty();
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
