#pragma once

#include "minigames/ReadBook/Page.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

#include <memory>
#include <vector>

namespace platform {
class Image;
class Text;
} // namespace platform

namespace game {

class GameEvent;

// The bedtime book: the child leafs through its pages with the next button. A press plays the
// page-turn animation ("NextPage") and shows the next page halfway through it, 0.5 s later; the
// next press counts 1.5 s after the last. A press on the last page finishes the book: it raises
// `actionDoneInPhase` and closes its pop-up. The book is read once per stage load: afterwards it
// shows its last page and takes no presses.
class MiniGameReadBook : public platform::Component {
public:
    std::shared_ptr<GameEvent> actionDoneInPhase;
    platform::Ref<platform::Image> image;
    platform::Ref<platform::Text> textLeft;
    platform::Ref<platform::Text> textRight;
    std::vector<Page> pages; // at least one

    void OnCreate() override;
    // Turns one page (ignored while a turn is under way or once the book is finished).
    void NextPage();
    void BookFinished();
    // The page-turn sequence.
    platform::Sequence SetContent();

    int currentPage() const { return pageCounter; }
    bool isTurning() const { return turningPage; }

private:
    void ShowPage(int index);

    int pageCounter = 0;
    bool turningPage = false;
};

} // namespace game
