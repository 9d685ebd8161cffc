#pragma once

#include "platform/Component.h"
#include "platform/Sequence.h"

namespace game {

// Says on screen how a save went, in pictures a pre-reader understands: the child "Saved" (a
// picture with a tick) or "NotSaved" (a picture with a cross) of its object shows for
// `showSeconds`, then the object hides again. It takes no touches: the picture stays in use.
class SaveMessage : public platform::Component {
public:
    float showSeconds = 2.5f;

    void Show(bool saved);
    bool showingSaved() const;
    bool showingNotSaved() const;

private:
    platform::Sequence HideLater();
};

} // namespace game
