#pragma once

#include "platform/Component.h"

#include <string>

namespace game {

// Gives the Text beside it the words of `key` in the language in use, when it is created, each
// time it is shown again after the language changed, and at once when the language changes
// while it shows (the grown-ups' corner calls RefreshAll). With a `language`, the words of that
// language whatever the language in use (a language's own name on its button).
class LocalizedText : public platform::Component {
public:
    std::string key;
    std::string language;

    void OnCreate() override;
    void OnEnable() override;
    // Shows the text again if the language changed since it was last shown.
    void Refresh();
    // Refresh on every LocalizedText of the loaded stages, shown or not.
    static void RefreshAll();

private:
    int shownVersion_ = -1;
};

} // namespace game
