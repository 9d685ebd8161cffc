#include "platform/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform::UserFolders {

namespace fs = std::filesystem;

namespace {
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
} // namespace

std::string Home() {
    std::string home = Env("HOME");
    return home.empty() ? "." : home;
}

std::string ConfigHome() {
    std::string config = Env("XDG_CONFIG_HOME");
    return config.empty() ? (fs::path(Home()) / ".config").string() : config;
}

std::string GameData() {
    std::string data = Env("XDG_DATA_HOME");
    fs::path base = data.empty() ? fs::path(Home()) / ".local/share" : fs::path(data);
    return (base / "fairytale").string();
}

std::string PicturesFromUserDirs(std::string_view text, const std::string& home) {
    std::string found;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
        if (line.substr(0, kKey.size()) != kKey) continue;
        line.remove_prefix(kKey.size());
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
        std::string value(line.substr(1, line.size() - 2));
        std::string path;
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            path = home + value.substr(5);
        else if (!value.empty() && value.front() == '/')
            path = value;
        else
            continue; // the file's rules allow only these two forms
        // "$HOME/" itself means the folder is switched off.
        if (fs::path(path).lexically_normal() == fs::path(home + "/").lexically_normal() ||
            fs::path(path).lexically_normal() == fs::path(home).lexically_normal())
            path.clear();
        found = path; // the last line that says it holds, as the shell would read it
    }
    return found;
}

std::string Pictures() {
    const std::string home = Home();
    std::ifstream in(fs::path(ConfigHome()) / "user-dirs.dirs");
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        std::string pictures = PicturesFromUserDirs(text.str(), home);
        if (!pictures.empty()) return pictures;
    }
    return (fs::path(home) / "Pictures").string();
}

} // namespace platform::UserFolders
