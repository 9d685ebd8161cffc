#include "shell/LocalizedText.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Stage.h"
#include "platform/TypeBuilder.h"
#include "platform/ui/Text.h"
#include "shell/TextCatalogue.h"

namespace game {

REGISTER_TYPE(LocalizedText) {
    type.Base<platform::Component>()
        .Field("key", &LocalizedText::key)
        .Field("language", &LocalizedText::language);
}

void LocalizedText::OnCreate() {
    Refresh();
}

void LocalizedText::OnEnable() {
    Refresh();
}

void LocalizedText::Refresh() {
    if (shownVersion_ == TextCatalogue::Version()) return;
    shownVersion_ = TextCatalogue::Version();
    auto* text = GetComponent<platform::Text>();
    if (!text) {
        platform::Log::Error("LocalizedText on " + sceneObject().Path() + ": no Text beside it for \"" + key +
                             "\"");
        return;
    }
    const std::string* pinned = language.empty() ? nullptr : TextCatalogue::Find(language, key);
    text->text = pinned ? *pinned : TextCatalogue::Get(key);
}

void LocalizedText::RefreshAll() {
    platform::Engine& engine = platform::Engine::Get();
    for (platform::Stage* stage : {&engine.currentStage(), &engine.persistentStage()})
        for (const auto& root : stage->roots())
            for (LocalizedText* text : root->GetComponentsInChildren<LocalizedText>(true))
                text->Refresh();
}

} // namespace game
