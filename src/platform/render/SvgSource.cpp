#include "platform/render/SvgSource.h"

#include "platform/Assets.h"
#include "platform/render/SvgRasterizer.h"

namespace platform {

std::optional<std::string> ReadSpriteText(const std::string& filePath, std::string& error) {
    std::optional<std::string> text = Assets::ReadText(filePath);
    if (!text) {
        error = "cannot load SVG '" + filePath + "': it cannot be read";
        return std::nullopt;
    }
    // Sprites need no entities, and the XML parser's handling of them (expansion, loops) is where
    // a hostile file does its harm: a file that declares any is refused before it is parsed.
    if (text->find("<!ENTITY") != std::string::npos) {
        error =
            "SVG '" + filePath + "' declares entities (<!ENTITY ...>), which sprites may not; it is not read";
        return std::nullopt;
    }
    return text;
}

SpritePath SpritePath::Parse(const std::string& spritePath) {
    const auto hash = spritePath.find('#');
    if (hash == std::string::npos) return {spritePath, ""};
    return {spritePath.substr(0, hash), spritePath.substr(hash + 1)};
}

bool SvgRasterizer::RasterizeFile(const std::string& spritePath, int width, int height, RgbaImage& out,
                                  std::string& error) {
    const SpritePath path = SpritePath::Parse(spritePath);
    auto svg = Open(path.file, error);
    return svg && svg->Rasterize(path.id, width, height, out, error);
}

} // namespace platform
