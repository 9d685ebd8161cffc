#include "platform/Assets.h"
#include "SourcePaths.h"
#include "platform/Log.h"
#include "platform/SceneTree.h"

#include <SDL.h>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace platform {

namespace {
std::vector<std::filesystem::path>& RootList() {
    // Built on first use, so it is ready even when called during static initialisation. It holds
    // the checkout's assets until SetRoots replaces the list.
    static std::vector<std::filesystem::path> roots{FAIRYTALE_ASSETS_DIR};
    return roots;
}
} // namespace

void Assets::SetRoots(std::vector<std::filesystem::path> roots) {
    RootList() = std::move(roots);
}
void Assets::AddRootFirst(std::filesystem::path root) {
    // The folder added last is searched first: adding A and then B gives the order B, A, then the
    // older roots.
    RootList().insert(RootList().begin(), std::move(root));
}
const std::vector<std::filesystem::path>& Assets::Roots() {
    return RootList();
}

bool StaysInsideAssets(const std::string& relative) {
    std::filesystem::path rel(relative);
    // On Windows "C:x" and "\x" do not count as absolute, yet joining them to a root can discard
    // part or all of it, so root names and root directories are refused too.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return false;
    // Compares whole path parts: "a/../b" is refused although it would stay inside, while a file
    // named "a..b" passes.
    for (const auto& part : rel)
        if (part == "..") return false;
    return true;
}

namespace {

// Whether `file` (a real path, no links, no "..") lies in the folder `root` names.
bool Inside(const std::filesystem::path& file, const std::filesystem::path& root) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(root, ec);
    if (ec) return false;
    const std::filesystem::path rel = file.lexically_relative(real);
    return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

} // namespace

std::optional<std::filesystem::path> Assets::ResolveIn(const std::vector<std::filesystem::path>& roots,
                                                       const std::string& relative, std::string& refusal) {
    // Authored names never climb out of the asset folders, and neither do the links in them.
    if (!StaysInsideAssets(relative)) return std::nullopt;
    std::filesystem::path rel(relative);
    for (const auto& root : roots) {
        std::error_code ec;
        std::filesystem::path candidate = root / rel;
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        const std::filesystem::path real = std::filesystem::canonical(candidate, ec);
        for (const auto& r : roots)
            if (!ec && Inside(real, r)) return candidate;
        refusal = fmt::format("{} leads to {}, outside the asset folders; it is not read", candidate.string(),
                              ec ? "a place that cannot be followed" : real.string());
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Assets::Resolve(const std::string& relative) {
    std::string refusal;
    std::optional<std::filesystem::path> file = ResolveIn(RootList(), relative, refusal);
    if (!refusal.empty()) Log::Error(refusal);
    return file;
}

std::optional<std::string> Assets::ReadText(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt; // a folder opens, but reads as nothing
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not on `in`, so it gives an empty string rather
    // than nullopt.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::optional<std::filesystem::path> Assets::FindGameFolder(const std::filesystem::path& executableFolder,
                                                            std::vector<std::filesystem::path>& looked) {
    // Joined with "..", an empty folder would give a path relative to the working directory.
    if (executableFolder.empty()) return std::nullopt;
    std::error_code ec;
    // "/opt/game/bin" becomes "/opt/game/share/fairytale"; the ".." is folded as text, without
    // asking the disk.
    std::filesystem::path installed = (executableFolder / ".." / "share" / "fairytale").lexically_normal();
    looked.push_back(installed);
    if (std::filesystem::is_directory(installed, ec)) return installed;
    // The build tree holds no copy of the assets: an executable there reads the checkout's own.
    if (std::filesystem::equivalent(executableFolder, FAIRYTALE_BUILD_DIR, ec)) {
        std::filesystem::path checkout(FAIRYTALE_ASSETS_DIR);
        looked.push_back(checkout);
        if (std::filesystem::is_directory(checkout, ec)) return checkout;
    }
    return std::nullopt;
}

std::filesystem::path Assets::ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path folder = std::filesystem::path(base).lexically_normal();
    // SDL hands over ownership of the string; the path above already holds its own copy.
    SDL_free(base);
    // A trailing separator leaves no file name. A bare root such as "/" has no relative part and
    // is kept as it is.
    if (!folder.has_filename() && folder.has_relative_path())
        folder = folder.parent_path(); // "bin/" -> "bin"
    return folder;
}

} // namespace platform
