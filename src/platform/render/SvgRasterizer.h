#pragma once

#include "platform/render/RgbaImage.h"

#include <memory>
#include <optional>
#include <string>

typedef struct _RsvgHandle RsvgHandle;

namespace platform {

// A sprite name split into its file and optional element id: "hat.svg#brim" -> {"hat.svg", "brim"}.
struct SpritePath {
    std::string file;
    std::string id; // empty: the whole file

    static SpritePath Parse(const std::string& spritePath);
};

// The natural extent of a file or an element, in the SVG's own pixels (CSS px at 96 dpi).
struct SvgBounds {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    double Aspect() const { return height > 0.0 ? width / height : 0.0; }
};

// One parsed SVG file. Parsing happens once in Open; every Rasterize reuses the parsed tree.
// Output is RGBA8 with straight alpha (cairo's premultiplied ARGB32 is converted).
class SvgRasterizer {
public:
    // Parses the file; nullptr and `error` (naming the file) when it is missing or malformed.
    static std::unique_ptr<SvgRasterizer> Open(const std::string& filePath, std::string& error);

    ~SvgRasterizer();
    SvgRasterizer(const SvgRasterizer&) = delete;
    SvgRasterizer& operator=(const SvgRasterizer&) = delete;

    const std::string& FilePath() const { return filePath; }
    bool HasElement(const std::string& id) const;

    // Bounds of the whole document (id empty: its viewport) or of one element's ink box (stroke
    // included) in document coordinates; nullopt and `error` when the id is not in the file.
    std::optional<SvgBounds> Bounds(const std::string& id, std::string& error) const;

    // Draws the document or the element (cropped to its ink box) stretched to exactly
    // width x height pixels into `out`. False and `error` on an unknown id or a bad size.
    bool Rasterize(const std::string& id, int width, int height, RgbaImage& out, std::string& error) const;
    // The same picture, only rows [top, bottom) of it, drawn into `argb`: cairo's premultiplied
    // ARGB32 (native-endian 0xAARRGGBB words) for the whole width x height, `stride` bytes a row,
    // cleared beforehand; other rows are left as they are. A large picture is drawn band by band.
    bool RasterizeRows(const std::string& id, int width, int height, int top, int bottom, unsigned char* argb,
                       int stride, std::string& error) const;

    // One-shot helper: opens "file.svg" or "file.svg#id" and rasterises it.
    static bool RasterizeFile(const std::string& spritePath, int width, int height, RgbaImage& out,
                              std::string& error);

private:
    SvgRasterizer(RsvgHandle* handle, std::string filePath, SvgBounds document);
    bool SizeAllowed(int width, int height, std::string& error) const;

    RsvgHandle* handle;
    std::string filePath;
    SvgBounds document;
};

// Converts cairo's native-endian premultiplied ARGB32 rows into straight RGBA8 bytes.
void UnpremultiplyArgb32(const unsigned char* argb, int width, int height, int stride, RgbaImage& out);

} // namespace platform
