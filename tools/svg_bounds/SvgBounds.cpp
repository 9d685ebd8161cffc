// Measures every sprite file and every element with an id in it, as the game's own SVG renderer
// sees them, and writes the table as JSON: the browser build draws the sprites with the browser's
// renderer and takes the sizes and boxes from this table, so that everything is laid out exactly
// as in the native game.
//   fairytale_svg_bounds ASSETS_DIR OUT.json
#include "platform/render/SvgRasterizer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using platform::SvgBounds;
using platform::SvgRasterizer;

namespace {

nlohmann::json Box(const SvgBounds& b) {
    return nlohmann::json::array({b.x, b.y, b.width, b.height});
}

std::set<std::string> IdsIn(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    static const std::regex idAttribute(R"re(\sid\s*=\s*["']([^"']+)["'])re");
    std::set<std::string> ids;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), idAttribute); it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1].str());
    return ids;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fairytale_svg_bounds ASSETS_DIR OUT.json\n");
        return 2;
    }
    const fs::path assets = argv[1];
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(assets / "sprites"))
        if (entry.is_regular_file() && entry.path().extension() == ".svg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    nlohmann::json table = nlohmann::json::object();
    for (const fs::path& file : files) {
        const std::string key = fs::relative(file, assets).generic_string();
        nlohmann::json entry = nlohmann::json::object();
        std::string error;
        auto svg = SvgRasterizer::Open(file.string(), error);
        if (!svg) {
            entry["error"] = error;
            table[key] = entry;
            continue;
        }
        entry["document"] = Box(*svg->Bounds("", error));
        nlohmann::json elements = nlohmann::json::object();
        for (const std::string& id : IdsIn(file)) {
            if (!svg->HasElement(id)) continue;
            error.clear();
            if (auto box = svg->Bounds(id, error))
                elements[id] = Box(*box);
            else
                elements[id] = error;
        }
        entry["elements"] = elements;
        table[key] = entry;
    }
    std::ofstream out(argv[2]);
    out << table.dump() << "\n";
    if (!out) {
        std::fprintf(stderr, "fairytale_svg_bounds: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
