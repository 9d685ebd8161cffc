#include "gallery/PictureRecord.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game {

using nlohmann::json;

namespace {

json Vec(const glm::vec3& v) {
    return json::array({v.x, v.y, v.z});
}

json Regions(const std::vector<PictureRecord::Region>& regions) {
    json out = json::array();
    for (const auto& r : regions)
        out.push_back(
            {{"path", r.path}, {"color", json::array({r.color.r, r.color.g, r.color.b, r.color.a})}});
    return out;
}

// The reader: each check says where it failed and what it wanted there.
struct Reader {
    std::string& why;

    bool Fail(const std::string& where, const std::string& wanted) {
        why = fmt::format("{}: expected {}", where.empty() ? "/" : where, wanted);
        return false;
    }
    const json* Member(const json& object, const std::string& where, const char* key) {
        auto it = object.find(key);
        if (it == object.end()) {
            Fail(where + "/" + key, "a value here");
            return nullptr;
        }
        return &*it;
    }
    bool Int(const json& object, const std::string& where, const char* key, int low, int high, int& out) {
        const json* v = Member(object, where, key);
        if (!v) return false;
        if (!v->is_number_integer() || v->get<int64_t>() < low || v->get<int64_t>() > high)
            return Fail(where + "/" + key, fmt::format("a whole number from {} to {}", low, high));
        out = static_cast<int>(v->get<int64_t>());
        return true;
    }
    bool Floats(const json* v, const std::string& where, size_t count, float* out, bool unit) {
        const char* wanted = unit ? "four numbers from 0 to 1" : "three numbers";
        if (!v || !v->is_array() || v->size() != count) return Fail(where, wanted);
        for (size_t i = 0; i < count; ++i) {
            const json& n = (*v)[i];
            if (!n.is_number()) return Fail(where, wanted);
            const double d = n.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > 1e6 || (unit && (d < 0.0 || d > 1.0)))
                return Fail(where, wanted);
            out[i] = static_cast<float>(d);
        }
        return true;
    }
    bool Vec3(const json& object, const std::string& where, const char* key, glm::vec3& out) {
        const json* v = Member(object, where, key);
        float f[3];
        if (!v || !Floats(v, where + "/" + key, 3, f, false)) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    bool Text(const json& object, const std::string& where, const char* key, std::string& out) {
        const json* v = Member(object, where, key);
        if (!v) return false;
        if (!v->is_string() || v->get<std::string>().empty() || v->get<std::string>().size() > 512)
            return Fail(where + "/" + key, "a name");
        out = v->get<std::string>();
        return true;
    }
    bool Regions(const json& object, const std::string& where, std::vector<PictureRecord::Region>& out) {
        const json* list = Member(object, where, "regions");
        if (!list) return false;
        if (!list->is_array() || list->size() > PictureRecord::kMaxRegions)
            return Fail(where + "/regions",
                        fmt::format("a list of at most {} parts", PictureRecord::kMaxRegions));
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string at = fmt::format("{}/regions/{}", where, i);
            const json& entry = (*list)[i];
            if (!entry.is_object()) return Fail(at, "an object");
            PictureRecord::Region region;
            float c[4];
            if (!Text(entry, at, "path", region.path)) return false;
            if (!Floats(Member(entry, at, "color"), at + "/color", 4, c, true)) return false;
            region.color = {c[0], c[1], c[2], c[3]};
            out.push_back(std::move(region));
        }
        return true;
    }
};

} // namespace

std::string PictureRecord::EpisodePath() const {
    return "episodes/Scene" + std::to_string(scene) + "Episode" + std::to_string(episode);
}

std::string PictureRecord::ToJson() const {
    json objectList = json::array();
    for (const auto& o : objects)
        objectList.push_back({{"name", o.name},
                              {"position", Vec(o.position)},
                              {"scale", Vec(o.scale)},
                              {"body", Vec(o.body)},
                              {"front", Vec(o.front)},
                              {"regions", Regions(o.regions)}});
    json j = {{"format", kFormat},
              {"scene", scene},
              {"episode", episode},
              {"regions", Regions(regions)},
              {"objects", std::move(objectList)}};
    return j.dump() + "\n";
}

bool PictureRecord::Parse(std::string_view text, PictureRecord& out, std::string& why) {
    out = PictureRecord{};
    Reader read{why};
    if (text.size() > kMaxBytes) return read.Fail("", "at most 1 MB");
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        why = "malformed JSON";
        return false;
    }
    if (!j.is_object()) return read.Fail("", "an object");
    int format = 0;
    if (!read.Int(j, "", "format", 1, 1000000, format)) return false;
    if (format != kFormat)
        return read.Fail("/format", fmt::format("{} (a picture of a newer game?)", kFormat));
    PictureRecord record;
    if (!read.Int(j, "", "scene", 0, 1000, record.scene) ||
        !read.Int(j, "", "episode", 0, 1000, record.episode))
        return false;
    if (!read.Regions(j, "", record.regions)) return false;
    const json* list = read.Member(j, "", "objects");
    if (!list) return false;
    if (!list->is_array() || list->size() > kMaxObjects)
        return read.Fail("/objects", fmt::format("a list of at most {} objects", kMaxObjects));
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = fmt::format("/objects/{}", i);
        const json& entry = (*list)[i];
        if (!entry.is_object()) return read.Fail(at, "an object");
        PlacedObject o;
        if (!read.Text(entry, at, "name", o.name) || !read.Vec3(entry, at, "position", o.position) ||
            !read.Vec3(entry, at, "scale", o.scale) || !read.Vec3(entry, at, "body", o.body) ||
            !read.Vec3(entry, at, "front", o.front) || !read.Regions(entry, at, o.regions))
            return false;
        record.objects.push_back(std::move(o));
    }
    out = std::move(record);
    return true;
}

} // namespace game
