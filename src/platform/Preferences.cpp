#include "platform/Preferences.h"

#include "platform/Log.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

struct Store {
    std::string file;
    bool inMemoryOnly = false;
};

Store& State() {
    static Store store;
    return store;
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// The file a store path finally names, following symbolic links (relative ones from the link's
// folder); the path itself when it is no link.
fs::path ResolveLinks(const fs::path& file) {
    fs::path p = file;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        fs::path target = fs::read_symlink(p, ec);
        if (ec) return p;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p; // a loop of links: opening it fails and says so
}

// Renames without replacing anything already there; false with errno set otherwise.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: look first (a race here needs a second writer of the store).
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Moves a corrupt store aside under the first free name; the name used, or nothing.
std::optional<std::string> KeepAside(const std::string& file, std::string& error) {
    for (int n = 0; n < 1000; ++n) {
        std::string aside = n == 0 ? file + ".corrupt" : fmt::format("{}.corrupt.{}", file, n);
        if (RenameNoReplace(file, aside)) return aside;
        if (errno != EEXIST && errno != ENOTEMPTY) {
            error = ErrnoText(errno);
            return std::nullopt;
        }
    }
    error = "every name for it is taken";
    return std::nullopt;
}

void Corrupt(const std::string& shown, const std::string& target, const std::string& why) {
    std::string error;
    if (std::optional<std::string> aside = KeepAside(target, error)) {
        Log::Error(fmt::format("Preferences {}: {}; kept aside as {}, starting with an empty store", shown,
                               why, *aside));
        return;
    }
    // Still in place: saving would destroy it.
    State().inMemoryOnly = true;
    Log::Error(fmt::format("Preferences {}: {}; it could not be kept aside: {}; it is left untouched and "
                           "nothing is saved this run",
                           shown, why, error));
}

void Unreadable(const std::string& shown, const std::string& why) {
    State().inMemoryOnly = true;
    Log::Error(fmt::format("Preferences {}: cannot be read ({}); it is left untouched and nothing is "
                           "saved this run",
                           shown, why));
}

// Removes a temporary file that a save cut short left behind (a link is removed, not followed).
void RemoveStaleTemp(const std::string& temp) {
    struct stat st;
    if (::lstat(temp.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
    if (::unlink(temp.c_str()) == 0)
        Log::Warning(fmt::format("Preferences: removed {}, left by a save that did not finish", temp));
}

// Reads at most `limit` + 1 bytes, so that a file that grew past the limit is seen to be too big.
bool ReadAtMost(int fd, size_t limit, std::string& out, int& error) {
    out.clear();
    char buffer[16384];
    while (out.size() <= limit) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

bool WriteAll(int fd, const std::string& text) {
    for (size_t written = 0; written < text.size();) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

bool SyncFolder(const fs::path& folder) {
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    bool ok = ::fsync(dir) == 0;
    ::close(dir);
    return ok;
}

} // namespace

std::map<std::string, int>& Preferences::Values() {
    static std::map<std::string, int> values;
    return values;
}

bool Preferences::Parse(std::string_view text, std::map<std::string, int>& out, std::string& why) {
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        why = "malformed JSON";
        return false;
    }
    if (!j.is_object()) {
        why = "expected an object of keys to integers";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        // An unsigned number is kept apart: read as signed, the largest ones would wrap.
        bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                       : v.is_number_integer()
                           ? v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX
                           : false;
        if (!inRange) {
            why = fmt::format("/{}: expected a 32-bit integer", it.key());
            return false;
        }
        out[it.key()] = static_cast<int>(v.get<int64_t>());
    }
    return true;
}

std::string Preferences::DefaultFile() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg ? xdg : (home ? fs::path(home) / ".local/share" : ".");
    return (base / "fairytale" / "preferences.json").string();
}

void Preferences::Open(const std::string& file) {
    State() = Store{file, false};
    Values().clear();
    const std::string target = ResolveLinks(file).string();
    RemoveStaleTemp(file + ".tmp");
    if (target != file) RemoveStaleTemp(target + ".tmp");

    struct stat st;
    if (::stat(file.c_str(), &st) != 0) {
        if (errno != ENOENT) Unreadable(file, ErrnoText(errno)); // missing: an empty store
        return;
    }
    if (!S_ISREG(st.st_mode)) return Corrupt(file, target, "cannot be read");
    if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) return Corrupt(file, target, "larger than 1 MB");
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Unreadable(file, ErrnoText(errno));
    std::string text;
    int error = 0;
    bool read = ReadAtMost(fd, kMaxFileBytes, text, error);
    ::close(fd);
    if (!read) return Unreadable(file, ErrnoText(error));
    if (text.size() > kMaxFileBytes) return Corrupt(file, target, "larger than 1 MB");
    std::string why;
    std::map<std::string, int> loaded;
    if (!Parse(text, loaded, why)) return Corrupt(file, target, why);
    Values() = std::move(loaded);
}

const std::string& Preferences::File() {
    return State().file;
}

bool Preferences::InMemoryOnly() {
    return State().inMemoryOnly;
}

bool Preferences::HasKey(const std::string& key) {
    return Values().count(key) > 0;
}

int Preferences::GetInt(const std::string& key, int defaultValue) {
    auto it = Values().find(key);
    return it == Values().end() ? defaultValue : it->second;
}

void Preferences::SetInt(const std::string& key, int value) {
    Values()[key] = value;
}
void Preferences::DeleteKey(const std::string& key) {
    Values().erase(key);
}
void Preferences::DeleteAll() {
    Values().clear();
}

bool Preferences::Save() {
    const std::string& file = State().file;
    if (file.empty()) return false;
    if (State().inMemoryOnly) {
        Log::Warning(fmt::format("Preferences {}: not saved, the store on disk is left untouched", file));
        return false;
    }
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : Values())
        j[k] = v;
    const std::string text = j.dump(2) + "\n";
    const fs::path target = ResolveLinks(file);
    std::error_code ec;
    if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
    // Created afresh: a file or link planted under the temporary name is removed, never followed.
    const std::string temp = target.string() + ".tmp";
    ::unlink(temp.c_str()); // a folder in its place stays, and the exclusive open refuses it
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        Log::Error(fmt::format("Preferences {}: could not be saved", file));
        if (fd >= 0) ::unlink(temp.c_str());
        return false;
    }
    if (!SyncFolder(target.parent_path())) {
        Log::Error(fmt::format("Preferences {}: saved, but its folder could not be flushed to disk", file));
        return false;
    }
    return true;
}

} // namespace platform
