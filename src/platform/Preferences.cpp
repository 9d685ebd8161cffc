#include "platform/Preferences.h"

#include "platform/AtomicFile.h"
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
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

struct Store {
    std::string file;
    bool inMemoryOnly = false;
    // What this game changed since it last saved: a value, or nothing for a key deleted.
    std::map<std::string, std::optional<int>> changes;
    bool deletedAll = false;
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

// A folder, a fifo, a device: nothing of the game's to read, rename or write over.
void NotAFile(const std::string& shown) {
    State().inMemoryOnly = true;
    Log::Error(fmt::format("Preferences {}: not a regular file; it is left untouched and nothing is "
                           "saved this run",
                           shown));
}

// The advisory lock that copies of the game sharing a store take around changing it:
// "<store>.lock", beside the store and never removed. With `wait`, waits for another copy's
// save to finish; without, gives up at once when another copy holds it. False without the lock.
class StoreLock {
public:
    StoreLock(const std::string& target, bool wait) {
        fd_ =
            ::open((target + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        struct stat st;
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) Release();
        while (fd_ >= 0 && ::flock(fd_, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0)
            if (errno != EINTR) Release();
    }
    ~StoreLock() { Release(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    explicit operator bool() const { return fd_ >= 0; }

private:
    void Release() {
        if (fd_ >= 0) ::close(fd_); // closing lets the lock go
        fd_ = -1;
    }
    int fd_ = -1;
};

// Removes the temporary files that saves cut short left behind (links are removed, not followed).
// Only under the store's lock: no other copy of the game is in the middle of a save then.
void RemoveStaleTemps(const fs::path& target) {
    const std::string legacy = target.filename().string() + ".tmp";
    const size_t uniqueLength = legacy.size() + std::strlen(kAtomicTempSuffix) - std::strlen(".tmp");
    std::error_code ec;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != legacy &&
            (name.size() != uniqueLength || name.compare(0, legacy.size() + 1, legacy + ".") != 0))
            continue;
        struct stat st;
        const std::string temp = it->path().string();
        if (::lstat(temp.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        if (::unlink(temp.c_str()) == 0)
            Log::Warning(fmt::format("Preferences: removed {}, left by a save that did not finish", temp));
    }
}

enum class Disk { Read, Missing, Failed };

// Reads the store at `file` (a regular file, opened without waiting on anything else): Failed
// has already said why, in a line of its own.
Disk ReadStore(const std::string& file, const std::string& target, std::map<std::string, int>& out);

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

namespace {

Disk ReadStore(const std::string& file, const std::string& target, std::map<std::string, int>& out) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) {
        if (errno == ENOENT) return Disk::Missing;
        Unreadable(file, ErrnoText(errno));
        return Disk::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        NotAFile(file);
        return Disk::Failed;
    }
    // Without waiting: what is opened may have been swapped for a fifo since it was looked at.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Unreadable(file, ErrnoText(errno));
        return Disk::Failed;
    }
    std::string text;
    int error = 0;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool read = regular && ReadAtMost(fd, Preferences::kMaxFileBytes, text, error);
    ::close(fd);
    if (!regular) {
        NotAFile(file);
        return Disk::Failed;
    }
    if (!read) {
        Unreadable(file, ErrnoText(error));
        return Disk::Failed;
    }
    std::string why;
    std::map<std::string, int> loaded;
    if (text.size() > Preferences::kMaxFileBytes)
        why = "larger than 1 MB";
    else
        Preferences::Parse(text, loaded, why); // says why when it fails
    if (!why.empty()) {
        Corrupt(file, target, why);
        return State().inMemoryOnly ? Disk::Failed : Disk::Missing;
    }
    out = std::move(loaded);
    return Disk::Read;
}

} // namespace

void Preferences::Open(const std::string& file) {
    State() = Store{};
    State().file = file;
    Values().clear();
    const fs::path target = ResolveLinks(file);
    struct stat st;
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return NotAFile(file);
    // A start never waits for another copy's save: a save replaces the store whole, at once, so
    // it reads whole without the lock. Only with the lock are leftovers of cut-short saves cleared.
    StoreLock lock(target.string(), false);
    if (lock) RemoveStaleTemps(target);
    std::map<std::string, int> loaded;
    if (ReadStore(file, target.string(), loaded) == Disk::Read) Values() = std::move(loaded);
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
    State().changes[key] = value;
}
void Preferences::DeleteKey(const std::string& key) {
    Values().erase(key);
    State().changes[key] = std::nullopt;
}
void Preferences::DeleteAll() {
    Values().clear();
    State().changes.clear();
    State().deletedAll = true;
}

bool Preferences::Save() {
    Store& store = State();
    const std::string& file = store.file;
    if (file.empty()) return false;
    if (store.inMemoryOnly) {
        Log::Warning(fmt::format("Preferences {}: not saved, the store on disk is left untouched", file));
        return false;
    }
    const fs::path target = ResolveLinks(file);
    std::error_code ec;
    if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
    StoreLock lock(target.string(), true);
    if (!lock) {
        Log::Error(fmt::format("Preferences {}: could not be saved (its lock {}.lock cannot be taken)", file,
                               target.string()));
        return false;
    }
    // Another copy of the game may have saved since: its values stay, with this game's changes
    // on top. A store that went missing is written again from what this game holds.
    std::map<std::string, int> merged;
    switch (ReadStore(file, target.string(), merged)) {
    case Disk::Failed:
        return false; // said why; nothing is written over it
    case Disk::Missing:
        merged = Values();
        break;
    case Disk::Read:
        if (store.deletedAll) merged.clear();
        for (const auto& [key, value] : store.changes)
            if (value)
                merged[key] = *value;
            else
                merged.erase(key);
        break;
    }
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : merged)
        j[k] = v;
    const std::string text = j.dump(2) + "\n";
    // Written whole or not at all, through a temporary name of its own: another copy's temporary
    // file, or a file or link planted beside the store, is never touched or followed.
    int error = 0;
    const AtomicWrite written = WriteFileAtomically(target.string(), text, true, error);
    if (written == AtomicWrite::Failed) {
        Log::Error(fmt::format("Preferences {}: could not be saved", file));
        return false;
    }
    Values() = std::move(merged);
    store.changes.clear();
    store.deletedAll = false;
    if (written == AtomicWrite::WrittenNotFlushed) {
        Log::Error(fmt::format("Preferences {}: saved, but its folder could not be flushed to disk", file));
        return false;
    }
    return true;
}

} // namespace platform
