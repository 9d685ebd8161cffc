#include "app/App.h"

#include <cstdio>

namespace game {
const char* GameVersion();
}

int main(int argc, char** argv) {
    game::InstallStopSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<game::Options> options = game::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "fairytale: %s\n%s", error.c_str(), game::UsageHint());
        return 2;
    }
    if (options->showHelp) {
        std::fputs(game::UsageText(), stdout);
        return 0;
    }
    if (options->showVersion) {
        std::printf("fairytale %s\n", game::GameVersion());
        return 0;
    }
    return game::App(std::move(*options)).Run();
}
