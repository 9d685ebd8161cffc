#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The folders assets are searched in: extra folders given on the command line come first,
// then the game's own assets.
class Assets {
public:
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static void AddRootFirst(std::filesystem::path root);
    static const std::vector<std::filesystem::path>& Roots();
    // "stages/MainScene.json" -> the first existing file, if any. A file that leads out of the
    // asset folders (a link to somewhere else) is refused with an error line, as if absent.
    static std::optional<std::filesystem::path> Resolve(const std::string& relative);
    // The same search over other folders: the first of `roots` that holds `relative`, as long as
    // the file (its links followed) lies inside one of `roots`; otherwise nothing, and, when a
    // file was found that leads elsewhere, `refusal` says so.
    static std::optional<std::filesystem::path> ResolveIn(const std::vector<std::filesystem::path>& roots,
                                                          const std::string& relative, std::string& refusal);
    // The whole file as text; nullopt when it cannot be read.
    static std::optional<std::string> ReadText(const std::filesystem::path& file);

    // The game's own asset folder, found from the folder its executable is in: "../share/fairytale"
    // beside an installed executable, else the checkout's assets when the executable is the one in
    // this build's tree. Every folder tried is added to `looked`; nullopt when none exists.
    static std::optional<std::filesystem::path> FindGameFolder(const std::filesystem::path& executableFolder,
                                                               std::vector<std::filesystem::path>& looked);
    // The folder the running executable is in (symbolic links resolved); empty when unknown.
    static std::filesystem::path ExecutableFolder();
};

} // namespace platform
