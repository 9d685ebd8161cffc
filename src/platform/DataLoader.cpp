#include "platform/DataLoader.h"

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Stage.h"
#include "platform/Template.h"

#include <fmt/format.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace platform {

using nlohmann::json;

namespace {

struct TransformKind {
    DataLoader::TransformFactory make;
    DataLoader::TransformReader read;
};

std::map<std::string, TransformKind>& TransformKinds() {
    static std::map<std::string, TransformKind> kinds;
    return kinds;
}

void ReadPlainTransform(Transform& t, const json& j, LoadContext& ctx) {
    ExpectType(j, j.is_object(), "an object with position, rotation and scale", ctx);
    for (auto it = j.begin(); it != j.end(); ++it) {
        LoadContext::Scope scope(ctx, it.key());
        if (!DataLoader::ReadTransformKey(t, it.key(), it.value(), ctx))
            ctx.Fail(fmt::format("unknown field \"{}\" of a transform", it.key()));
    }
}

const std::set<std::string> kObjectKeys{"name", "active",     "tag",     "transform",
                                        "rect", "components", "children"};
const std::set<std::string> kInstanceKeys{"template", "name",       "active",   "tag",      "transform",
                                          "rect",     "components", "children", "overrides"};

void ReadComponentFields(Component& c, const TypeInfo& type, const json& entry, LoadContext& ctx) {
    if (entry.contains("enabled")) {
        LoadContext::Scope scope(ctx, "enabled");
        bool enabled = true;
        FieldCodec<bool>::Read(entry["enabled"], enabled, ctx);
        c.SetEnabled(enabled);
    }
    ReadFields(type, type.fromObject(&c), entry, ctx, {"type", "enabled"});
}

const TypeInfo& ComponentType(const json& entry, LoadContext& ctx) {
    ExpectType(entry, entry.is_object() && entry.contains("type"), "a component {\"type\": \"Name\", ...}",
               ctx);
    LoadContext::Scope scope(ctx, "type");
    ExpectType(entry["type"], entry["type"].is_string(), "a component type name", ctx);
    std::string name = entry["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(name);
    const TypeInfo* base = TypeRegistry::Instance().Of<Component>();
    if (!type || !type->create || !type->IsA(*base))
        ctx.Fail(fmt::format("unknown component type \"{}\"", name));
    return *type;
}

void ApplyComponents(SceneObject& object, const json& list, LoadContext& ctx, bool merge) {
    ExpectType(list, list.is_array(), "an array of components", ctx);
    std::set<const Component*> matched;
    for (size_t i = 0; i < list.size(); ++i) {
        LoadContext::Scope scope(ctx, i);
        const TypeInfo& type = ComponentType(list[i], ctx);
        Component* target = nullptr;
        if (merge) {
            // An instance's entry changes the template's first component of that type it has not changed yet.
            for (const auto& c : object.components()) {
                const TypeInfo* t = TypeRegistry::Instance().OfObject(*c);
                if (t == &type && !matched.count(c.get())) {
                    target = c.get();
                    break;
                }
            }
        }
        if (!target)
            target = object.AddComponent(std::unique_ptr<Component>(static_cast<Component*>(type.create())));
        matched.insert(target);
        ReadComponentFields(*target, type, list[i], ctx);
    }
}

void ApplyTransform(SceneObject& object, const json& j, const std::string& key, LoadContext& ctx) {
    LoadContext::Scope scope(ctx, key);
    if (key == "transform") {
        ReadPlainTransform(object.transform(), j, ctx);
        return;
    }
    auto kind = TransformKinds().find(key);
    if (kind == TransformKinds().end()) ctx.Fail(fmt::format("\"{}\" transforms are not available", key));
    if (object.transform().IsPlain()) object.ReplaceTransform(kind->second.make());
    kind->second.read(object.transform(), j, ctx);
}

// Templates being built, to catch one that includes itself.
std::vector<std::string>& TemplateStack() {
    static std::vector<std::string> stack;
    return stack;
}

} // namespace

json DataLoader::ParseFile(const std::filesystem::path& file, const std::string& shownName) {
    std::optional<std::string> text = Assets::ReadText(file);
    if (!text) throw LoadError(fmt::format("{}: cannot be read", shownName));
    try {
        return json::parse(*text);
    } catch (const json::parse_error& e) {
        throw LoadError(fmt::format("{}: /: malformed JSON at byte {}: {}", shownName, e.byte, e.what()));
    }
}

bool DataLoader::ReadTransformKey(Transform& t, const std::string& key, const json& value, LoadContext& ctx) {
    if (key == "position") {
        glm::vec3 p;
        FieldCodec<glm::vec3>::Read(value, p, ctx);
        t.SetLocalPosition(p);
    } else if (key == "rotation") {
        if (value.is_number()) {
            float z = 0.0f;
            FieldCodec<float>::Read(value, z, ctx);
            t.SetLocalEulerAngles({0.0f, 0.0f, z});
        } else {
            glm::vec3 e;
            FieldCodec<glm::vec3>::Read(value, e, ctx);
            t.SetLocalEulerAngles(e);
        }
    } else if (key == "scale") {
        if (value.is_number()) {
            float s = 1.0f;
            FieldCodec<float>::Read(value, s, ctx);
            t.SetLocalScale(glm::vec3(s));
        } else {
            glm::vec3 s;
            FieldCodec<glm::vec3>::Read(value, s, ctx);
            if (value.size() == 2) s.z = 1.0f;
            t.SetLocalScale(s);
        }
    } else {
        return false;
    }
    return true;
}

void DataLoader::RegisterTransformKind(const std::string& key, TransformFactory make, TransformReader read) {
    TransformKinds()[key] = {std::move(make), std::move(read)};
}

void DataLoader::ApplyObject(SceneObject& object, const json& j, LoadContext& ctx, bool isInstance) {
    ExpectType(j, j.is_object(), "an object", ctx);
    const std::set<std::string>& allowed = isInstance ? kInstanceKeys : kObjectKeys;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.count(it.key()))
            ctx.FailAt(ctx.pointer() + "/" + it.key(),
                       fmt::format("unknown key \"{}\" of an object", it.key()));
    auto read = [&](const char* key, auto& out) {
        if (!j.contains(key)) return;
        LoadContext::Scope scope(ctx, key);
        FieldCodec<std::remove_reference_t<decltype(out)>>::Read(j[key], out, ctx);
    };
    read("name", object.name);
    read("tag", object.tag);
    if (j.contains("active")) {
        bool active = true;
        read("active", active);
        object.SetActiveSilently(active);
    }
    for (const char* key : {"transform", "rect"})
        if (j.contains(key)) ApplyTransform(object, j[key], key, ctx);
    if (j.contains("components")) {
        LoadContext::Scope scope(ctx, "components");
        ApplyComponents(object, j["components"], ctx, isInstance);
    }
    if (j.contains("children")) {
        LoadContext::Scope scope(ctx, "children");
        ExpectType(j["children"], j["children"].is_array(), "an array of objects", ctx);
        for (size_t i = 0; i < j["children"].size(); ++i) {
            LoadContext::Scope child(ctx, i);
            object.AttachChild(BuildObject(j["children"][i], ctx));
        }
    }
    if (isInstance && j.contains("overrides")) {
        LoadContext::Scope scope(ctx, "overrides");
        const json& overrides = j["overrides"];
        ExpectType(overrides, overrides.is_object(), "an object of \"relative/path\": {object}", ctx);
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            LoadContext::Scope entry(ctx, it.key());
            SceneObject* target = object.FindChild(it.key());
            if (!target) ctx.Fail(fmt::format("the template has no object at \"{}\"", it.key()));
            ApplyObject(*target, it.value(), ctx, true);
        }
    }
}

std::unique_ptr<SceneObject> DataLoader::BuildObject(const json& j, LoadContext& ctx) {
    ExpectType(j, j.is_object(), "an object", ctx);
    if (j.contains("template")) {
        std::string path;
        {
            LoadContext::Scope scope(ctx, "template");
            FieldCodec<std::string>::Read(j["template"], path, ctx);
        }
        std::shared_ptr<Template> asset;
        try {
            asset = std::dynamic_pointer_cast<Template>(Resources::LoadAsset(path, typeid(Template)));
        } catch (const LoadError& e) {
            // Name both places: where the template is used, and what is wrong inside it.
            LoadContext::Scope scope(ctx, "template");
            ctx.Fail(fmt::format("template \"{}\" could not be loaded: {}", path, e.what()));
        }
        if (!asset || !asset->root()) ctx.Fail(fmt::format("\"{}\" is not an object template", path));
        std::unique_ptr<SceneObject> object = SceneObject::CloneDetached(*asset->root());
        ApplyObject(*object, j, ctx, true);
        return object;
    }
    auto object = std::make_unique<SceneObject>("");
    ApplyObject(*object, j, ctx, false);
    return object;
}

std::unique_ptr<Stage> DataLoader::BuildStage(const std::string& name, const json& j, LoadContext& ctx) {
    ExpectType(j, j.is_object() && j.contains("objects"), "a stage {\"objects\": [...]}", ctx);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects" && it.key() != "name")
            ctx.FailAt("/" + it.key(), fmt::format("unknown key \"{}\" of a stage", it.key()));
    auto stage = std::make_unique<Stage>(name, false);
    LoadContext::Scope scope(ctx, "objects");
    const json& objects = j["objects"];
    ExpectType(objects, objects.is_array(), "an array of objects", ctx);
    std::vector<SceneObject*> roots;
    for (size_t i = 0; i < objects.size(); ++i) {
        LoadContext::Scope entry(ctx, i);
        std::unique_ptr<SceneObject> root = BuildObject(objects[i], ctx);
        roots.push_back(root.get());
        stage->AddRoot(std::move(root));
    }
    ctx.SetRoots(roots, false);
    ctx.ResolveDeferred();
    return stage;
}

void DataLoader::BuildTemplate(Template& asset, const json& j, LoadContext& ctx) {
    std::vector<std::string>& stack = TemplateStack();
    for (const std::string& p : stack)
        if (p == asset.path())
            throw LoadError(fmt::format("{}: /: the template includes itself", ctx.file()));
    stack.push_back(asset.path());
    try {
        std::unique_ptr<SceneObject> root = BuildObject(j, ctx);
        SceneObject* raw = root.get();
        asset.holder().AddRoot(std::move(root));
        ctx.SetRoots({raw}, true);
        ctx.ResolveDeferred();
    } catch (...) {
        stack.pop_back();
        throw;
    }
    stack.pop_back();
}

} // namespace platform
