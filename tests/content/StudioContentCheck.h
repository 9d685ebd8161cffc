/*
 * CheckEpisode, CheckSceneObjects and CheckIcons are the entry points, and each makes its own
 * Checker, which gathers the problems and keeps the opened SVGs. They parse a JSON file, walk it
 * with small lookup helpers and hand the parts they find to the narrower checks, which report into
 * the same Checker. A problem is recorded and the walk goes on where it can, so one run lists many
 * faults; it turns back only where a file or a needed object is absent. The lookups return
 * pointers into the parsed JSON, which must therefore outlive them and stay unchanged.
 */
#pragma once

// Checks of the studio's authored content, file by file: an episode template ("episodes/Scene<n>Episode<m>")
// and a scene's objects ("SceneObjectsConfig/SceneObjects<n>" with its palette and placeable objects).
// Each check returns the problems it found, one line each naming the file and the place; none means
// the content is sound. The files are read as the game finds them (Assets roots, fixtures first).

#include "platform/Assets.h"
#include "platform/render/SpriteOutline.h"
#include "platform/render/SvgRasterizer.h"

#include <array>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace studio_content {

using nlohmann::json;

// The picture's layout: 100 picture units make one frame unit (a world unit before the episode
// root's scale), and every part a child taps lies inside the frame, clear of the studio's button
// row along the top and its panels along the bottom.
constexpr double kPictureUnit = 100.0;
// With 100 picture units to a frame unit, the 16 units from left to right are 1600 picture units.
// The bottom and top limits are tighter than the frame's own edges at -5 and 5.
constexpr double kSafeLeft = -8, kSafeRight = 8, kSafeBottom = -4.1, kSafeTop = 4.8; // frame units
constexpr int kMinColourable = 8, kMinPieces = 3, kMaxPieces = 6, kMinColours = 8, kMinObjects = 8;
constexpr double kMinColourDifference = 15.0; // CIE76 distance: colours a child tells apart

class Checker {
public:
    // In the order found. The entry points return this list as their result.
    std::vector<std::string> problems;

    // Only records the problem. A caller that cannot go on must return by itself.
    void Fail(const std::string& where, const std::string& what) { problems.push_back(where + ": " + what); }

    std::optional<json> ReadJson(const std::string& relative) {
        auto file = platform::Assets::Resolve(relative);
        if (!file) {
            Fail(relative, "missing");
            return std::nullopt;
        }
        auto text = platform::Assets::ReadText(*file);
        // Parsing runs with exceptions off, so bad text gives a discarded value. A file that
        // resolves but cannot be read is parsed as empty text and ends in the same report.
        json j = json::parse(text ? *text : std::string(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            Fail(relative, "not a JSON object");
            return std::nullopt;
        }
        return j;
    }

    // The SVG of a sprite path ("file.svg#id"), opened once; null (and a problem) when unreadable.
    platform::SvgRasterizer* Svg(const std::string& where, const std::string& spritePath) {
        // Without a '#' find returns npos and substr takes the whole string, so a bare file name,
        // as CheckIcons passes, works too.
        const std::string file = spritePath.substr(0, spritePath.find('#'));
        auto found = svgs_.find(file);
        if (found == svgs_.end()) {
            std::unique_ptr<platform::SvgRasterizer> svg;
            std::string error;
            if (auto path = platform::Assets::Resolve("sprites/" + file))
                svg = platform::SvgRasterizer::Open(path->string(), error);
            // A failed open is stored as null, so a broken file is tried only once.
            found = svgs_.emplace(file, std::move(svg)).first;
        }
        // Reported for each use, not once for each file, so every place that names the broken
        // sprite gets its own line.
        if (!found->second) Fail(where, "sprite file '" + file + "' is missing or broken");
        // The map keeps ownership. Later insertions into a std::map do not move its entries, so
        // the pointer holds for as long as the Checker lives.
        return found->second.get();
    }

    // The ink box of one element, in picture units, or nullopt (and a problem).
    std::optional<platform::SvgBounds> Element(const std::string& where, const std::string& spritePath) {
        const auto hash = spritePath.find('#');
        if (hash == std::string::npos) {
            Fail(where, "sprite '" + spritePath + "' names no element");
            return std::nullopt;
        }
        platform::SvgRasterizer* svg = Svg(where, spritePath);
        if (!svg) return std::nullopt;
        std::string error;
        auto bounds = svg->Bounds(spritePath.substr(hash + 1), error);
        if (!bounds) Fail(where, error);
        return bounds;
    }

    // Gives the box whose width and height CheckPart takes as the picture's frame. An unreadable
    // file is reported through Svg, but a box that cannot be worked out only yields nullopt,
    // without a problem.
    std::optional<platform::SvgBounds> Document(const std::string& where, const std::string& spritePath) {
        platform::SvgRasterizer* svg = Svg(where, spritePath);
        if (!svg) return std::nullopt;
        std::string error;
        return svg->Bounds("", error);
    }

private:
    std::map<std::string, std::unique_ptr<platform::SvgRasterizer>> svgs_;
};

// The first component of the type, or null when there is none or the list is absent. Callers use
// null to mean that the part does not have this component.
inline const json* Component(const json& object, const std::string& type) {
    if (!object.contains("components") || !object["components"].is_array()) return nullptr;
    for (const json& c : object["components"])
        if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

// Both place and name must match: Child(piece, 2, "Slot") is null when the slot stands at index 1.
// Use it where the order of the children is part of the format, and ChildNamed where it is not.
inline const json* Child(const json& object, size_t index, const std::string& name) {
    if (!object.contains("children") || !object["children"].is_array() || object["children"].size() <= index)
        return nullptr;
    const json& c = object["children"][index];
    return c.is_object() && c.value("name", "") == name ? &c : nullptr;
}

// Takes the first match, wherever it stands. CheckEpisode reports repeated part names for this
// reason.
inline const json* ChildNamed(const json& object, const std::string& name) {
    if (!object.contains("children") || !object["children"].is_array()) return nullptr;
    for (const json& c : object["children"])
        if (c.is_object() && c.value("name", "") == name) return &c;
    return nullptr;
}

// The object at a template path ("AnimationHolder/Sun"), from the template's root.
inline const json* AtPath(const json& root, const std::string& path) {
    const json* at = &root;
    size_t start = 0;
    // Each round takes one name and steps down to that child. For "AnimationHolder/Sun" the slash
    // is at 15, so the first name is characters 0 to 14 and the next search starts at 16; finding
    // no further slash, it takes the rest, "Sun", and stops. A name that is not found makes `at`
    // null and ends the walk.
    while (at && start <= path.size()) {
        const size_t slash = path.find('/', start);
        at = ChildNamed(*at,
                        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

// Accepts "#rrggbb", "#rrggbbaa" or an array of three or four numbers from 0 to 1, and returns
// red, green and blue from 0 to 1. Thus "#FF8000" gives 1, 0.502 and 0. The fourth value is left
// out of the result, so two colours that differ only there compare as the same.
inline std::optional<std::array<double, 3>> ParseColour(const json& c) {
    if (c.is_string()) {
        const std::string s = c.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
        std::array<double, 3> rgb{};
        for (int i = 0; i < 3; ++i) {
            const std::string hex = s.substr(1 + 2 * i, 2);
            // Must come before stoi, which throws on text without a digit and would read "1g" as
            // 1.
            if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
            rgb[i] = std::stoi(hex, nullptr, 16) / 255.0;
        }
        return rgb;
    }
    if (c.is_array() && (c.size() == 3 || c.size() == 4)) {
        std::array<double, 3> rgb{};
        for (int i = 0; i < 3; ++i) {
            if (!c[i].is_number() || c[i].get<double>() < 0 || c[i].get<double>() > 1) return std::nullopt;
            rgb[i] = c[i].get<double>();
        }
        return rgb;
    }
    return std::nullopt;
}

// sRGB (0..1) to CIE L*a*b* (D65).
inline std::array<double, 3> Lab(const std::array<double, 3>& rgb) {
    double lin[3];
    // Undoes the sRGB curve first, since the matrix below holds for linear light only.
    for (int i = 0; i < 3; ++i)
        lin[i] = rgb[i] <= 0.04045 ? rgb[i] / 12.92 : std::pow((rgb[i] + 0.055) / 1.055, 2.4);
    // Dividing by the white point brings white to about 1 on all three axes, so white comes out as
    // L 100 with a and b near 0.
    const double x = (0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.95047;
    const double y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
    const double z = (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.08883;
    // The cube root gives way to a straight line near zero. At t = 0 it yields 16/116, which makes
    // L exactly 0 for black.
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Straight-line distance in Lab, the same in either order. Black and white are about 100 apart,
// which gives a scale for kMinColourDifference.
inline double ColourDifference(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    const auto la = Lab(a), lb = Lab(b);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

// Allows for rounded numbers in the files: 0.02 frame units are 2 picture units. Against 1.5, a
// value of 1.49 passes and 1.47 does not.
inline bool Near(double a, double b) {
    return std::abs(a - b) <= 0.02;
}

// The animation controllers a part may play its click on: layer 1 must hold a state "OnClick".
inline void CheckClickController(Checker& c, const std::string& where, const json& controller) {
    if (!controller.contains("controller") || !controller["controller"].is_object() ||
        !controller["controller"].contains("asset")) {
        c.Fail(where, "an AnimationController without a controller asset");
        return;
    }
    const std::string asset = controller["controller"].value("asset", "");
    auto anim = c.ReadJson("animations/" + asset + ".json");
    if (!anim) return;
    const json& layers = (*anim)["layers"];
    bool found = false;
    if (layers.is_array() && layers.size() >= 2 && layers[1].contains("states"))
        for (const json& s : layers[1]["states"])
            found = found || s.value("name", "") == "OnClick";
    // Filed under the animation's own file, since that is where the state has to be added. A
    // missing asset is filed under the part instead.
    if (!found) c.Fail("animations/" + asset + ".json", "layer 1 has no state \"OnClick\"");
}

// Running totals for one episode. CheckPart raises all but `pieces`, for parts of the picture and
// puzzle pieces alike, and CheckEpisode compares them with the limits at the end.
struct EpisodeFacts {
    int colourable = 0, complexDrawables = 0, colorizeDefaults = 0, clickAnimations = 0, pieces = 0;
};

// One part of the picture: a white region drawn by its sprite, with a collider of its shape.
inline void CheckPart(Checker& c, const std::string& file, const std::string& spriteFile, const json& root,
                      const json& part, const std::string& where, glm::dvec2 position, bool isPiece,
                      EpisodeFacts& facts) {
    // A part without a tag is read as "Untagged" and so is reported like any other wrong tag.
    const std::string tag = part.value("tag", "Untagged");
    if (tag != "Sky" && tag != "Background" && tag != "Drawable")
        c.Fail(file, where + ": tag \"" + tag + "\" is none of Sky, Background, Drawable");
    if (tag != "Sky") ++facts.colourable;
    // The key itself is refused, whatever its value.
    if (part.contains("transform") && part["transform"].contains("scale"))
        c.Fail(file, where + ": a part keeps scale 1 (its click animation scales it)");
    const json* renderer = Component(part, "SpriteRenderer");
    if (!renderer) {
        c.Fail(file, where + ": no SpriteRenderer");
        // Everything below needs the sprite, so a part without a renderer also adds nothing to the
        // counts of special components.
        return;
    }
    const std::string sprite = renderer->value("sprite", "");
    if (sprite.rfind(spriteFile + "#", 0) != 0)
        c.Fail(file, where + ": sprite '" + sprite + "' is not an element of " + spriteFile);
    const auto ink = c.Element(file + " " + where, sprite);
    const auto frame = c.Document(file + " " + where, sprite);
    const json size = renderer->value("size", json::array());
    if (ink && frame && size.is_array() && size.size() == 2) {
        const double w = ink->width / kPictureUnit, h = ink->height / kPictureUnit;
        // The SVG measures from the top left with y down, the template from the centre with y up.
        // In a frame of 1600 x 1000, an ink box at (200, 100) of 300 x 200 gives size 3 x 2, x =
        // (200 + 150 - 800) / 100 = -4.5 and y = (500 - 100 - 100) / 100 = 3.
        const double x = (ink->x + ink->width / 2 - frame->width / 2) / kPictureUnit;
        const double y = (frame->height / 2 - ink->y - ink->height / 2) / kPictureUnit;
        if (!Near(size[0].get<double>(), w) || !Near(size[1].get<double>(), h))
            c.Fail(file, where + ": size does not match the sprite's box " + std::to_string(w) + " x " +
                             std::to_string(h));
        if (!Near(position.x, x) || !Near(position.y, y))
            c.Fail(file, where + ": position is not the sprite's place in the picture (" + std::to_string(x) +
                             ", " + std::to_string(y) + ")");
        const double left = x - w / 2, right = x + w / 2, bottom = y - h / 2, top = y + h / 2;
        // Sky and Background regions may run under the buttons and to the edges; only Drawables
        // and puzzle pieces must stay clear. The sides get 0.05 of slack, the bottom and top none.
        if ((tag == "Drawable" || isPiece) &&
            (left < kSafeLeft - 0.05 || right > kSafeRight + 0.05 || bottom < kSafeBottom || top > kSafeTop))
            c.Fail(file, where + ": reaches under the studio's buttons or panels, or out of the picture");
    } else if (ink) {
        c.Fail(file, where + ": SpriteRenderer needs a size [w, h]");
    }
    const json* collider = Component(part, "PolygonCollider");
    const json points = collider ? collider->value("points", json::array()) : json::array();
    if (!collider || !points.is_array() || points.size() < 3) {
        c.Fail(file, where + ": no PolygonCollider with the outline of the region");
    } else if (ink && size.is_array() && size.size() == 2) {
        // the outline the game would trace from the sprite, to compare the authored one with
        std::vector<glm::vec2> traced;
        float aspect = 0;
        std::string error;
        const double w = size[0].get<double>(), h = size[1].get<double>();
        if (!platform::SpriteOutlineUnits(sprite, traced, aspect, error) || traced.size() < 3) {
            c.Fail(file, where + ": its sprite has no outline to tap (" + error + ")");
        } else {
            std::vector<glm::dvec2> authored, fromSprite;
            for (const json& p : points)
                authored.push_back({p[0].get<double>(), p[1].get<double>()});
            // Traced points run from 0 to 1 with y down. This turns them into units around the
            // part's centre with y up, as the authored points are: for a 3 x 2 part, (0, 0)
            // becomes (-1.5, 1). Without it the two outlines could not be compared.
            for (const glm::vec2& uv : traced)
                fromSprite.push_back({(uv.x - 0.5) * w, (0.5 - uv.y) * h});
            const auto box = [](const std::vector<glm::dvec2>& pts) {
                // Holds min x, min y, max x and max y. It starts inside out, so the first point
                // sets all four.
                glm::dvec4 b{1e9, 1e9, -1e9, -1e9};
                for (const auto& p : pts)
                    b = {std::min(b.x, p.x), std::min(b.y, p.y), std::max(b.z, p.x), std::max(b.w, p.y)};
                return b;
            };
            // The shoelace formula. The index wraps so that the first point is paired with the
            // last and the outline closes, and the absolute value makes clockwise and
            // anticlockwise outlines equal.
            const auto area = [](const std::vector<glm::dvec2>& pts) {
                double a = 0;
                for (size_t i = 0; i < pts.size(); ++i) {
                    const auto& p = pts[(i + pts.size() - 1) % pts.size()];
                    a += p.x * pts[i].y - pts[i].x * p.y;
                }
                return std::abs(a) / 2;
            };
            const glm::dvec4 ba = box(authored), bs = box(fromSprite);
            // Each edge may be off by 6% of the size, but never less than 0.05 is allowed, so that
            // tiny parts do not fail on rounding. A width of 3 allows 0.18; a width of 0.5 would
            // allow 0.03 and gets 0.05.
            const double tx = std::max(0.06 * w, 0.05), ty = std::max(0.06 * h, 0.05);
            // Two shapes can share a box and still differ, so the areas are compared as well. An
            // authored area of 1 over a traced 2.5 gives 0.4 and fails. The range reaches further
            // up than down, so a loose outline passes more easily than one that misses much of the
            // region. The lower bound on the divisor avoids dividing by zero.
            const double ratio = area(authored) / std::max(area(fromSprite), 1e-9);
            if (std::abs(ba.x - bs.x) > tx || std::abs(ba.z - bs.z) > tx || std::abs(ba.y - bs.y) > ty ||
                std::abs(ba.w - bs.w) > ty || ratio < 0.5 || ratio > 3.0)
                c.Fail(file, where + ": its collider is not the shape of its sprite (area " +
                                 std::to_string(ratio) + " of the traced one)");
        }
    }
    if (const json* complex = Component(part, "ComplexDrawable")) {
        ++facts.complexDrawables;
        const json objects = complex->value("objects", json::array());
        if (!objects.is_array() || objects.empty()) c.Fail(file, where + ": ComplexDrawable lists nothing");
        for (const json& ref : objects) {
            const std::string path = ref.is_object() ? ref.value("ref", "") : "";
            // References are paths from the template's root, not from this part. The test for a
            // part listing itself compares addresses, so `part` must be a reference into the same
            // parsed `root` and not a copy.
            const json* target = AtPath(root, path);
            if (!target || !Component(*target, "SpriteRenderer"))
                c.Fail(file,
                       where + ": ComplexDrawable lists '" + path + "', which is no part of the picture");
            else if (target == &part)
                c.Fail(file, where + ": ComplexDrawable lists the part itself");
        }
    }
    if (const json* colorize = Component(part, "ColorizeDefault")) {
        ++facts.colorizeDefaults;
        if (!colorize->contains("interactionColor") || !ParseColour((*colorize)["interactionColor"]))
            c.Fail(file, where + ": ColorizeDefault needs an interactionColor");
    }
    if (const json* anim = Component(part, "AnimationController")) {
        // Counted before the controller is checked, so a faulty controller is reported once as
        // itself and not also as an episode without click animations.
        ++facts.clickAnimations;
        CheckClickController(c, file + " " + where, *anim);
    }
}

// An object without a position sits at the origin. Only x and y are read.
inline glm::dvec2 Position(const json& object) {
    if (!object.contains("transform") || !object["transform"].contains("position")) return {0, 0};
    const json& p = object["transform"]["position"];
    return {p[0].get<double>(), p[1].get<double>()};
}

inline std::vector<std::string> CheckEpisode(int scene, int episode) {
    Checker c;
    // Scene 2 and episode 3 give "resources/episodes/Scene2Episode3.json", drawn from
    // "studio/Scene2Episode3.svg". The root's name must be the same.
    const std::string name = "Scene" + std::to_string(scene) + "Episode" + std::to_string(episode);
    const std::string file = "resources/episodes/" + name + ".json";
    const std::string spriteFile = "studio/" + name + ".svg";
    auto root = c.ReadJson(file);
    if (!root) return c.problems;
    if (root->value("name", "") != name) c.Fail(file, "the root is not named " + name);
    // The scale has to be one positive number; an array of three is refused.
    if (!root->contains("transform") || !(*root)["transform"].contains("scale") ||
        !(*root)["transform"]["scale"].is_number() || (*root)["transform"]["scale"].get<double>() <= 0)
        c.Fail(file, "the root needs a scale (the picture's frame is 16 x 10 units before it)");
    EpisodeFacts facts;
    // One set for the picture's parts and the puzzle pieces together, so a piece may not share a
    // name with a part either.
    std::set<std::string> names;
    const auto unique = [&](const std::string& where, const json& part) {
        if (!names.insert(part.value("name", "")).second)
            c.Fail(file, where + ": a second part of that name (references by name would be ambiguous)");
    };
    // Found by index as well as name, so swapping the two is a problem even though both are there.
    const json* holder = Child(*root, 0, "AnimationHolder");
    const json* pieces = Child(*root, 1, "PuzzlePieces");
    if (!holder || !holder->contains("children") || (*holder)["children"].empty()) {
        c.Fail(file, "child 0 must be \"AnimationHolder\" holding the picture's parts");
    } else {
        const json& parts = (*holder)["children"];
        if (parts[0].value("tag", "") != "Sky")
            c.Fail(file, "the first part (drawn behind all) is not the sky");
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string where =
                "/children/0/children/" + std::to_string(i) + " (" + parts[i].value("name", "") + ")";
            unique(where, parts[i]);
            CheckPart(c, file, spriteFile, *root, parts[i], where, Position(parts[i]), false, facts);
        }
    }
    if (!pieces || !pieces->contains("children")) {
        c.Fail(file, "child 1 must be \"PuzzlePieces\"");
    } else {
        const json& list = (*pieces)["children"];
        // Counts every entry of the list, including those skipped below as malformed, so a broken
        // piece does not also cause a complaint about the number of pieces.
        facts.pieces = int(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const json& piece = list[i];
            const std::string pieceName = piece.value("name", "");
            const std::string where = "/children/1/children/" + std::to_string(i) + " (" + pieceName + ")";
            const json* body = Child(piece, 0, "Body");
            const json* picture = body ? Child(*body, 0, "Picture") : nullptr;
            if (!picture) {
                c.Fail(file,
                       where + ": child 0 must be \"Body\" with the piece's \"Picture\" as its child 0");
                continue;
            }
            if (!Child(piece, 1, "Front")) c.Fail(file, where + ": child 1 must be \"Front\"");
            unique(where, piece);
            // The sprite and collider are on the Picture, but the place in the frame is that of
            // the piece itself. Passing true applies the safe area whatever the tag.
            CheckPart(c, file, spriteFile, *root, *picture, where + "/Body/Picture", Position(piece), true,
                      facts);
            const json* slot = Child(piece, 2, "Slot");
            const json* slotRenderer = slot ? Component(*slot, "SpriteRenderer") : nullptr;
            // A slot without an "active" key counts as active, so the file must say false
            // outright.
            if (!slotRenderer || slot->value("active", true)) {
                c.Fail(file, where + ": child 2 must be an inactive \"Slot\" showing where the piece goes");
            } else if (slotRenderer->value("sprite", "") != spriteFile + "#" + pieceName + "_slot") {
                c.Fail(file, where + ": the Slot does not show " + spriteFile + "#" + pieceName + "_slot");
            } else if (auto ink =
                           c.Element(file + " " + where + "/Slot", slotRenderer->value("sprite", ""))) {
                // The two sizes are compared as written, without the tolerance of Near, so they
                // must hold the same numbers.
                const json* pictureRenderer = Component(*picture, "SpriteRenderer");
                if (pictureRenderer &&
                    slotRenderer->value("size", json()) != pictureRenderer->value("size", json()))
                    c.Fail(file, where + ": the Slot is not the size of the piece");
            }
        }
    }
    // The totals are judged only now, after both lists have been walked, because puzzle pieces
    // count towards them as well.
    if (facts.colourable < kMinColourable)
        c.Fail(file, std::to_string(facts.colourable) + " regions to colour, fewer than " +
                         std::to_string(kMinColourable));
    if (facts.complexDrawables < 1) c.Fail(file, "no region paints others with it (ComplexDrawable)");
    if (facts.colorizeDefaults < 1) c.Fail(file, "no part with its own colour (ColorizeDefault)");
    if (facts.clickAnimations < 1) c.Fail(file, "no part plays \"OnClick\"");
    if (facts.pieces < kMinPieces || facts.pieces > kMaxPieces)
        c.Fail(file, std::to_string(facts.pieces) + " puzzle pieces, not 3 to 6");
    return c.problems;
}

inline void CheckPlaceableObject(Checker& c, const std::string& asset) {
    const std::string file = "resources/" + asset + ".json";
    auto root = c.ReadJson(file);
    if (!root) return;
    const json* body = Child(*root, 0, "Body");
    const json* picture = body ? Child(*body, 0, "Picture") : nullptr;
    const json* renderer = picture ? Component(*picture, "SpriteRenderer") : nullptr;
    if (!renderer) {
        c.Fail(file, "child 0 must be \"Body\" with a \"Picture\" drawn by a SpriteRenderer");
    } else {
        const std::string sprite = renderer->value("sprite", "");
        const json size = renderer->value("size", json::array());
        if (auto ink = c.Element(file, sprite)) {
            // Only the proportions matter, since a placeable object may have any size. For an ink
            // box of 300 x 200, a size of [1.2, 0.8] has the same ratio, 1.5, and passes, while
            // [1.2, 1.0] gives 1.2 and fails. The height is tested first, so the division never
            // meets zero.
            if (!size.is_array() || size.size() != 2 || size[1].get<double>() <= 0 ||
                std::abs(size[0].get<double>() / size[1].get<double>() - ink->width / ink->height) > 0.02)
                c.Fail(file, "the Picture's size does not keep the sprite's shape");
        }
    }
    const json* front = Child(*root, 1, "Front");
    // The limits object is Front's first child under any name; TopLimit may stand anywhere among
    // its children.
    const json* limits = front && front->contains("children") && !(*front)["children"].empty()
                             ? &(*front)["children"][0]
                             : nullptr;
    if (!limits || !ChildNamed(*limits, "TopLimit"))
        c.Fail(file, "child 1 must be \"Front\" whose first child holds \"TopLimit\"");
}

inline std::vector<std::string> CheckSceneObjects(int scene) {
    Checker c;
    const std::string file = "resources/SceneObjectsConfig/SceneObjects" + std::to_string(scene) + ".json";
    auto root = c.ReadJson(file);
    if (!root) return c.problems;
    if (root->value("type", "") != "SceneObjects") c.Fail(file, "type is not SceneObjects");
    const json palette = root->value("colorPalette", json());
    if (!palette.is_object() || !palette.contains("asset")) {
        c.Fail(file, "/colorPalette: the scene has no palette");
    } else {
        const std::string paletteFile = "resources/" + palette.value("asset", "") + ".json";
        if (auto p = c.ReadJson(paletteFile)) {
            if (p->value("type", "") != "ColorPalette") c.Fail(paletteFile, "type is not ColorPalette");
            const json colours = p->value("colors", json::array());
            std::vector<std::array<double, 3>> parsed;
            for (size_t i = 0; colours.is_array() && i < colours.size(); ++i) {
                if (auto rgb = ParseColour(colours[i]))
                    parsed.push_back(*rgb);
                else
                    c.Fail(paletteFile, "/colors/" + std::to_string(i) + ": not a colour");
            }
            // Counts the colours that could be read, so unreadable entries do not help to reach
            // the minimum.
            if (int(parsed.size()) < kMinColours)
                c.Fail(paletteFile,
                       std::to_string(parsed.size()) + " colours, fewer than " + std::to_string(kMinColours));
            // Starting j after i compares each pair once: 8 colours make 28 comparisons. One pair
            // that is too close gives one problem.
            for (size_t i = 0; i < parsed.size(); ++i)
                for (size_t j = i + 1; j < parsed.size(); ++j)
                    if (ColourDifference(parsed[i], parsed[j]) < kMinColourDifference)
                        c.Fail(paletteFile, "/colors/" + std::to_string(i) + " and /colors/" +
                                                std::to_string(j) + " look alike");
            const json index = p->value("defaultColorIndex", json());
            // Negative values are ruled out before the index is read as unsigned, where -1 would
            // turn into a huge number. With 8 colours, 0 to 7 pass.
            if (!index.is_number_integer() || index.get<int>() < 0 || index.get<size_t>() >= colours.size())
                c.Fail(paletteFile, "/defaultColorIndex: not an index into the colours");
        }
    }
    const json objects = root->value("objects", json::array());
    if (!objects.is_array() || int(objects.size()) < kMinObjects)
        c.Fail(file, "/objects: fewer than " + std::to_string(kMinObjects) + " placeable objects");
    // An entry without an object is skipped after its report and the rest are still checked. A
    // wrong localScale does not stop the check of the object it belongs to.
    for (size_t i = 0; objects.is_array() && i < objects.size(); ++i) {
        const json& entry = objects[i];
        const json obj = entry.value("obj", json());
        const json scale = entry.value("localScale", json());
        if (!obj.is_object() || !obj.contains("asset")) {
            c.Fail(file, "/objects/" + std::to_string(i) + ": no object");
            continue;
        }
        if (!scale.is_array() || scale.size() != 3)
            c.Fail(file, "/objects/" + std::to_string(i) + ": localScale needs three numbers");
        CheckPlaceableObject(c, obj.value("asset", ""));
    }
    return c.problems;
}

// The icons the scene and episode buttons show.
inline std::vector<std::string> CheckIcons(int scene, int episodes) {
    Checker c;
    // One icon for the scene and one for each episode, counted from 1: scene 2 with 3 episodes
    // makes four files.
    std::vector<std::string> icons{"studio/icons/Scene" + std::to_string(scene) + ".svg"};
    for (int m = 1; m <= episodes; ++m)
        icons.push_back("studio/icons/Scene" + std::to_string(scene) + "Episode" + std::to_string(m) +
                        ".svg");
    // A missing icon is reported while the document is opened and yields no frame, so it does not
    // also get the message about drawing nothing.
    for (const std::string& icon : icons)
        if (auto frame = c.Document(icon, icon); frame && (frame->width <= 0 || frame->height <= 0))
            c.Fail(icon, "draws nothing");
    return c.problems;
}

} // namespace studio_content
