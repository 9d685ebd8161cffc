#pragma once

#include "platform/DataAsset.h"

#include <memory>
#include <string>
#include <typeindex>

namespace platform {

// Where a kind of asset lives; animation controllers, for one, have their own folder.
template <class T> struct AssetFolder { static constexpr const char* value = "resources"; };

// Data assets and templates by resource path, typed and cached.
class Resources {
public:
    // The asset at "<folder>/<path>.json", or null with a log line naming the file and the place.
    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadLogged(path, typeid(T), AssetFolder<T>::value));
    }
    // As Load, but a broken or missing file throws LoadError (the data loader uses it).
    static std::shared_ptr<DataAsset> LoadAsset(const std::string& path, std::type_index wanted,
                                                const char* folder = nullptr);
    // Releases every cached asset that nothing else holds.
    static void UnloadUnused();
    static size_t CachedCount();
    static void Clear();

private:
    static std::shared_ptr<DataAsset> LoadLogged(const std::string& path, std::type_index wanted,
                                                 const char* folder);
};

} // namespace platform
