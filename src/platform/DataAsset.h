#pragma once

#include "platform/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace platform {

// Authored, shared, read-only data loaded through Resources::Load<T>(path).
class DataAsset : public Object {
public:
    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    // Runs once after the asset's fields are read.
    virtual void OnLoaded() {}
    // Assets with a format of their own read it here and return true; the others are read
    // field by field through reflection.
    virtual bool ReadCustom(const nlohmann::json& /*json*/, class LoadContext& /*ctx*/) { return false; }

private:
    std::string path_;
};

} // namespace platform
