#include "platform/Stages.h"

#include "platform/Assets.h"
#include "platform/DataLoader.h"
#include "platform/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace platform {

// The name "menu" becomes "stages/menu.json". That relative path, not the resolved one, goes to
// the context and the parser. An empty name fails like a missing file.
std::unique_ptr<Stage> Stages::Build(const std::string& name) {
    std::string relative = "stages/" + name + ".json";
    std::optional<std::filesystem::path> file = name.empty() ? std::nullopt : Assets::Resolve(relative);
    if (!file)
        throw LoadError(
            fmt::format("Stage \"{}\" does not exist (no {} in the asset folders)", name, relative));
    LoadContext ctx(relative);
    nlohmann::json j = DataLoader::ParseFile(*file, relative);
    std::unique_ptr<Stage> stage;
    DataLoader::Guard(ctx, [&] { stage = DataLoader::BuildStage(name, j, ctx); });
    return stage;
}

bool Stages::Load(const std::string& name, std::string* error) {
    try {
        Engine& engine = Engine::Get();
        engine.QueueStage(Build(name), nullptr, engine.frameCount());
        return true;
    } catch (const LoadError& e) {
        Log::Error(e.what());
        if (error) *error = e.what();
        return false;
    }
}

// Only the switch is deferred; parsing and building block this call. A failed load returns an
// operation already done, with its error set.
std::shared_ptr<AsyncLoad> Stages::LoadAsync(const std::string& name) {
    auto op = std::make_shared<AsyncLoad>();
    op->stageName = name;
    try {
        Engine& engine = Engine::Get();
        std::unique_ptr<Stage> stage = Build(name);
        op->progress = 0.9f;
        engine.QueueStage(std::move(stage), op, engine.frameCount() + 1);
    } catch (const LoadError& e) {
        Log::Error(e.what());
        op->error = e.what();
        op->failed = true;
        op->isDone = true;
    }
    return op;
}

void Stages::Prepare(const std::string& name) {
    Engine::Get().PrepareStage(name);
}

// The reference belongs to the current stage, so copy the name to keep it past a switch.
const std::string& Stages::CurrentName() {
    return Engine::Get().currentStage().name();
}

} // namespace platform
