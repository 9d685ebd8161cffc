#pragma once

#include "platform/Component.h"

#include <string>

namespace game {

// Process-wide strings that drive the loading stage. The component only makes its object
// persistent and reads the package identifier; the state itself is static.
class GlobalVariables : public platform::Component {
public:
    static inline std::string applicationID;
    // The stage the loading stage opens next (written by the menu manager).
    static inline std::string sceneToLoad;
    // The chosen baby character's template name ("BabyGirl"); "" while none is chosen.
    static inline std::string selectedCharacter;

    void OnCreate() override;
};

} // namespace game
