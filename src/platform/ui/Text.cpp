/*
 * Makes the text element and its alignments known to the type system by name, so that values can
 * be matched to them.
 */
#include "platform/ui/Text.h"

#include "platform/TypeBuilder.h"

namespace platform {

// Each string repeats its enumerator's spelling; a new alignment needs an entry here too.
REGISTER_TYPE(TextAlignment) {
    type.Value("UpperLeft", TextAlignment::UpperLeft)
        .Value("UpperCenter", TextAlignment::UpperCenter)
        .Value("UpperRight", TextAlignment::UpperRight)
        .Value("MiddleLeft", TextAlignment::MiddleLeft)
        .Value("MiddleCenter", TextAlignment::MiddleCenter)
        .Value("MiddleRight", TextAlignment::MiddleRight)
        .Value("LowerLeft", TextAlignment::LowerLeft)
        .Value("LowerCenter", TextAlignment::LowerCenter)
        .Value("LowerRight", TextAlignment::LowerRight);
}

// Naming Graphic as the base leaves just the fields that Text itself declares to be listed.
REGISTER_TYPE(Text) {
    type.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth);
}

} // namespace platform
