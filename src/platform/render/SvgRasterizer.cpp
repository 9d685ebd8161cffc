#include "platform/render/SvgRasterizer.h"

#include "platform/render/SvgSource.h"

#include "platform/Assets.h"

#include <cairo.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Larger requests are almost certainly a unit mistake; refusing them avoids a huge allocation.
constexpr int maxRasterSide = 8192;

// Consumes the error: the text is copied before the GError is freed, so the caller must not use
// the pointer afterwards. A null error is accepted.
std::string TakeMessage(GError* gerror) {
    std::string message = gerror && gerror->message ? gerror->message : "unknown error";
    if (gerror) g_error_free(gerror);
    return message;
}

// The box starts at 0, 0 even when the viewBox has another origin, matching the viewports used for
// measuring and drawing.
std::optional<SvgBounds> DocumentBounds(RsvgHandle* handle) {
    double w = 0.0, h = 0.0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0.0 && h > 0.0)
        return SvgBounds{0.0, 0.0, w, h};
    // Without absolute width/height (e.g. only a viewBox) the viewBox gives the natural size.
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    if (hasViewBox && viewBox.width > 0.0 && viewBox.height > 0.0)
        return SvgBounds{0.0, 0.0, viewBox.width, viewBox.height};
    return std::nullopt;
}

// librsvg looks elements up by "#id", while the rest of this class keeps ids without the '#'.
std::string ElementRef(const std::string& id) {
    return "#" + id;
}

} // namespace

std::unique_ptr<SvgRasterizer> SvgRasterizer::Open(const std::string& filePath, std::string& error) {
    std::optional<std::string> text = ReadSpriteText(filePath, error);
    if (!text) return nullptr;
    // Parsed from the text just checked; the file still names where relative references start.
    GInputStream* stream =
        g_memory_input_stream_new_from_data(text->data(), static_cast<gssize>(text->size()), nullptr);
    GFile* base = g_file_new_for_path(filePath.c_str());
    GError* gerror = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &gerror);
    g_object_unref(base);
    g_object_unref(stream);
    if (!handle) {
        error = "cannot load SVG '" + filePath + "': " + TakeMessage(gerror);
        return nullptr;
    }
    auto bounds = DocumentBounds(handle);
    if (!bounds) {
        g_object_unref(handle);
        error = "SVG '" + filePath + "' has neither a size nor a viewBox";
        return nullptr;
    }
    return std::unique_ptr<SvgRasterizer>(new SvgRasterizer(handle, filePath, *bounds));
}

SvgRasterizer::SvgRasterizer(RsvgHandle* handle, std::string filePath, SvgBounds document)
    : handle(handle), filePath(std::move(filePath)), document(document) {}

// Gives back the one reference taken in Open. Copying is deleted, so it cannot be released twice.
SvgRasterizer::~SvgRasterizer() {
    g_object_unref(handle);
}

bool SvgRasterizer::HasElement(const std::string& id) const {
    return !id.empty() && rsvg_handle_has_sub(handle, ElementRef(id).c_str());
}

std::optional<SvgBounds> SvgRasterizer::Bounds(const std::string& id, std::string& error) const {
    if (id.empty()) return document;
    if (!HasElement(id)) {
        error = "SVG '" + filePath + "' has no element with id '" + id + "'";
        return std::nullopt;
    }
    // Rasterize must draw with this same viewport; otherwise the box measured here would not match
    // where the element lands.
    const RsvgRectangle viewport{0.0, 0.0, document.width, document.height};
    RsvgRectangle ink{}, logical{};
    GError* gerror = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(handle, ElementRef(id).c_str(), &viewport, &ink, &logical,
                                            &gerror)) {
        error = "SVG '" + filePath + "#" + id + "': " + TakeMessage(gerror);
        return std::nullopt;
    }
    // Rasterize divides by both sides of the box, so an empty one has to stop here.
    if (ink.width <= 0.0 || ink.height <= 0.0) {
        error = "SVG '" + filePath + "#" + id + "' draws nothing (empty bounds)";
        return std::nullopt;
    }
    return SvgBounds{ink.x, ink.y, ink.width, ink.height};
}

bool SvgRasterizer::Rasterize(const std::string& id, int width, int height, RgbaImage& out,
                              std::string& error) const {
    if (!SizeAllowed(width, height, error)) return false;
    std::vector<std::uint32_t> argb(std::size_t(width) * height);
    auto* bytes = reinterpret_cast<unsigned char*>(argb.data());
    if (!RasterizeRows(id, width, height, 0, height, bytes, width * 4, error)) return false;
    UnpremultiplyArgb32(bytes, width, height, width * 4, out);
    return true;
}

bool SvgRasterizer::SizeAllowed(int width, int height, std::string& error) const {
    if (width > 0 && height > 0 && width <= maxRasterSide && height <= maxRasterSide) return true;
    error = "SVG '" + filePath + "': cannot rasterise at " + std::to_string(width) + "x" +
            std::to_string(height) + " pixels";
    return false;
}

bool SvgRasterizer::RasterizeRows(const std::string& id, int width, int height, int top, int bottom,
                                  unsigned char* argb, int stride, std::string& error) const {
    if (!SizeAllowed(width, height, error)) return false;
    top = std::clamp(top, 0, height);
    bottom = std::clamp(bottom, top, height);
    if (top == bottom) return true;
    const auto bounds = Bounds(id, error);
    if (!bounds) return false;

    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(argb, CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = "SVG '" + filePath + "': cannot draw into rows of " + std::to_string(stride) + " bytes";
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, 0.0, double(top), double(width), double(bottom - top));
    cairo_clip(cr);
    // Map the wanted box onto the whole target, stretching if the aspect differs (the caller
    // preserves aspect itself when it wants to).
    cairo_scale(cr, width / bounds->width, height / bounds->height);
    cairo_translate(cr, -bounds->x, -bounds->y);
    const RsvgRectangle viewport{0.0, 0.0, document.width, document.height};
    GError* gerror = nullptr;
    const bool ok = id.empty()
                        ? rsvg_handle_render_document(handle, cr, &viewport, &gerror)
                        : rsvg_handle_render_layer(handle, cr, ElementRef(id).c_str(), &viewport, &gerror);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!ok)
        error = "cannot render SVG '" + filePath + (id.empty() ? "" : "#" + id) + "': " + TakeMessage(gerror);
    return ok;
}

void UnpremultiplyArgb32(const unsigned char* argb, int width, int height, int stride, RgbaImage& out) {
    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t(width) * height * 4);
    std::uint8_t* dst = out.pixels.data();
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride because cairo may pad them, while the output rows are packed
        // tightly.
        const unsigned char* row = argb + std::size_t(y) * stride;
        for (int x = 0; x < width; ++x, dst += 4) {
            std::uint32_t p;
            std::memcpy(&p, row + x * 4, 4); // native-endian 0xAARRGGBB
            const std::uint32_t a = p >> 24;
            // A fully transparent pixel has no colour to recover, and the division below would be
            // by zero.
            if (a == 0) {
                dst[0] = dst[1] = dst[2] = dst[3] = 0;
                continue;
            }
            if (a == 255) { // most of a picture: nothing to divide
                dst[0] = std::uint8_t(p >> 16);
                dst[1] = std::uint8_t(p >> 8);
                dst[2] = std::uint8_t(p);
                dst[3] = 255;
                continue;
            }
            // Adding a / 2 rounds to the nearest value: c = 64 with a = 128 gives (16320 + 64) /
            // 128 = 128. Premultiplied colour does not exceed its alpha, and c = a gives exactly
            // 255, so the result fits a byte.
            const auto un = [a](std::uint32_t c) { return std::uint8_t((c * 255 + a / 2) / a); };
            dst[0] = un((p >> 16) & 0xff);
            dst[1] = un((p >> 8) & 0xff);
            dst[2] = un(p & 0xff);
            dst[3] = std::uint8_t(a);
        }
    }
}

} // namespace platform
