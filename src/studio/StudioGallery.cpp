#include "studio/StudioGallery.h"

#include "gallery/Gallery.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/PngImage.h"
#include "platform/SceneObject.h"
#include "platform/TexturePainter.h"
#include "platform/TypeBuilder.h"
#include "shell/GrownUpGate.h"
#include "shell/MenuManager.h"
#include "studio/SceneController.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace game {

using namespace platform;

REGISTER_TYPE(StudioGallery) {
    using G = StudioGallery;
    type.Base<Component>()
        .Field("studio", &G::studio)
        .Field("cards", &G::cards)
        .Field("previousButton", &G::previousButton)
        .Field("nextButton", &G::nextButton)
        .Method("Open", &G::Open)
        .Method("Close", &G::Close)
        .Method("NextPage", &G::NextPage)
        .Method("PreviousPage", &G::PreviousPage)
        .Method("CardTapped", &G::CardTapped)
        .Method("AskToDelete", &G::AskToDelete);
}

namespace {

void SetChildActive(SceneObject& parent, const char* name, bool active) {
    if (SceneObject* child = parent.FindChild(name)) child->SetActive(active);
}

// The whole of a small file; false when it cannot be read or is larger than `limit`.
bool ReadSmallFile(const std::string& file, size_t limit, std::string& out, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    out.assign(static_cast<size_t>(std::clamp<std::streamoff>(size, 0, std::streamoff(limit) + 1)), '\0');
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    out.resize(static_cast<size_t>(in.gcount()));
    if (size > std::streamoff(limit) || out.size() > limit) {
        why = "larger than 1 MB";
        return false;
    }
    return true;
}

} // namespace

bool StudioGallery::isOpen() const {
    return sceneObject().activeInHierarchy();
}

int StudioGallery::PageCount() const {
    const int perPage = std::max<int>(1, static_cast<int>(cards.size()));
    return std::max(1, (static_cast<int>(names_.size()) + perPage - 1) / perPage);
}

void StudioGallery::Open() {
    if (SceneController* s = studio.Get()) {
        if (s->selectScenePanel) s->selectScenePanel->SetActive(false);
        s->scenePanelOpen = false;
    }
    sceneObject().SetActive(true);
    names_ = Gallery::List();
    reported_.clear();
    page_ = 0;
    deleting_ = false;
    Log::Info("Gallery: " + std::to_string(names_.size()) + " pictures");
    ShowPage();
}

void StudioGallery::Close() {
    deleting_ = false;
    sceneObject().SetActive(false);
    if (SceneController* s = studio.Get()) s->GoToScenes();
}

void StudioGallery::NextPage() {
    if (page_ + 1 >= PageCount()) return;
    ++page_;
    ShowPage();
}

void StudioGallery::PreviousPage() {
    if (page_ == 0) return;
    --page_;
    ShowPage();
}

void StudioGallery::Report(const std::string& name, const std::string& line) {
    if (reported_.insert(name).second) Log::Warning(line);
}

StudioGallery::Card StudioGallery::ReadCard(const std::string& name, SceneObject& slot) {
    Card card;
    card.name = name;
    const std::string file = Gallery::RecordFile(name);
    std::string text, why;
    if (!ReadSmallFile(file, PictureRecord::kMaxBytes, text, why) ||
        !PictureRecord::Parse(text, card.record, why)) {
        Report(name, "Gallery: " + file + ": " + why + "; shown as a plain card");
        return card;
    }
    const std::string episode = card.record.EpisodePath();
    if (!Assets::Resolve("resources/" + episode + ".json")) {
        Report(name, "Gallery: " + file + ": the episode \"" + episode +
                         "\" is no longer in the game; shown as a plain card");
        return card;
    }
    card.opens = true;
    RgbaImage thumb;
    const std::string thumbFile = Gallery::ThumbFile(name);
    SceneObject* thumbObject = slot.FindChild("Thumb");
    auto* painter = thumbObject ? thumbObject->GetComponent<TexturePainter>() : nullptr;
    if (!PngImage::Load(thumbFile, Gallery::kMaxThumbBytes, thumb, why)) {
        // The picture itself is sound: it still opens, on a plain card.
        Report(name, "Gallery: " + why + "; shown as a plain card");
        return card;
    }
    if (painter) {
        PaintSurface surface(thumb.width, thumb.height);
        std::memcpy(surface.Data(), thumb.pixels.data(), thumb.pixels.size());
        painter->ReplaceSurface(surface, TexturePainter::FilterMode::Bilinear);
        card.plain = false;
    }
    return card;
}

void StudioGallery::ShowPage() {
    page_ = std::clamp(page_, 0, PageCount() - 1);
    shown_.clear();
    const size_t first = static_cast<size_t>(page_) * cards.size();
    for (size_t i = 0; i < cards.size(); ++i) {
        SceneObject* slot = cards[i].Get();
        if (!slot) continue;
        const bool used = first + i < names_.size();
        slot->SetActive(used);
        if (!used) continue;
        Card card = ReadCard(names_[first + i], *slot);
        SetChildActive(*slot, "Thumb", !card.plain);
        SetChildActive(*slot, "Plain", card.plain);
        SetChildActive(*slot, "DeleteMark", deleting_);
        shown_.push_back(std::move(card));
    }
    if (SceneObject* previous = previousButton.Get()) previous->SetActive(page_ > 0);
    if (SceneObject* next = nextButton.Get()) next->SetActive(page_ + 1 < PageCount());
}

bool StudioGallery::SlotIsPlain(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < shown_.size() && shown_[slot].plain;
}

void StudioGallery::CardTapped(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= shown_.size()) return;
    const Card& card = shown_[slot];
    if (deleting_) {
        // One picture per answer of the gate.
        deleting_ = false;
        Gallery::Delete(card.name);
        names_ = Gallery::List();
        ShowPage();
        return;
    }
    if (!card.opens) return;
    SceneController* s = studio.Get();
    if (!s) {
        Log::Error("Gallery on " + sceneObject().Path() + ": no studio to open the picture in");
        return;
    }
    const PictureRecord record = card.record;
    const std::string file = Gallery::RecordFile(card.name);
    sceneObject().SetActive(false);
    s->ReopenPicture(record, file);
}

void StudioGallery::AskToDelete() {
    if (deleting_) {
        deleting_ = false;
        ShowPage();
        return;
    }
    MenuManager* menus = MenuManager::OfStage();
    if (!menus) {
        Log::Warning("Gallery: no menu manager for the grown-up gate; nothing is deleted");
        return;
    }
    Ref<StudioGallery> self(this);
    GrownUpGate::Guard(*menus, [self] {
        if (!self || !self->isOpen()) return;
        self->deleting_ = true;
        self->ShowPage();
        Log::Info("Gallery: the next picture tapped is deleted");
    });
}

} // namespace game
