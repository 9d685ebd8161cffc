#include "shell/DayOrder.h"

#include "platform/Assets.h"
#include "platform/Log.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

bool StageExists(std::string_view name) {
    return !name.empty() && platform::Assets::Resolve("stages/" + std::string(name) + ".json").has_value();
}

std::string NextStageOfDay(std::string_view level) {
    constexpr std::string_view kMainMenu = "MainScene";
    const auto at = std::find(kDayOrder.begin(), kDayOrder.end(), level);
    if (at == kDayOrder.end() || *at == kMainMenu) {
        platform::Log::Warning(
            fmt::format("\"{}\" is not a level of the day; its next button leads to the main menu", level));
        return std::string(kMainMenu);
    }
    const std::string_view next = *(at + 1);
    if (next != kMainMenu && !StageExists(next)) {
        platform::Log::Info(fmt::format(
            "\"{}\" is not part of the game yet; the next button of \"{}\" leads to the main menu", next,
            level));
        return std::string(kMainMenu);
    }
    return std::string(next);
}

} // namespace game
