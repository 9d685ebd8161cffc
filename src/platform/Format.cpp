/*
 * Turns a bool, float or color into text with fmt's plain specs, which ignore the C locale.
 */
#include "platform/Format.h"

#include <fmt/format.h>

namespace platform {

std::string FormatBool(bool value) {
    return value ? "True" : "False";
}

std::string FormatFloat(float value) {
    return fmt::format("{}", value);
}

std::string FormatColor(const Color& c) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}

} // namespace platform
