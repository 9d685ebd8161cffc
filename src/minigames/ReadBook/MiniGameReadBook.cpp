#include "minigames/ReadBook/MiniGameReadBook.h"

#include "interaction/GameEvent.h"
#include "minigames/PopUpGame.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/TextCatalogue.h"

#include <fmt/format.h>

namespace game {

REGISTER_TYPE(Page) {
    type.Field("image", &Page::image)
        .Field("textLeft", &Page::textLeft)
        .Field("textRight", &Page::textRight)
        .Field("key", &Page::key);
}

REGISTER_TYPE(MiniGameReadBook) {
    type.Base<platform::Component>()
        .Field("actionDoneInPhase", &MiniGameReadBook::actionDoneInPhase)
        .Field("image", &MiniGameReadBook::image)
        .Field("textLeft", &MiniGameReadBook::textLeft)
        .Field("textRight", &MiniGameReadBook::textRight)
        .Field("pages", &MiniGameReadBook::pages)
        .Method("NextPage", &MiniGameReadBook::NextPage)
        .Method("BookFinished", &MiniGameReadBook::BookFinished);
}

void MiniGameReadBook::OnCreate() {
    if (pages.empty())
        platform::Log::Error("MiniGameReadBook on " + sceneObject().Path() +
                             ": the book has no pages; the first press finishes it");
    for (Page& page : pages) {
        if (page.key.empty()) continue;
        page.textLeft = TextCatalogue::Get(page.key + ".left");
        page.textRight = TextCatalogue::Get(page.key + ".right");
    }
    ShowPage(pageCounter);
}

void MiniGameReadBook::ShowPage(int index) {
    if (index < 0 || static_cast<size_t>(index) >= pages.size()) return;
    const Page& page = pages[static_cast<size_t>(index)];
    if (image) image->SetSprite(page.image);
    if (textLeft) textLeft->text = page.textLeft;
    if (textRight) textRight->text = page.textRight;
}

void MiniGameReadBook::NextPage() {
    if (turningPage) return;
    turningPage = true;
    ++pageCounter;
    if (static_cast<size_t>(pageCounter) >= pages.size()) {
        BookFinished();
        return; // finished for good: turningPage stays set
    }
    StartSequence("SetContent", SetContent());
}

platform::Sequence MiniGameReadBook::SetContent() {
    auto* animator = GetComponentInChildren<platform::AnimationController>();
    if (animator)
        animator->Play("NextPage");
    else
        platform::Log::Warning("MiniGameReadBook on " + sceneObject().Path() +
                               ": no animation controller to turn the page with");
    co_await platform::WaitForSeconds(0.5f);
    ShowPage(pageCounter);
    co_await platform::WaitForSeconds(1.0f);
    turningPage = false;
}

void MiniGameReadBook::BookFinished() {
    RaiseDone(*this, actionDoneInPhase.get(), "actionDoneInPhase");
    ClosePopUp(*this, PopUpOf(*this));
}

} // namespace game
