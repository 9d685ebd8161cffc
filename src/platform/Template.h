#pragma once

#include "platform/DataAsset.h"
#include "platform/SceneObject.h"
#include "platform/Stage.h"

#include <memory>

namespace platform {

// An object template: an authored subtree kept out of every live stage and cloned by
// SceneObject::Instantiate. Its objects never run.
class Template : public DataAsset {
public:
    Template() : holder_("template", false) {}
    SceneObject* root() const { return holder_.roots().empty() ? nullptr : holder_.roots().front().get(); }
    Stage& holder() { return holder_; }

private:
    Stage holder_;
};

} // namespace platform
