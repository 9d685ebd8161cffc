/*
 * Turns JSON asset files into shared objects and caches them by relative path, folder included. A
 * load tries the cache first; otherwise it resolves and parses the file, builds a template or a
 * data asset depending on the shape of the JSON, and stores the result only once building has
 * succeeded. The wanted type is checked last, for cached and fresh assets alike.
 */
#include "platform/Resources.h"

#include "platform/Assets.h"
#include "platform/DataLoader.h"
#include "platform/Log.h"
#include "platform/Template.h"

#include <fmt/format.h>
#include <map>
#include <nlohmann/json.hpp>

namespace platform {

using nlohmann::json;

namespace {

std::map<std::string, std::shared_ptr<DataAsset>>& Cache() {
    static std::map<std::string, std::shared_ptr<DataAsset>> cache;
    return cache;
}

std::shared_ptr<DataAsset> BuildAsset(const std::string& path, const json& j, LoadContext& ctx) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    // A file naming its type is a data asset, even when one of its fields is called "objects".
    const bool typed = j.is_object() && j.contains("type") && j["type"].is_string();
    // "params" wins even over a type name, while "objects" counts only without one: {"type": "X",
    // "objects": []} goes on to the data asset path below.
    if (j.is_object() && (j.contains("params") || (j.contains("objects") && !typed))) {
        auto asset = std::make_shared<Template>();
        asset->SetPath(path);
        if (j.contains("params"))
            DataLoader::BuildParameterisedTemplate(*asset, j, ctx);
        else
            DataLoader::BuildStageBase(*asset, j, ctx);
        return asset;
    }
    bool isData = typed && !j.contains("components") && !j.contains("children") && !j.contains("template");
    if (!isData) {
        auto asset = std::make_shared<Template>();
        asset->SetPath(path);
        DataLoader::BuildTemplate(*asset, j, ctx);
        return asset;
    }
    std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = registry.Find(typeName);
    const TypeInfo* base = registry.Of<DataAsset>();
    // The static_cast below relies on this check, since create returns a plain Object pointer.
    if (!type || !type->create || !base || !type->IsA(*base))
        ctx.FailAt("/type", fmt::format("unknown data asset type \"{}\"", typeName));
    std::shared_ptr<DataAsset> asset(static_cast<DataAsset*>(type->create()));
    asset->SetPath(path);
    if (!asset->ReadCustom(j, ctx)) {
        ReadFields(*type, type->fromObject(asset.get()), j, ctx, {"type"});
        ctx.ResolveDeferred();
    }
    asset->OnLoaded();
    return asset;
}

} // namespace

std::shared_ptr<DataAsset> Resources::LoadAsset(const std::string& path, std::type_index wanted,
                                                const char* folder) {
    std::string relative = std::string(folder ? folder : "resources") + "/" + path + ".json";
    auto& cache = Cache();
    auto it = cache.find(relative);
    std::shared_ptr<DataAsset> asset;
    if (it != cache.end()) {
        asset = it->second;
    } else {
        std::optional<std::filesystem::path> file = Assets::Resolve(relative);
        if (!file) throw LoadError(fmt::format("{}: no such asset in the asset folders", relative));
        LoadContext ctx(relative);
        json j = DataLoader::ParseFile(*file, relative);
        DataLoader::Guard(ctx, [&] { asset = BuildAsset(path, j, ctx); });
        // Stored before the type check, so a request for the wrong type throws but leaves the
        // asset cached for a later, matching one.
        cache[relative] = asset;
    }
    const TypeInfo* want = TypeRegistry::Instance().Find(wanted);
    const TypeInfo* have = TypeRegistry::Instance().OfObject(*asset);
    // With either type unregistered the check is skipped, and a mismatch then shows only as a null
    // from the cast in Load.
    if (want && have && !have->IsA(*want))
        throw LoadError(
            fmt::format("{}: /: expected a {}, the file holds a {}", relative, want->name, have->name));
    return asset;
}

std::shared_ptr<DataAsset> Resources::LoadLogged(const std::string& path, std::type_index wanted,
                                                 const char* folder) {
    try {
        return LoadAsset(path, wanted, folder);
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

void Resources::UnloadUnused() {
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 means the cache is the sole owner. This is a single pass: an asset held by
        // another one that is erased later in the loop stays until the next call.
        if (it->second.use_count() == 1)
            it = cache.erase(it);
        else
            ++it;
    }
}

size_t Resources::CachedCount() {
    return Cache().size();
}
void Resources::Clear() {
    Cache().clear();
}

} // namespace platform
