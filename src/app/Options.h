#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// The command line of the fairytale executable.
struct Options {
    bool headless = false;
    bool fullscreen = false; // a window starts full screen (F11 switches)
    int width = 1920;
    int height = 1080;
    std::optional<unsigned> seed;
    std::string prefsFile;
    std::string logFile;
    std::string scriptFile;
    std::vector<std::pair<std::string, std::string>> scriptVars; // --var NAME=VALUE
    std::optional<long> frames;
    std::string adsProfile;        // empty: "fill"
    bool grownUpGate = true;       // a grown-up's answer before any web address opens
    std::optional<int> studioMode; // the studio's play variant (GameController::gameMode)
    std::string screenshotFile;
    std::vector<std::string> assetDirs;
    std::string firstStage; // empty: the build's first stage
    float frameTime = 1.0f / 60.0f;
    bool verbose = false; // every log line on standard error, not only warnings and errors
    bool showHelp = false;
    bool showVersion = false;
};

// Parses argv; on a bad option returns nullopt and writes the reason to `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();
// What a bad command line prints after its reason: where to find the options.
const char* UsageHint();

} // namespace game
