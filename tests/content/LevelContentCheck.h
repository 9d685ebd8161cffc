#pragma once

// The check of a level stage's phases against its phase scripts: a phase script addresses the
// items of `levelConfig` by their place, so the stage must hold, at every place, the kind of item
// the script expects, and each item must report its completion to the level's
// ActionDoneInPhase.
//
// A level's phases are written one string each, one letter per item:
//   B  a button whose click reports (its onClick calls ActionDoneInPhase on the manager, or a
//      GameEventRaiser whose channel a reporting listener hears)
//   D  a draggable item whose OnItemDone reports (the same two ways)
//   P  a pop-up (a Menu) whose game's done channel a GameEventListener(_Int) turns into a report;
//      the channel must be named in the pop-up's own content (its template or its objects)
//   C  an item the level's own code reports (only its presence is checked)

#include "interaction/GameEvent.h"
#include "interaction/GameEventListener.h"
#include "interaction/GameEventListener_Int.h"
#include "interaction/GameEventRaiser.h"
#include "interaction/GameEvent_Int.h"
#include "interaction/ItemDrag.h"
#include "levels/CareLevelManager.h"
#include "levels/LevelManagerBase.h"
#include "platform/Assets.h"
#include "platform/CallbackList.h"
#include "platform/SceneObject.h"
#include "platform/Stage.h"
#include "platform/Stages.h"
#include "platform/ui/Button.h"
#include "shell/Menu.h"

#include <fmt/format.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace level_content {

using nlohmann::json;
using platform::SceneObject;

// One level manager of a stage and its phases.
struct LevelTable {
    std::string stage;
    std::string manager; // the path of the manager's object in the stage
    std::vector<std::string> phases;
};

inline std::optional<json> ReadJson(const std::string& relative) {
    auto file = platform::Assets::Resolve(relative);
    auto text = file ? platform::Assets::ReadText(*file) : std::nullopt;
    if (!text) return std::nullopt;
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

// Every {"asset": "X"} in `j`, and in the templates it places, recursively.
inline void CollectAssets(const json& j, std::set<std::string>& out, std::set<std::string>& seenTemplates) {
    if (j.is_object()) {
        if (j.size() == 1 && j.contains("asset") && j["asset"].is_string())
            out.insert(j["asset"].get<std::string>());
        if (j.contains("template") && j["template"].is_string()) {
            const std::string t = j["template"].get<std::string>();
            if (seenTemplates.insert(t).second)
                if (auto tj = ReadJson("resources/" + t + ".json")) CollectAssets(*tj, out, seenTemplates);
        }
        for (const auto& [key, value] : j.items())
            CollectAssets(value, out, seenTemplates);
    } else if (j.is_array()) {
        for (const auto& v : j)
            CollectAssets(v, out, seenTemplates);
    }
}

// The name an object entry of a stage file gives its object: its own "name", else its
// template's root name.
inline std::string EntryName(const json& j) {
    if (j.contains("name") && j["name"].is_string()) return j["name"].get<std::string>();
    if (j.contains("template") && j["template"].is_string())
        if (auto tj = ReadJson("resources/" + j["template"].get<std::string>() + ".json"))
            if (tj->contains("name") && (*tj)["name"].is_string()) return (*tj)["name"].get<std::string>();
    return {};
}

// The assets named in the content of the object called `name`: every entry of the stage file that
// makes an object of that name, and the file's overrides of that object and of what is inside it.
inline void AssetsOfObject(const json& j, const std::string& name, std::set<std::string>& out,
                           std::set<std::string>& seen) {
    if (j.is_object()) {
        if (EntryName(j) == name) CollectAssets(j, out, seen);
        if (j.contains("overrides") && j["overrides"].is_object())
            for (const auto& [path, value] : j["overrides"].items()) {
                const std::string p = "/" + path + "/";
                if (p.find("/" + name + "/") != std::string::npos) CollectAssets(value, out, seen);
            }
        for (const auto& [key, value] : j.items())
            AssetsOfObject(value, name, out, seen);
    } else if (j.is_array()) {
        for (const auto& v : j)
            AssetsOfObject(v, name, out, seen);
    }
}

class Checker {
public:
    std::vector<std::string> problems;

    void Check(const LevelTable& level) {
        where_ = level.stage;
        auto stageJson = ReadJson("stages/" + level.stage + ".json");
        if (!stageJson) return Fail("the stage file cannot be read");
        std::unique_ptr<platform::Stage> stage = platform::Stages::Build(level.stage);
        if (!stage) return Fail("the stage does not build");
        SceneObject* object = Find(*stage, level.manager);
        auto* manager = object ? object->GetComponent<game::LevelManagerBase>() : nullptr;
        if (!manager) return Fail("no level manager at \"" + level.manager + "\"");
        where_ = level.stage + ": " + level.manager;
        CollectReporters(*stage, *manager);
        const auto& config = manager->levelConfig;
        if (config.size() != level.phases.size())
            Fail(fmt::format("levelConfig has {} phases, the table {}", config.size(), level.phases.size()));
        for (size_t p = 0; p < std::min(config.size(), level.phases.size()); ++p) {
            const auto& items = config[p].itemsInPhase;
            const std::string& kinds = level.phases[p];
            if (items.size() != kinds.size())
                Fail(fmt::format("phase {} has {} items, the table {}", p, items.size(), kinds.size()));
            for (size_t i = 0; i < std::min(items.size(), kinds.size()); ++i)
                CheckItem(*stageJson, items[i].Get(), kinds[i], fmt::format("item {} of phase {}", i, p));
        }
        if (auto* care = dynamic_cast<game::CareLevelManager*>(manager)) CheckNextButton(*care);
    }

    // A care level's next button leads on through the day's order.
    void CheckNextButton(game::CareLevelManager& level) {
        SceneObject* next = level.buttonNext.Get();
        auto* button = next ? next->GetComponent<platform::Button>() : nullptr;
        if (!button) return Fail("buttonNext is not a button");
        for (const auto& entry : button->onClick.authored())
            if (entry.method && entry.method->name == "LoadNextLevel") return;
        Fail("the next button does not call MenuManager.LoadNextLevel");
    }

private:
    static SceneObject* Find(platform::Stage& stage, const std::string& path) {
        const size_t slash = path.find('/');
        for (const auto& root : stage.roots())
            if (root->name == path.substr(0, slash))
                if (SceneObject* o =
                        slash == std::string::npos ? root.get() : root->FindChild(path.substr(slash + 1)))
                    return o;
        return nullptr;
    }

    bool Reports(const platform::CallbackListBase& list) const {
        for (const auto& entry : list.authored()) {
            if (!entry.method) continue;
            if (entry.target.Get() == manager_ && entry.method->name == "ActionDoneInPhase") return true;
            if (auto* raiser = dynamic_cast<game::GameEventRaiser*>(entry.target.Get())) {
                if (raiser->gameEvent && channels_.count(raiser->gameEvent->path())) return true;
                if (raiser->gameEventInt && channels_.count(raiser->gameEventInt->path())) return true;
            }
        }
        return false;
    }

    // The channels whose listeners report to the manager.
    void CollectReporters(platform::Stage& stage, game::LevelManagerBase& manager) {
        manager_ = &manager;
        channels_.clear();
        for (const auto& root : stage.roots()) {
            for (auto* l : root->GetComponentsInChildren<game::GameEventListener>(true))
                if (l->gameEvent && Reports(l->response)) channels_.insert(l->gameEvent->path());
            for (auto* l : root->GetComponentsInChildren<game::GameEventListener_Int>(true))
                if (l->gameEvent && Reports(l->response)) channels_.insert(l->gameEvent->path());
        }
    }

    void CheckItem(const json& stageJson, SceneObject* item, char kind, const std::string& what) {
        if (!item) return Fail(what + " is not set");
        const std::string named = what + " (" + item->name + ")";
        switch (kind) {
        case 'B': {
            auto* button = item->GetComponent<platform::Button>();
            if (!button) return Fail(named + " should be a button");
            if (!Reports(button->onClick)) Fail(named + ": its click does not reach ActionDoneInPhase");
            return;
        }
        case 'D': {
            auto* drag = item->GetComponent<game::ItemDrag>();
            if (!drag) return Fail(named + " should be a draggable item");
            if (!Reports(drag->OnItemDone)) Fail(named + ": its OnItemDone does not reach ActionDoneInPhase");
            return;
        }
        case 'P': {
            if (!item->GetComponent<game::Menu>()) return Fail(named + " should be a pop-up (with a Menu)");
            std::set<std::string> assets, seen;
            AssetsOfObject(stageJson, item->name, assets, seen);
            for (const std::string& channel : channels_)
                if (assets.count(channel)) return;
            Fail(named + ": no listener turns its game's done channel into ActionDoneInPhase");
            return;
        }
        case 'C':
            return;
        default:
            Fail(fmt::format("{}: the table's letter '{}' is none of B, D, P, C", what, kind));
        }
    }

    void Fail(const std::string& what) { problems.push_back(where_ + ": " + what); }

    std::string where_;
    game::LevelManagerBase* manager_ = nullptr;
    std::set<std::string> channels_;
};

} // namespace level_content
