// Saving the open picture into the gallery, and opening a saved one again as it was.
#include "gallery/Gallery.h"
#include "gallery/PictureRecord.h"
#include "gallery/SaveMessage.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/animation/AnimationController.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Camera.h"

#include "shell/GameController.h"
#include "studio/SceneController.h"
#include "studio/UndoController.h"
#include <algorithm>
#include <cmath>

namespace game {

using namespace platform;

namespace {

// Every sprite below `root` with its path from there (the root's own sprite has the path ".").
std::vector<PictureRecord::Region> RegionsOf(SceneObject& root) {
    std::vector<PictureRecord::Region> regions;
    const std::string prefix = root.Path() + "/";
    for (SpriteRenderer* sprite : root.GetComponentsInChildren<SpriteRenderer>(true)) {
        SceneObject& part = sprite->sceneObject();
        std::string path = &part == &root ? "." : part.Path().substr(prefix.size());
        regions.push_back({std::move(path), sprite->color});
    }
    return regions;
}

// Gives the parts below `root` their saved colours; a part the picture no longer has is named.
void PaintRegions(SceneObject& root, const std::vector<PictureRecord::Region>& regions,
                  const std::string& where, const std::string& file) {
    for (size_t i = 0; i < regions.size(); ++i) {
        const auto& region = regions[i];
        SceneObject* part = region.path == "." ? &root : root.FindChild(region.path);
        auto* sprite = part ? part->GetComponent<SpriteRenderer>() : nullptr;
        if (!sprite) {
            Log::Warning("Gallery: " + file + ": " + where + "/regions/" + std::to_string(i) + ": \"" +
                         root.name + "\" has no part \"" + region.path + "\" now; left as it is");
            continue;
        }
        sprite->color = region.color;
    }
}

// The part of the screen the picture's own art covers (top-left origin), so that a saved
// picture is the picture, not the sky around it; the whole screen when that is nothing.
RgbaImage CropToPicture(const RgbaImage& frame, SceneObject& picture) {
    const Camera* camera = Camera::main();
    if (!camera || frame.Empty()) return frame;
    glm::vec2 low(1e9f), high(-1e9f);
    for (SpriteRenderer* sprite : picture.GetComponentsInChildren<SpriteRenderer>(false)) {
        const glm::mat4& m = sprite->sceneObject().transform().localToWorld();
        for (glm::vec2 corner : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(-0.5f, 0.5f),
                                 glm::vec2(0.5f, 0.5f)}) {
            const glm::vec4 world = m * glm::vec4(corner * sprite->size, 0.0f, 1.0f);
            const glm::vec2 screen(camera->WorldToScreenPoint(glm::vec3(world)));
            low = glm::min(low, screen);
            high = glm::max(high, screen);
        }
    }
    // Whole pixels of the art only (the edge's own row of half-covered pixels stays out).
    const int x0 = std::max(0, static_cast<int>(std::lround(low.x)));
    const int x1 = std::min(frame.width, static_cast<int>(std::lround(high.x)));
    // Screen y is up from the bottom; the frame's rows run down from the top.
    const int y0 = std::max(0, frame.height - static_cast<int>(std::lround(high.y)));
    const int y1 = std::min(frame.height, frame.height - static_cast<int>(std::lround(low.y)));
    if (x1 - x0 < 16 || y1 - y0 < 16) return frame;
    RgbaImage out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.pixels.resize(std::size_t(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        std::copy_n(frame.At(x0, y0 + y), std::size_t(out.width) * 4, out.At(0, y));
    return out;
}

} // namespace

bool SceneController::PictureOpen() const {
    return episode_ && !episodePanelOpen && !scenePanelOpen && mode != SceneMode::Puzzle && !escaping;
}

PictureRecord SceneController::CurrentRecord() const {
    PictureRecord record;
    if (GameController* controller = GameController::Instance()) {
        record.scene = controller->sceneSelected;
        record.episode = controller->episodeSelected;
    }
    if (SceneObject* picture = episode_.Get()) record.regions = RegionsOf(*picture);
    for (const Ref<SceneObject>& ref : placed_) {
        SceneObject* object = ref.Get();
        // An object whose placement was undone is no part of the picture.
        if (!object || !object->activeSelf() || object->childCount() < 2) continue;
        PictureRecord::PlacedObject o;
        o.name = object->name;
        o.position = object->transform().localPosition();
        o.scale = object->transform().localScale();
        o.body = object->GetChild(0)->transform().localScale();
        o.front = object->GetChild(1)->transform().localScale();
        o.regions = RegionsOf(*object);
        record.objects.push_back(std::move(o));
    }
    return record;
}

void SceneController::SavePicture() {
    if (!PictureOpen() || isSpawn) {
        Log::Info("Gallery: no finished picture is open to save");
        return;
    }
    if (!saver_.ReadyForAnother()) return;
    auto* renderer = Engine::Get().GetSystem<SceneRenderer>();
    RgbaImage picture = renderer ? CropToPicture(renderer->CaptureWorld(), *episode_.Get()) : RgbaImage{};
    if (picture.Empty()) {
        Log::Error("Gallery: the picture could not be saved: nothing draws it");
        ShowSaved(false);
        return;
    }
    // This frame reads the picture and its record; the files are made off it.
    saver_.Start(std::move(picture), CurrentRecord().ToJson(), [this](bool saved) { ShowSaved(saved); });
}

void SceneController::ShowSaved(bool saved) {
    // The picture stays open either way; the message says how it went.
    if (SaveMessage* message = saveMessage.Get())
        message->Show(saved);
    else
        Log::Warning("Studio: no saveMessage to show how the save went");
}

void SceneController::ReopenPicture(const PictureRecord& record, const std::string& file) {
    Log::Info("Gallery: opening " + file);
    restore_ = std::make_unique<PictureRecord>(record);
    restoreFile_ = file;
    if (GameController* controller = GameController::Instance()) controller->episodeSelected = record.episode;
    SelectScene(record.scene);
    if (!sceneObjects) {
        restore_.reset();
        return;
    }
    SelectEpisode(record.episode);
}

void SceneController::RestorePicture(const PictureRecord& record, const std::string& file) {
    SceneObject* picture = episode_.Get();
    if (!picture) return;
    if (GameController::gameMode == 2) {
        // A saved picture was a finished one: the puzzle is behind it.
        mode = SceneMode::Draw;
        if (puzzleButtonGroup) puzzleButtonGroup->SetActive(false);
        if (constructButtonGroup) constructButtonGroup->SetActive(false);
        if (drawButtonGroup) drawButtonGroup->SetActive(true);
        LeavePuzzle();
    }
    PaintRegions(*picture, record.regions, "", file);
    for (size_t i = 0; i < record.objects.size(); ++i) {
        const PictureRecord::PlacedObject& saved = record.objects[i];
        SceneObject* copy = nullptr;
        for (const Ref<SceneObject>& pointer : constructObjectPointers)
            if (pointer && pointer->name == saved.name) copy = pointer.Get();
        if (!copy || copy->childCount() < 2) {
            Log::Warning("Gallery: " + file + ": /objects/" + std::to_string(i) + ": scene " +
                         std::to_string(record.scene) + " has no object \"" + saved.name +
                         "\" now; left out");
            continue;
        }
        SceneObject* object =
            SceneObject::Instantiate(*copy, saved.position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        object->name = saved.name;
        object->SetActive(true);
        object->transform().SetLocalPosition(saved.position);
        object->transform().SetLocalScale(saved.scale);
        object->GetChild(0)->transform().SetLocalScale(saved.body);
        object->GetChild(1)->transform().SetLocalScale(saved.front);
        if (auto* animator = object->GetComponentInChildren<AnimationController>(true)) {
            animator->speed = 1.0f;
            if (animator->HasState(0, "Idle")) animator->Play("Idle");
        }
        PaintRegions(*object, saved.regions, "/objects/" + std::to_string(i), file);
        placed_.emplace_back(object);
    }
    // Undo starts from the picture as it was saved.
    if (UndoController* undo = undoController.Get()) undo->ExitClean();
    Log::Info("Gallery: opened " + file);
}

} // namespace game
