#pragma once

#include "platform/DataAsset.h"
#include "platform/SceneObject.h"
#include "platform/Stage.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace platform {

// An object template: an authored subtree kept out of every live stage and cloned by
// SceneObject::Instantiate. Its objects never run.
//
// Two other kinds of template file serve stage files only:
// - a stage base ({"objects": [...]}) holds several roots that a stage names once with "base";
// - a template with parameters ({"params": ["stage"], ...}) is kept as text and written out where
//   it is used, with each {"param": "stage"} replaced by the value the instance gives.
class Template : public DataAsset {
public:
    Template() : holder_("template", false) {}
    SceneObject* root() const { return holder_.roots().empty() ? nullptr : holder_.roots().front().get(); }
    Stage& holder() { return holder_; }

    bool isStageBase() const { return stageBase_; }
    void SetStageBase(bool stageBase) { stageBase_ = stageBase; }

    bool hasParams() const { return source_ != nullptr; }
    const std::vector<std::string>& params() const { return params_; }
    const nlohmann::json& source() const { return *source_; }
    void SetSource(std::vector<std::string> params, std::shared_ptr<const nlohmann::json> source) {
        params_ = std::move(params);
        source_ = std::move(source);
    }

private:
    Stage holder_;
    bool stageBase_ = false;
    std::vector<std::string> params_;
    std::shared_ptr<const nlohmann::json> source_;
};

} // namespace platform
