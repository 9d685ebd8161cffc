/*
 * Names each SceneMode value twice, in the type registry and in NameOf, so a new value needs both.
 */
#include "studio/SceneMode.h"

#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(SceneMode) {
    type.Value("Draw", SceneMode::Draw)
        .Value("Move", SceneMode::Move)
        .Value("Construct", SceneMode::Construct)
        .Value("Puzzle", SceneMode::Puzzle)
        .Value("Menu", SceneMode::Menu);
}

std::string_view NameOf(SceneMode mode) {
    switch (mode) {
    case SceneMode::Draw:
        return "Draw";
    case SceneMode::Move:
        return "Move";
    case SceneMode::Construct:
        return "Construct";
    case SceneMode::Puzzle:
        return "Puzzle";
    case SceneMode::Menu:
        return "Menu";
    }
    // Reached by a number cast to SceneMode without an enumerator, such as 5.
    return "";
}

} // namespace game
