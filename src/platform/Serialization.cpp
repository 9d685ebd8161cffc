#include "platform/Serialization.h"

#include "platform/Component.h"
#include "platform/DataAsset.h"
#include "platform/JsonText.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace platform {

using nlohmann::json;

// Throws, so code after a failed check never runs; the readers rely on this and convert values
// without testing again.
void LoadContext::Fail(const std::string& what) const {
    FailAt(pointer_, what);
}

// Takes the place explicitly for work that runs after reading has moved on, such as a queued
// reference. An empty pointer means the whole document and is shown as "/".
void LoadContext::FailAt(const std::string& pointer, const std::string& what) const {
    throw LoadError(fmt::format("{}: {}: {}", file_, pointer.empty() ? "/" : pointer, what));
}

// Keeps plain pointers, so the objects must stay alive until the queued references have been
// resolved.
void LoadContext::SetRoots(std::vector<SceneObject*> roots, bool templateFile) {
    roots_ = std::move(roots);
    templateFile_ = templateFile;
}

// Returns null when nothing matches; the caller words the error. In a scene the first segment
// names a root and the rest is looked up below it: "A/B/C" finds root "A", then its child path
// "B/C".
SceneObject* LoadContext::ResolvePath(const std::string& path) const {
    if (templateFile_) {
        // In a template, paths start below the template's root; "" is the root itself.
        if (roots_.empty()) return nullptr;
        return path.empty() || path == "." ? roots_.front() : roots_.front()->FindChild(path);
    }
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->name != rootName) continue;
        if (slash == std::string::npos) return root;
        // A miss does not end the search: another root may share the name and hold the child.
        if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void LoadContext::ResolveDeferred() {
    // Resolving may defer more (a reference inside a record of a reference): index loop.
    for (size_t i = 0; i < deferred_.size(); ++i)
        deferred_[i]();
    // Reached only if every entry resolved, since a failing one throws out of the loop.
    deferred_.clear();
}

std::string JsonTypeName(const json& j) {
    switch (j.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "a boolean";
    // The JSON library stores non-negative parsed integers as unsigned, so both kinds must read
    // the same to an author.
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return "an integer";
    case json::value_t::number_float:
        return "a number";
    case json::value_t::string:
        return "a string";
    case json::value_t::array:
        return "an array";
    case json::value_t::object:
        return "an object";
    default:
        return "something else";
    }
}

void ExpectType(const json& j, bool ok, const char* expected, LoadContext& ctx) {
    if (!ok) ctx.Fail(fmt::format("expected {}, got {}", expected, JsonTypeName(j)));
}

bool JsonIsNull(const json& j) {
    return j.is_null();
}

bool ReadBool(const json& j, LoadContext& ctx) {
    ExpectType(j, j.is_boolean(), "a boolean", ctx);
    return j.get<bool>();
}

// Values stored as unsigned are compared as unsigned, because one above the signed range would
// wrap: 18446744073709551615 would turn into -1 and could pass as a small number.
long long ReadInteger(const json& j, LoadContext& ctx, long long min, long long max) {
    ExpectType(j, j.is_number_integer(), "an integer", ctx);
    bool inRange = j.is_number_unsigned()
                       ? j.get<unsigned long long>() <= static_cast<unsigned long long>(max)
                       : j.get<long long>() >= min && j.get<long long>() <= max;
    if (!inRange) ctx.Fail(fmt::format("expected an integer from {} to {}, got {}", min, max, j.dump()));
    return j.get<long long>();
}

double ReadNumber(const json& j, LoadContext& ctx, double maxMagnitude) {
    ExpectType(j, j.is_number(), "a number", ctx);
    const double v = j.get<double>();
    // Written as a negated "<=" so that NaN, which fails every comparison, is refused too.
    if (!(std::fabs(v) <= maxMagnitude)) ctx.Fail(fmt::format("the number {} is out of range", j.dump()));
    return v;
}

std::string ReadString(const json& j, LoadContext& ctx) {
    ExpectType(j, j.is_string(), "a string", ctx);
    return j.get<std::string>();
}

size_t ReadArraySize(const json& j, LoadContext& ctx) {
    ExpectType(j, j.is_array(), "an array", ctx);
    return j.size();
}

// Const indexing checks no bounds, so the index must be below the size ReadArraySize returned.
const json& ArrayItem(const json& j, size_t index) {
    return j[index];
}

void ReadFields(const TypeInfo& type, void* self, const json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> skip) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
        LoadContext::Scope scope(ctx, it.key());
        // "name+": the entries are added to the list the field has.
        const bool append = it.key().size() > 1 && it.key().back() == '+';
        const std::string_view name =
            append ? std::string_view(it.key()).substr(0, it.key().size() - 1) : std::string_view(it.key());
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = type.FindField(name, &owner);
        if (!field) ctx.Fail(fmt::format("unknown field \"{}\" of {}", name, type.name));
        if (append && !field->isList)
            ctx.Fail(fmt::format("\"{}\" is not a list, so nothing can be added to it", name));
        ctx.RequestAppend(append);
        field->read(type.CastTo(self, *owner), it.value(), ctx);
    }
}

void ReadRecord(const TypeInfo& type, void* record, const json& j, LoadContext& ctx) {
    ExpectType(j, j.is_object(), ("an object (" + type.name + ")").c_str(), ctx);
    ReadFields(type, record, j, ctx, {});
}

// Both pointers must point at a `type`, as the casts start from it. Each step casts them to the
// level that declares the fields, so inherited fields are copied too.
void CopyRecord(const TypeInfo& type, void* dst, const void* src) {
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        void* d = type.CastTo(dst, *t);
        const void* s = type.CastTo(const_cast<void*>(src), *t);
        for (const FieldInfo& f : t->fields)
            f.copy(d, s);
    }
}

// Walks the levels as CopyRecord does, handing `remap` to each field's own function.
void RemapRecord(const TypeInfo& type, void* record, const RefRemap& remap) {
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        void* r = type.CastTo(record, *t);
        for (const FieldInfo& f : t->fields)
            f.remap(r, remap);
    }
}

int ReadEnum(const TypeInfo& type, const json& j, LoadContext& ctx) {
    if (j.is_number_integer()) return j.get<int>();
    ExpectType(j, j.is_string(), ("a member name of " + type.name).c_str(), ctx);
    const EnumMember* m = type.FindEnum(j.get<std::string>());
    if (!m) ctx.Fail(fmt::format("\"{}\" is not a member of {}", j.get<std::string>(), type.name));
    return m->value;
}

namespace {

// The object, transform or component a reference names on a resolved object.
Object* PickTarget(SceneObject& target, std::type_index wanted, const std::string& componentName,
                   const LoadContext& ctx, const std::string& pointer, const std::string& path) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    if (componentName.empty()) {
        // These two are not looked up as components: the object itself is the answer.
        if (wanted == typeid(SceneObject) || wanted == typeid(Object)) return &target;
        if (wanted == typeid(Transform)) return &target.transform();
    }
    // Null when the wanted type is not registered; a component named in the file then goes without
    // the check against it.
    const TypeInfo* want = registry.Find(wanted);
    const TypeInfo* type = componentName.empty() ? want : registry.Find(componentName);
    if (!type) ctx.FailAt(pointer, fmt::format("unknown component type \"{}\"", componentName));
    // A derived type is accepted where its base is wanted, but not the reverse.
    if (want && !type->IsA(*want))
        ctx.FailAt(pointer, fmt::format("a {} is not a {}", type->name, want->name));
    // A transform of a special type can itself be what the reference names, so it is tried before
    // the components.
    if (!target.transform().IsPlain()) {
        const TypeInfo* tt = registry.OfObject(target.transform());
        if (tt && tt->IsA(*type)) return &target.transform();
    }
    Component* c = target.GetComponent(*type);
    if (!c) ctx.FailAt(pointer, fmt::format("the object at \"{}\" has no {}", path, type->name));
    return c;
}

} // namespace

// Checks the shape at once but looks up the target later, since the object may not exist yet while
// the file is being read. `assign` gets the result from ResolveDeferred, so whatever it writes to
// must still be alive then.
void ReadObjectRef(const json& j, LoadContext& ctx, std::type_index wanted,
                   std::function<void(Object*)> assign) {
    ExpectType(j, j.is_object() && j.contains("ref") && j["ref"].is_string(),
               "a reference {\"ref\": \"path\"}", ctx);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "ref" && it.key() != "component")
            ctx.Fail(fmt::format("unknown key \"{}\" in a reference", it.key()));
    std::string path = j["ref"].get<std::string>();
    std::string component;
    if (j.contains("component")) {
        LoadContext::Scope scope(ctx, "component");
        ExpectType(j["component"], j["component"].is_string(), "a component type name", ctx);
        component = j["component"].get<std::string>();
    }
    // Saved now because the context's own pointer will have moved on when the closure runs.
    std::string pointer = ctx.pointer();
    // The context is captured by reference and must outlive the queue; the strings are copied.
    ctx.Defer([&ctx, path, component, pointer, wanted, assign = std::move(assign)] {
        SceneObject* target = ctx.ResolvePath(path);
        if (!target)
            ctx.FailAt(pointer, fmt::format("a reference that resolves, but nothing is at \"{}\"", path));
        assign(PickTarget(*target, wanted, component, ctx, pointer, path));
    });
}

// Unlike an object reference, the asset is loaded right here. Only a LoadError is reworded; other
// exceptions pass through unchanged.
std::shared_ptr<DataAsset> ReadAssetRef(const json& j, LoadContext& ctx, std::type_index wanted) {
    ExpectType(j, j.is_object() && j.contains("asset") && j["asset"].is_string(),
               "an asset {\"asset\": \"path\"}", ctx);
    try {
        return Resources::LoadAsset(j["asset"].get<std::string>(), wanted);
    } catch (const LoadError& e) {
        // Named from the referring file too, so the author finds the reference to mend.
        ctx.Fail(fmt::format("an asset that loads ({})", e.what()));
    }
}

namespace {
// Writes just as many floats as the array holds, so the caller presets the rest; `out` needs room
// for N.
template <int N> void ReadFloats(const json& j, float* out, LoadContext& ctx, int minCount) {
    ExpectType(j, j.is_array() && static_cast<int>(j.size()) >= minCount && static_cast<int>(j.size()) <= N,
               fmt::format("an array of {} to {} numbers", minCount, N).c_str(), ctx);
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope scope(ctx, i);
        // The float limit makes 1e39 an error rather than a value the cast cannot represent.
        out[i] = static_cast<float>(ReadNumber(j[i], ctx, std::numeric_limits<float>::max()));
    }
}
} // namespace

void FieldCodec<glm::vec2>::Read(const json& j, glm::vec2& out, LoadContext& ctx) {
    ReadFloats<2>(j, &out.x, ctx, 2);
}

void FieldCodec<glm::vec3>::Read(const json& j, glm::vec3& out, LoadContext& ctx) {
    // Preset for the two-number form: [1, 2] gives (1, 2, 0).
    out.z = 0.0f;
    ReadFloats<3>(j, &out.x, ctx, 2);
}

void FieldCodec<Color>::Read(const json& j, Color& out, LoadContext& ctx) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        unsigned v = 0;
        // The scan stops quietly at the first character that is not hexadecimal, so "#12zz56"
        // would give 0x12; the last test refuses it.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  std::sscanf(s.c_str() + 1, "%x", &v) == 1 &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) ctx.Fail("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
        // Moves the colour up and adds full alpha: "#ff8000" becomes 0xff8000ff, read as 1, about
        // 0.5, 0 and 1.
        if (s.size() == 7) v = (v << 8) | 0xffu;
        out = {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
               (v & 0xff) / 255.0f};
        return;
    }
    // Alpha stays 1 when the array has three numbers.
    float c[4] = {1, 1, 1, 1};
    ReadFloats<4>(j, c, ctx, 3);
    out = {c[0], c[1], c[2], c[3]};
}

// Accepts null for no sprite, an object or a bare string. Only the part before '#' is tested
// against the asset folders: "a.svg#b" tests "a.svg", and a path without '#' is tested whole.
void FieldCodec<Sprite>::Read(const json& j, Sprite& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.path.clear();
        return;
    }
    if (j.is_object()) {
        ExpectType(j, j.contains("sprite") && j["sprite"].is_string(),
                   "a sprite {\"sprite\": \"file.svg#id\"}", ctx);
        out.path = j["sprite"].get<std::string>();
    } else {
        ExpectType(j, j.is_string(), "a sprite {\"sprite\": \"file.svg#id\"}", ctx);
        out.path = j.get<std::string>();
    }
    // Sprites are drawn from the asset folders only.
    if (!StaysInsideAssets(out.path.substr(0, out.path.find('#'))))
        ctx.Fail(fmt::format("the sprite \"{}\" is outside the asset folders (an absolute path or \"..\")",
                             out.path));
}

} // namespace platform
