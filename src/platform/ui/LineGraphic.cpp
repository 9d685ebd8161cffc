/*
 * Registers LineGraphic as a Graphic with its points, width and closed flag.
 */
#include "platform/ui/LineGraphic.h"

#include "platform/TypeBuilder.h"

namespace platform {

REGISTER_TYPE(LineGraphic) {
    type.Base<Graphic>()
        .Field("points", &LineGraphic::points)
        .Field("width", &LineGraphic::width)
        .Field("closed", &LineGraphic::closed);
}

} // namespace platform
