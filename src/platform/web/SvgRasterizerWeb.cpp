// The browser's SvgRasterizer: the page draws the sprites with the browser's own SVG renderer
// (pre.js), and the sizes and ink boxes come from a table measured at build time by the native
// renderer (fairytale_svg_bounds), so that the game lays everything out exactly as the native game
// does. The browser reads an SVG picture only asynchronously, so the page reads every file and
// element of the table before the game starts; drawing one at any size is then immediate. An
// element is drawn alone: the page shows the file with every other element hidden and the wanted
// one as the URL's target.
#include "platform/render/SvgRasterizer.h"

#include "platform/render/SvgSource.h"
#include "platform/web/WebHost.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <utility>

// The handle the shared header names: here, what the table says of one file and the page's
// number for its text.
struct _RsvgHandle {
    struct Drawn {
        std::string id;
        platform::RgbaImage image;
    };
    int page = 0;
    Drawn lastDrawn; // the picture being handed out band by band
    std::map<std::string, platform::SvgBounds> elements;
    std::map<std::string, std::string> emptyElements; // id -> why it cannot be drawn
};

EM_JS(int, fairytale_svg_open, (const char* key), { return Module.fairytaleSvg.open(UTF8ToString(key)); });
EM_JS(void, fairytale_svg_close, (int page), { Module.fairytaleSvg.close(page); });
EM_JS(int, fairytale_svg_draw,
      (int page, const char* id, double x, double y, double w, double h, int width, int height,
       unsigned char* out),
      { return Module.fairytaleSvg.draw(page, UTF8ToString(id), x, y, w, h, width, height, out); });

namespace platform {
namespace {

constexpr const char* kBoundsFile = "/web/svg-bounds.json";
constexpr const char* kAssetsRoot = "/share/fairytale/";

SvgBounds BoxOf(const nlohmann::json& box) {
    return SvgBounds{box[0].get<double>(), box[1].get<double>(), box[2].get<double>(), box[3].get<double>()};
}

const nlohmann::json& Table() {
    static const nlohmann::json table = [] {
        std::ifstream in(kBoundsFile);
        nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
        return parsed.is_object() ? parsed : nlohmann::json::object();
    }();
    return table;
}

// The table's key of a file: its path inside the game's assets.
std::string KeyOf(const std::string& filePath) {
    const std::string root = kAssetsRoot;
    return filePath.rfind(root, 0) == 0 ? filePath.substr(root.size()) : filePath;
}

std::string ElementName(const std::string& filePath, const std::string& id) {
    return "SVG '" + filePath + "#" + id + "'";
}

} // namespace

std::unique_ptr<SvgRasterizer> SvgRasterizer::Open(const std::string& filePath, std::string& error) {
    if (!ReadSpriteText(filePath, error)) return nullptr;
    const nlohmann::json& table = Table();
    auto entry = table.find(KeyOf(filePath));
    if (entry == table.end()) {
        error = "cannot load SVG '" + filePath + "': it is not among the sprites measured for the browser";
        return nullptr;
    }
    if (entry->contains("error")) {
        error = (*entry)["error"].get<std::string>();
        return nullptr;
    }
    auto handle = std::make_unique<_RsvgHandle>();
    for (const auto& [id, box] : (*entry)["elements"].items()) {
        if (box.is_array())
            handle->elements[id] = BoxOf(box);
        else
            handle->emptyElements[id] = box.get<std::string>();
    }
    handle->page = fairytale_svg_open(KeyOf(filePath).c_str());
    const SvgBounds document = BoxOf((*entry)["document"]);
    return std::unique_ptr<SvgRasterizer>(new SvgRasterizer(handle.release(), filePath, document));
}

SvgRasterizer::SvgRasterizer(RsvgHandle* handle, std::string filePath, SvgBounds document)
    : handle(handle), filePath(std::move(filePath)), document(document) {}

SvgRasterizer::~SvgRasterizer() {
    fairytale_svg_close(handle->page);
    delete handle;
}

bool SvgRasterizer::HasElement(const std::string& id) const {
    return !id.empty() && (handle->elements.count(id) || handle->emptyElements.count(id));
}

std::optional<SvgBounds> SvgRasterizer::Bounds(const std::string& id, std::string& error) const {
    if (id.empty()) return document;
    if (auto it = handle->elements.find(id); it != handle->elements.end()) return it->second;
    if (auto it = handle->emptyElements.find(id); it != handle->emptyElements.end()) {
        error = it->second;
        return std::nullopt;
    }
    error = "SVG '" + filePath + "' has no element with id '" + id + "'";
    return std::nullopt;
}

bool SvgRasterizer::SizeAllowed(int width, int height, std::string& error) const {
    constexpr int maxRasterSide = 8192; // larger is a unit mistake; refusing avoids a huge allocation
    if (width > 0 && height > 0 && width <= maxRasterSide && height <= maxRasterSide) return true;
    error = "SVG '" + filePath + "': cannot rasterise at " + std::to_string(width) + "x" +
            std::to_string(height) + " pixels";
    return false;
}

bool SvgRasterizer::Rasterize(const std::string& id, int width, int height, RgbaImage& out,
                              std::string& error) const {
    if (!SizeAllowed(width, height, error)) return false;
    const auto bounds = Bounds(id, error);
    if (!bounds) return false;
    out.width = width;
    out.height = height;
    out.pixels.assign(std::size_t(width) * height * 4, 0);
    if (!fairytale_svg_draw(handle->page, id.c_str(), bounds->x, bounds->y, bounds->width, bounds->height,
                            width, height, out.pixels.data())) {
        error = "cannot render " + (id.empty() ? "SVG '" + filePath + "'" : ElementName(filePath, id)) +
                ": the browser could not draw it";
        return false;
    }
    return true;
}

bool SvgRasterizer::RasterizeRows(const std::string& id, int width, int height, int top, int bottom,
                                  unsigned char* argb, int stride, std::string& error) const {
    if (!SizeAllowed(width, height, error)) return false;
    top = std::clamp(top, 0, height);
    bottom = std::clamp(bottom, top, height);
    if (top == bottom) return true;
    // The browser draws the whole picture at once: the last one is kept for the next bands.
    _RsvgHandle::Drawn& last = handle->lastDrawn;
    if (last.id != id || last.image.width != width || last.image.height != height ||
        last.image.pixels.empty()) {
        last.image = {};
        if (!Rasterize(id, width, height, last.image, error)) return false;
        last.id = id;
    }
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* src = last.image.pixels.data() + std::size_t(y) * width * 4;
        auto* row = reinterpret_cast<std::uint32_t*>(argb + std::size_t(y) * stride);
        for (int x = 0; x < width; ++x, src += 4) {
            const std::uint32_t a = src[3];
            const auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(src[0]) << 16) | (pre(src[1]) << 8) | pre(src[2]);
        }
    }
    if (bottom == height) last = {}; // the picture is done
    return true;
}

} // namespace platform
