/*
 * Registers Step's fields by name; type goes in as a plain integer, not an enum.
 */
#include "studio/Step.h"

#include "platform/TypeBuilder.h"

namespace game {

REGISTER_TYPE(Step) {
    type.Field("type", &Step::type)
        .Field("target", &Step::target)
        .Field("color", &Step::color)
        .Field("previewColor", &Step::previewColor)
        .Field("position", &Step::position);
}

} // namespace game
