#pragma once

#include "platform/Engine.h"

#include <memory>
#include <string>

namespace platform {

// Stage loading by name. A stage is assets/stages/<name>.json.
class Stages {
public:
    // Builds the stage now and switches to it at the end of this frame. On failure (no such
    // stage, a broken file) it logs the reason, returns false with the reason in `error`, and the
    // current stage keeps running.
    static bool Load(const std::string& name, std::string* error = nullptr);
    // The same, completing after at least one frame; `progress` grows until `isDone`.
    static std::shared_ptr<AsyncLoad> LoadAsync(const std::string& name);
    // The stage `name` will be asked for soon (the loading stage knows where it leads): the engine
    // may make ready what its first frames need, such as its art, without loading it. Nothing is
    // reported here; a stage that cannot be built says so when it is loaded.
    static void Prepare(const std::string& name);
    static const std::string& CurrentName();
    // Builds a stage that is not live (tests and tools).
    static std::unique_ptr<Stage> Build(const std::string& name);
};

} // namespace platform
