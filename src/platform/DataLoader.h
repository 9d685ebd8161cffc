#pragma once

#include "platform/Serialization.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace platform {

class SceneObject;
class Stage;
class Template;
class Transform;

// Builds scene objects from authored JSON: stages, templates (with nested instances and
// overrides) and the components on them. Every failure throws LoadError naming the file,
// the JSON pointer and what was expected.
class DataLoader {
public:
    // The most objects one load may make, the templates it builds included: far above the largest
    // stage the game ships, far below what would exhaust memory.
    static constexpr size_t kMaxLoadObjects = 100000;

    static nlohmann::json ParseFile(const std::filesystem::path& file, const std::string& shownName);
    // A stage file: {"objects": [...]}. The stage is not live yet.
    static std::unique_ptr<Stage> BuildStage(const std::string& name, const nlohmann::json& j,
                                             LoadContext& ctx);
    static void BuildTemplate(Template& asset, const nlohmann::json& j, LoadContext& ctx);
    // {"objects": [...]}: the objects every stage naming it with "base" starts with.
    static void BuildStageBase(Template& asset, const nlohmann::json& j, LoadContext& ctx);
    // {"params": ["name", ...], ...object}: kept as text until an instance gives the values.
    static void BuildParameterisedTemplate(Template& asset, const nlohmann::json& j, LoadContext& ctx);
    // Runs one file's build: the JSON library's own exceptions become LoadError at the place reached.
    static void Guard(LoadContext& ctx, const std::function<void()>& build);
    // One object (or template instance), not attached anywhere.
    static std::unique_ptr<SceneObject> BuildObject(const nlohmann::json& j, LoadContext& ctx);
    // Applies authored keys onto an existing object (template overrides use it).
    static void ApplyObject(SceneObject& object, const nlohmann::json& j, LoadContext& ctx, bool isInstance);

    // Other transform kinds ("rect") are plugged in by the interface layer.
    using TransformFactory = std::function<std::unique_ptr<Transform>()>;
    using TransformReader = std::function<void(Transform&, const nlohmann::json&, LoadContext&)>;
    static void RegisterTransformKind(const std::string& key, TransformFactory make, TransformReader read);
    // Reads one of "position", "rotation" (degrees about z, or [x, y, z]) and "scale" onto a
    // transform; false for any other key.
    static bool ReadTransformKey(Transform& t, const std::string& key, const nlohmann::json& value,
                                 LoadContext& ctx);

private:
    // Builds a template file, refusing one that includes itself.
    static void EnterTemplate(Template& asset, LoadContext& ctx, const std::function<void()>& build);
};

} // namespace platform
