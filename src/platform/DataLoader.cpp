#include "platform/DataLoader.h"

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/JsonText.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Stage.h"
#include "platform/Template.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace platform {

using nlohmann::json;

namespace {

// `make` creates the transform that takes the place of a plain one, `read` fills it from JSON.
struct TransformKind {
    DataLoader::TransformFactory make;
    DataLoader::TransformReader read;
};

// A function-local static is constructed on the first call, so a registration made while another
// file's statics are initialised still finds a usable map.
std::map<std::string, TransformKind>& TransformKinds() {
    static std::map<std::string, TransformKind> kinds;
    return kinds;
}

void ReadPlainTransform(Transform& t, const json& j, LoadContext& ctx) {
    ExpectType(j, j.is_object(), "an object with position, rotation and scale", ctx);
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Opened before the key is tried, so that an unknown field is reported at its own place
        // and not at the whole transform.
        LoadContext::Scope scope(ctx, it.key());
        if (!DataLoader::ReadTransformKey(t, it.key(), it.value(), ctx))
            ctx.Fail(fmt::format("unknown field \"{}\" of a transform", it.key()));
    }
}

// ApplyObject refuses any key outside these sets, so a new key has to be added here as well as
// read there. This set serves plain objects and the expanded text of a template with parameters.
const std::set<std::string> kObjectKeys{"name", "active",     "tag",     "transform",
                                        "rect", "components", "children"};
// For instances and override entries. "template" and "params" are listed so that they pass the
// check: BuildObject has already used them when it hands the same entry to ApplyObject.
const std::set<std::string> kInstanceKeys{"template",  "params", "name",       "active",   "tag",
                                          "transform", "rect",   "components", "children", "overrides"};

// "enabled" goes through SetEnabled and "type" was used by ComponentType, so both names are passed
// to ReadFields apart from the fields it reads. Without an "enabled" key the component keeps the
// state it has, which for an instance is the template's.
void ReadComponentFields(Component& c, const TypeInfo& type, const json& entry, LoadContext& ctx) {
    if (entry.contains("enabled")) {
        LoadContext::Scope scope(ctx, "enabled");
        bool enabled = true;
        FieldCodec<bool>::Read(entry["enabled"], enabled, ctx);
        c.SetEnabled(enabled);
    }
    ReadFields(type, type.fromObject(&c), entry, ctx, {"type", "enabled"});
}

// Relies on Fail to throw: after it, `type` is dereferenced without another check.
const TypeInfo& ComponentType(const json& entry, LoadContext& ctx) {
    ExpectType(entry, entry.is_object() && entry.contains("type"), "a component {\"type\": \"Name\", ...}",
               ctx);
    LoadContext::Scope scope(ctx, "type");
    ExpectType(entry["type"], entry["type"].is_string(), "a component type name", ctx);
    std::string name = entry["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(name);
    const TypeInfo* base = TypeRegistry::Instance().Of<Component>();
    // Three conditions, each needed later: the type is registered, it has a `create` function for
    // ApplyComponents to call, and it derives from Component, which the static_cast there depends
    // on.
    if (!type || !type->create || !type->IsA(*base))
        ctx.Fail(fmt::format("unknown component type \"{}\"", name));
    return *type;
}

// Without `merge` each entry adds a component, even two of the same type. With it, entries pair up
// with existing components by type and order: if the template has two of a type and the instance
// lists three, the first two entries change those two and the third adds a new one.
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
                // The types must be identical: an entry naming a base type does not match a
                // component of a derived type.
                const TypeInfo* t = TypeRegistry::Instance().OfObject(*c);
                if (t == &type && !matched.count(c.get())) {
                    target = c.get();
                    break;
                }
            }
        }
        if (!target)
            target = object.AddComponent(std::unique_ptr<Component>(static_cast<Component*>(type.create())));
        // New components are recorded too. Otherwise the next entry of the same type would change
        // the one just added instead of adding another.
        matched.insert(target);
        ReadComponentFields(*target, type, list[i], ctx);
    }
}

// Fails for a key that has no registered kind, so a file using "rect" loads only after
// RegisterTransformKind was called for it.
void ApplyTransform(SceneObject& object, const json& j, const std::string& key, LoadContext& ctx) {
    LoadContext::Scope scope(ctx, key);
    if (key == "transform") {
        ReadPlainTransform(object.transform(), j, ctx);
        return;
    }
    auto kind = TransformKinds().find(key);
    if (kind == TransformKinds().end()) ctx.Fail(fmt::format("\"{}\" transforms are not available", key));
    // A transform that is no longer plain is kept, so an instance's "rect" is read onto what the
    // template already set up instead of onto a fresh one.
    if (object.transform().IsPlain()) object.ReplaceTransform(kind->second.make());
    kind->second.read(object.transform(), j, ctx);
}

// How deeply the objects of each file being loaded nest while they are built; deeper than
// kMaxObjectDepth fails. `levels`: how far below the current object the objects built next sit.
class DepthScope {
public:
    // The limit is tested before anything is added, and a depth equal to kMaxObjectDepth still
    // passes. For example, at depth 3 with `levels` 2 the objects built next count as level 5.
    explicit DepthScope(LoadContext& ctx, int levels = 1) : ctx_(ctx), levels_(levels) {
        int& depth = Depths()[&ctx];
        if (depth + levels > kMaxObjectDepth) {
            // The lookup above has just created this entry, and no destructor runs for an object
            // whose constructor throws. Left in, it would keep the address of a context that may
            // soon be gone.
            if (depth == 0) Depths().erase(&ctx);
            ctx.Fail(fmt::format("objects nested deeper than {} levels", kMaxObjectDepth));
        }
        depth += levels;
    }
    // Takes back what the constructor added and drops the entry at zero, so the map does not
    // collect contexts whose build has ended.
    ~DepthScope() {
        auto it = Depths().find(&ctx_);
        if ((it->second -= levels_) == 0) Depths().erase(it);
    }
    static int Of(const LoadContext& ctx) {
        auto it = Depths().find(&ctx);
        return it == Depths().end() ? 0 : it->second;
    }

private:
    // Keyed by the context's address, so a file loaded in the middle of another one with its own
    // context counts its levels from zero.
    static std::map<const LoadContext*, int>& Depths() {
        static std::map<const LoadContext*, int> depths;
        return depths;
    }
    LoadContext& ctx_;
    int levels_;
};

// How many objects the load under way has made, the templates it builds on the way included:
// files that place copies of copies multiply, and the load stops at kMaxLoadObjects, before
// memory does. The outermost file's build opens the count; the files it reaches share it.
class ObjectBudget {
public:
    ObjectBudget() {
        if (Open()++ == 0) Used() = 0;
    }
    ~ObjectBudget() { --Open(); }
    ObjectBudget(const ObjectBudget&) = delete;
    ObjectBudget& operator=(const ObjectBudget&) = delete;

    // Counts `objects` about to be made; fails, naming the file and the place, beyond the limit.
    static void Spend(size_t objects, LoadContext& ctx) {
        if (Open() == 0) return;
        if (objects > DataLoader::kMaxLoadObjects - Used())
            ctx.Fail(fmt::format("the load would make more than {} objects", DataLoader::kMaxLoadObjects));
        Used() += objects;
    }

private:
    static int& Open() {
        static int open = 0;
        return open;
    }
    static size_t& Used() {
        static size_t used = 0;
        return used;
    }
};

// Templates being built, to catch one that includes itself.
std::vector<std::string>& TemplateStack() {
    // Holds asset paths, the innermost last. EnterTemplate pushes a template while its file is
    // built, BuildObject one with parameters while it is expanded; sharing one stack lets a loop
    // that runs through both kinds be found.
    static std::vector<std::string> stack;
    return stack;
}

} // namespace

// Errors carry `shownName`, not the path on disk that was read.
json DataLoader::ParseFile(const std::filesystem::path& file, const std::string& shownName) {
    std::optional<std::string> text = Assets::ReadText(file);
    if (!text) throw LoadError(fmt::format("{}: cannot be read", shownName));
    return ParseJsonText(*text, shownName);
}

void DataLoader::Guard(LoadContext& ctx, const std::function<void()>& build) {
    ObjectBudget budget;
    try {
        build();
    } catch (const json::exception& e) {
        // The JSON library's own failures (a value of an unexpected kind read somewhere) become
        // the loader's error, at the place the loader had reached.
        ctx.Fail(fmt::format("unreadable value: {}", e.what()));
    }
}

// Returns false without touching the transform for a key it does not know, so the caller decides
// whether that is an error. ReadPlainTransform makes it one.
bool DataLoader::ReadTransformKey(Transform& t, const std::string& key, const json& value, LoadContext& ctx) {
    if (key == "position") {
        glm::vec3 p;
        FieldCodec<glm::vec3>::Read(value, p, ctx);
        t.SetLocalPosition(p);
    } else if (key == "rotation") {
        // A single number turns about z alone: 90 becomes (0, 0, 90).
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
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (value.is_number()) {
            float s = 1.0f;
            FieldCodec<float>::Read(value, s, ctx);
            t.SetLocalScale(glm::vec3(s));
        } else {
            glm::vec3 s;
            FieldCodec<glm::vec3>::Read(value, s, ctx);
            // With two values given, z is set to 1, so [2, 3] becomes (2, 3, 1) and the object
            // keeps its extent along z.
            if (value.size() == 2) s.z = 1.0f;
            t.SetLocalScale(s);
        }
    } else {
        return false;
    }
    return true;
}

// Registering a key again replaces its earlier pair. ApplyObject asks for "rect" alone besides the
// plain "transform", so a further kind also needs its key in that loop and in the two key sets.
void DataLoader::RegisterTransformKind(const std::string& key, TransformFactory make, TransformReader read) {
    TransformKinds()[key] = {std::move(make), std::move(read)};
}

// Changes just what the entry names, which is how an instance keeps the rest of its template. The
// steps run in the order written here, not in the file's order; overrides come last so that their
// paths can also reach children added by the same entry.
void DataLoader::ApplyObject(SceneObject& object, const json& j, LoadContext& ctx, bool isInstance) {
    ExpectType(j, j.is_object(), "an object", ctx);
    const std::set<std::string>& allowed = isInstance ? kInstanceKeys : kObjectKeys;
    // All keys are checked before the first one is applied, so a misspelt key fails the load
    // instead of being silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!allowed.count(it.key()))
            ctx.FailAt(ctx.pointer() + "/" + it.key(),
                       fmt::format("unknown key \"{}\" of an object", it.key()));
    // An absent key leaves `out` as it was, and the codec is picked from the type of `out`.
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
        // `isInstance` doubles as `merge`: the entries of an instance or override change existing
        // components, those of a plain object always add.
        ApplyComponents(object, j["components"], ctx, isInstance);
    }
    if (j.contains("children")) {
        LoadContext::Scope scope(ctx, "children");
        ExpectType(j["children"], j["children"].is_array(), "an array of objects", ctx);
        for (size_t i = 0; i < j["children"].size(); ++i) {
            LoadContext::Scope child(ctx, i);
            // Children are appended, so an instance's "children" join those that came with the
            // template. Changing one of the template's own children takes "overrides".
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
            // Objects built under the target must count from the target's level, not from this
            // object's. For "Arm/Hand" the difference is 2, so a child added there counts as the
            // third level below this object.
            DepthScope depth(ctx, ObjectDepth(*target) - ObjectDepth(object));
            // Applied as an instance, so the entry merges components and may hold "overrides" of
            // its own, with paths relative to the target.
            ApplyObject(*target, it.value(), ctx, true);
        }
    }
}

namespace {

// The template a "template" (or a stage's "base") key names.
std::shared_ptr<Template> LoadTemplate(const json& j, const char* key, LoadContext& ctx, std::string& path) {
    // `path` is handed back as well, because the callers name it in their own messages. The
    // returned pointer keeps the template alive while they copy from it.
    LoadContext::Scope scope(ctx, key);
    FieldCodec<std::string>::Read(j, path, ctx);
    std::shared_ptr<Template> asset;
    try {
        asset = std::dynamic_pointer_cast<Template>(Resources::LoadAsset(path, typeid(Template)));
    } catch (const LoadError& e) {
        // Name both places: where the template is used, and what is wrong inside it.
        ctx.Fail(fmt::format("template \"{}\" could not be loaded: {}", path, e.what()));
    }
    if (!asset) ctx.Fail(fmt::format("\"{}\" is not a template", path));
    return asset;
}

// Replaces every {"param": "name"} in `j` by the value given for it.
void Substitute(json& j, const json& values) {
    // Only an object whose single key is "param" counts as a placeholder; with a second key beside
    // it, it is ordinary data. With {"label": "Door"} as values, {"name": {"param": "label"}}
    // becomes {"name": "Door"}.
    if (j.is_object() && j.size() == 1 && j.contains("param") && j["param"].is_string()) {
        // Looking up a missing key in a const json is undefined, so the name must exist:
        // CheckPlaceholders has matched it to a declared parameter and Expand has made sure each
        // of those has a value. The inserted value is not searched for placeholders itself.
        j = values[j["param"].get<std::string>()];
        return;
    }
    if (j.is_structured())
        for (json& v : j)
            Substitute(v, values);
}

// Checks that every {"param": "name"} names a declared parameter.
void CheckPlaceholders(const json& j, const std::vector<std::string>& params, LoadContext& ctx) {
    // Must recognise the same shape as Substitute, except that a "param" which is not a string is
    // reported here. Running this when the template is loaded shows a wrong name before any
    // instance uses it.
    if (j.is_object() && j.size() == 1 && j.contains("param")) {
        LoadContext::Scope scope(ctx, "param");
        std::string name = ReadString(j["param"], ctx);
        if (std::find(params.begin(), params.end(), name) == params.end())
            ctx.Fail(fmt::format("\"{}\" is not one of the template's \"params\"", name));
        return;
    }
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            LoadContext::Scope scope(ctx, it.key());
            CheckPlaceholders(it.value(), params, ctx);
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope scope(ctx, i);
            CheckPlaceholders(j[i], params, ctx);
        }
    }
}

// The text of a template with parameters, filled in with the values an instance gives.
json Expand(const Template& asset, const std::string& path, const json& instance, LoadContext& ctx) {
    const std::vector<std::string>& params = asset.params();
    // The parameter names for the messages below, quoted and separated by commas: a and b give
    // "a", "b".
    std::string names;
    for (const std::string& name : params)
        names += (names.empty() ? "\"" : ", \"") + name + "\"";
    if (!instance.contains("params"))
        ctx.Fail(fmt::format("template \"{}\" needs \"params\" with {}", path, names));
    LoadContext::Scope scope(ctx, "params");
    const json& values = instance["params"];
    ExpectType(values, values.is_object(), "an object of parameter values", ctx);
    // This loop refuses values for unknown parameters, the next one parameters without a value.
    // Together they leave exactly one value for each declared name, as Substitute needs.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (std::find(params.begin(), params.end(), it.key()) == params.end()) {
            LoadContext::Scope entry(ctx, it.key());
            ctx.Fail(
                fmt::format("template \"{}\" has no parameter \"{}\" (it has {})", path, it.key(), names));
        }
    for (const std::string& name : params)
        if (!values.contains(name))
            ctx.Fail(fmt::format("template \"{}\" needs a value for \"{}\"", path, name));
    // A copy, since the source belongs to the template and the next instance fills it with other
    // values.
    json expanded = asset.source();
    Substitute(expanded, values);
    return expanded;
}

} // namespace

std::unique_ptr<SceneObject> DataLoader::BuildObject(const json& j, LoadContext& ctx) {
    DepthScope depth(ctx);
    ExpectType(j, j.is_object(), "an object", ctx);
    if (j.contains("template")) {
        std::string path;
        std::shared_ptr<Template> asset = LoadTemplate(j["template"], "template", ctx, path);
        std::unique_ptr<SceneObject> object;
        if (asset->hasParams()) {
            // Written out where it is used: its references are paths of the file that uses it.
            json expanded = Expand(*asset, path, j, ctx);
            std::vector<std::string>& stack = TemplateStack();
            if (std::find(stack.begin(), stack.end(), asset->path()) != stack.end())
                ctx.Fail(fmt::format("template \"{}\" includes itself", path));
            ObjectBudget::Spend(1, ctx);
            object = std::make_unique<SceneObject>("");
            stack.push_back(asset->path());
            try {
                ApplyObject(*object, expanded, ctx, false);
            } catch (const LoadError& e) {
                stack.pop_back();
                throw LoadError(fmt::format("{} (in template \"{}\")", e.what(), path));
            }
            stack.pop_back();
        } else {
            if (j.contains("params")) {
                LoadContext::Scope scope(ctx, "params");
                ctx.Fail(fmt::format("template \"{}\" takes no parameters", path));
            }
            if (asset->isStageBase() || !asset->root()) {
                LoadContext::Scope scope(ctx, "template");
                ctx.Fail(fmt::format("\"{}\" is a stage base, not an object template (name it with \"base\")",
                                     path));
            }
            const SubtreeShape shape = ShapeOf(*asset->root());
            if (DepthScope::Of(ctx) + shape.height - 1 > kMaxObjectDepth)
                ctx.Fail(fmt::format("objects nested deeper than {} levels (with template \"{}\")",
                                     kMaxObjectDepth, path));
            ObjectBudget::Spend(shape.objects, ctx);
            object = SceneObject::CloneDetached(*asset->root());
            if (!object) ctx.Fail(fmt::format("template \"{}\" could not be copied", path));
        }
        ApplyObject(*object, j, ctx, true);
        return object;
    }
    ObjectBudget::Spend(1, ctx);
    auto object = std::make_unique<SceneObject>("");
    ApplyObject(*object, j, ctx, false);
    return object;
}

namespace {

// The root objects of a stage file or a stage base: {"base": "path", "overrides": {...},
// "objects": [...]}. The base's objects come first, changed by the overrides, then the file's own.
std::vector<std::unique_ptr<SceneObject>> BuildRoots(const json& j, LoadContext& ctx, const char* what) {
    const bool hasBase = j.is_object() && j.contains("base");
    ExpectType(j, j.is_object() && (j.contains("objects") || hasBase),
               fmt::format("a {} {{\"objects\": [...]}}", what).c_str(), ctx);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects" && it.key() != "name" && it.key() != "base" && it.key() != "overrides" &&
            !(it.key() == "params" && hasBase))
            ctx.FailAt(ctx.pointer() + "/" + it.key(),
                       fmt::format("unknown key \"{}\" of a {}", it.key(), what));
    std::vector<std::unique_ptr<SceneObject>> roots;
    if (hasBase) {
        std::string path;
        std::shared_ptr<Template> base = LoadTemplate(j["base"], "base", ctx, path);
        if (base->hasParams()) {
            // A stage base with parameters is written out here, filled in with this file's
            // "params", and its roots are built as if this file had written them.
            json expanded = Expand(*base, path, j, ctx);
            std::vector<std::string>& stack = TemplateStack();
            if (std::find(stack.begin(), stack.end(), base->path()) != stack.end()) {
                LoadContext::Scope scope(ctx, "base");
                ctx.Fail(fmt::format("the stage base \"{}\" includes itself", path));
            }
            stack.push_back(base->path());
            try {
                roots = BuildRoots(expanded, ctx, "stage base");
            } catch (const LoadError& e) {
                stack.pop_back();
                throw LoadError(fmt::format("{} (in stage base \"{}\")", e.what(), path));
            }
            stack.pop_back();
        } else {
            if (j.contains("params")) {
                LoadContext::Scope scope(ctx, "params");
                ctx.Fail(fmt::format("the stage base \"{}\" takes no parameters", path));
            }
            LoadContext::Scope scope(ctx, "base");
            std::vector<const SceneObject*> originals;
            size_t objects = 0;
            for (const auto& root : base->holder().roots()) {
                originals.push_back(root.get());
                objects += ShapeOf(*root).objects;
            }
            ObjectBudget::Spend(objects, ctx);
            roots = CloneDetachedAll(originals);
            if (roots.size() != originals.size())
                ctx.Fail(fmt::format("base \"{}\" could not be copied", path));
        }
    }
    if (j.contains("overrides")) {
        LoadContext::Scope scope(ctx, "overrides");
        const json& overrides = j["overrides"];
        ExpectType(overrides, overrides.is_object(), "an object of \"Root/Path\": {object}", ctx);
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            LoadContext::Scope entry(ctx, it.key());
            const std::string& path = it.key();
            const size_t slash = path.find('/');
            SceneObject* target = nullptr;
            for (const auto& root : roots)
                if (root->name == path.substr(0, slash)) {
                    target =
                        slash == std::string::npos ? root.get() : root->FindChild(path.substr(slash + 1));
                    if (target) break;
                }
            if (!target) ctx.Fail(fmt::format("the base has no object at \"{}\"", path));
            DepthScope depth(ctx, ObjectDepth(*target));
            DataLoader::ApplyObject(*target, it.value(), ctx, true);
        }
    }
    if (j.contains("objects")) {
        LoadContext::Scope scope(ctx, "objects");
        const json& objects = j["objects"];
        ExpectType(objects, objects.is_array(), "an array of objects", ctx);
        for (size_t i = 0; i < objects.size(); ++i) {
            LoadContext::Scope entry(ctx, i);
            roots.push_back(DataLoader::BuildObject(objects[i], ctx));
        }
    }
    return roots;
}

} // namespace

std::unique_ptr<Stage> DataLoader::BuildStage(const std::string& name, const json& j, LoadContext& ctx) {
    auto stage = std::make_unique<Stage>(name, false);
    std::vector<SceneObject*> roots;
    for (auto& root : BuildRoots(j, ctx, "stage")) {
        // Taken before the move: the stage owns the object afterwards, but its address stays the
        // same.
        roots.push_back(root.get());
        stage->AddRoot(std::move(root));
    }
    ctx.SetRoots(roots, false);
    // Has to come after SetRoots, once all roots exist, so that deferred work can find objects
    // built later in the file.
    ctx.ResolveDeferred();
    return stage;
}

// Works like BuildStage, but the roots go to the template's holder. Running inside EnterTemplate
// catches a base that leads back to itself.
void DataLoader::BuildStageBase(Template& asset, const json& j, LoadContext& ctx) {
    EnterTemplate(asset, ctx, [&] {
        asset.SetStageBase(true);
        std::vector<SceneObject*> roots;
        for (auto& root : BuildRoots(j, ctx, "stage base")) {
            roots.push_back(root.get());
            asset.holder().AddRoot(std::move(root));
        }
        ctx.SetRoots(roots, false);
        ctx.ResolveDeferred();
    });
}

// Builds no objects. It checks the text and stores it for Expand, and the asset receives it only
// after every check has passed.
void DataLoader::BuildParameterisedTemplate(Template& asset, const json& j, LoadContext& ctx) {
    std::vector<std::string> params;
    {
        LoadContext::Scope scope(ctx, "params");
        FieldCodec<std::vector<std::string>>::Read(j["params"], params, ctx);
        // Each name is looked for among those before it. With ["a", "b", "a"], the search for
        // index 2 stops at index 0, and the failure is reported at the second "a".
        for (size_t i = 0; i < params.size(); ++i)
            if (std::find(params.begin(), params.begin() + static_cast<long>(i), params[i]) !=
                params.begin() + static_cast<long>(i)) {
                LoadContext::Scope entry(ctx, i);
                ctx.Fail(fmt::format("the parameter \"{}\" is named twice", params[i]));
            }
    }
    auto source = std::make_shared<json>(j);
    // The expanded text later goes through ApplyObject as a plain object, where "params" would be
    // refused as an unknown key.
    source->erase("params");
    CheckPlaceholders(*source, params, ctx);
    asset.SetSource(std::move(params), std::move(source));
}

// Checks the stack before pushing, so a template reached again while its own build is still
// running fails instead of recursing.
void DataLoader::EnterTemplate(Template& asset, LoadContext& ctx, const std::function<void()>& build) {
    std::vector<std::string>& stack = TemplateStack();
    for (const std::string& p : stack)
        if (p == asset.path())
            throw LoadError(fmt::format("{}: /: the template includes itself", ctx.file()));
    stack.push_back(asset.path());
    try {
        build();
    } catch (...) {
        // Popped on failure too. A path left behind would make the next attempt to load this
        // template look like one that includes itself.
        stack.pop_back();
        throw;
    }
    stack.pop_back();
}

void DataLoader::BuildTemplate(Template& asset, const json& j, LoadContext& ctx) {
    EnterTemplate(asset, ctx, [&] {
        std::unique_ptr<SceneObject> root = BuildObject(j, ctx);
        // The holder takes ownership in the next line, while SetRoots still needs the pointer.
        SceneObject* raw = root.get();
        asset.holder().AddRoot(std::move(root));
        ctx.SetRoots({raw}, true);
        ctx.ResolveDeferred();
    });
}

} // namespace platform
