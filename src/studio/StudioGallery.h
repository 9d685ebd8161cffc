#pragma once

#include "gallery/PictureRecord.h"
#include "platform/Component.h"
#include "platform/Object.h"

#include <set>
#include <string>
#include <vector>

namespace game {

class SceneController;

// The studio's gallery: the saved pictures as cards, newest first, a page of `cards` at a time
// with the arrows between pages. A tap on a card opens its picture in the studio as it was; a
// picture whose record is damaged or whose episode the game no longer has shows a plain card
// (and says why once in the log). Deleting asks a grown-up first; after the gate the next card
// tapped is deleted.
//
// Each card slot has the children "Thumb" (an Image with a TexturePainter that shows the
// thumbnail), "Plain" (the plain card) and "DeleteMark" (shown while deleting).
class StudioGallery : public platform::Component {
public:
    platform::Ref<SceneController> studio;
    std::vector<platform::Ref<platform::SceneObject>> cards; // the slots of a page, in order
    platform::Ref<platform::SceneObject> previousButton;
    platform::Ref<platform::SceneObject> nextButton;

    // The gallery entry of the scene panel: shows the gallery in its place.
    void Open();
    // Back to the scene panel.
    void Close();
    void NextPage();
    void PreviousPage();
    void CardTapped(int slot);
    // The delete button: asks a grown-up, then the next card tapped is deleted (again: stops).
    void AskToDelete();

    bool isOpen() const;
    int page() const { return page_; }
    bool deleting() const { return deleting_; }
    const std::vector<std::string>& names() const { return names_; }
    // Whether the card in a slot shows the plain card (no thumbnail).
    bool SlotIsPlain(int slot) const;

private:
    struct Card {
        std::string name;
        bool opens = false; // the record is sound and its episode exists
        bool plain = true;  // no thumbnail to show
        PictureRecord record;
    };
    void ShowPage();
    Card ReadCard(const std::string& name, platform::SceneObject& slot);
    void Report(const std::string& name, const std::string& line);
    int PageCount() const;

    std::vector<std::string> names_;
    std::vector<Card> shown_;
    std::set<std::string> reported_; // names whose fault the log has told since the gallery opened
    int page_ = 0;
    bool deleting_ = false;
};

} // namespace game
