#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform {

// The persistent store of integers by key: one flat JSON object in one file. Saving writes a
// temporary file of its own beside the store ("<file>.tmp." and six characters, created afresh,
// never through a link planted in its place), flushes it to disk, renames it over the old one and
// flushes the folder, so a crash never leaves a half-written store and the store on disk is never
// empty. A store that is a symbolic link is read and written through to its target.
//
// Copies of the game may share a store: each save takes an advisory lock ("<file>.lock", never
// removed) and reads the store again under it, so what another copy saved meanwhile stays, with
// this game's own changes (values set, keys deleted) on top. A start never waits for the lock;
// it clears the temporary files of cut-short saves only while it holds it, so it never removes
// another copy's.
//
// What is never lost: a corrupt store (not a flat object of 32-bit integers, or larger than 1 MB)
// is moved aside as "<file>.corrupt" ("<file>.corrupt.1", ".2", ... when that name is taken) and
// the game starts with an empty store. A store that exists but cannot be read (permissions, a
// failing disk), or is no regular file at all (a folder, a fifo, a device), is not corrupt: it is
// left untouched, the game runs with a store in memory only, and Save refuses to write over it.
class Preferences {
public:
    // Chooses the file and loads it (a missing file is an empty store); removes the temporary
    // files left by saves that were cut short.
    static void Open(const std::string& file);
    static const std::string& File();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // False (with a log line) when the file could not be written, or must not be (the store in
    // memory only); the old file is then untouched.
    static bool Save();
    // True when Save writes nothing because the store on disk could not be read or kept aside.
    static bool InMemoryOnly();

    // Reads the text of a store: false, with the reason in `why`, when it is not a flat object of
    // keys to 32-bit integers. `out` receives the values read. Safe on any input.
    static bool Parse(std::string_view text, std::map<std::string, int>& out, std::string& why);

    // The default file: $XDG_DATA_HOME (or ~/.local/share)/fairytale/preferences.json.
    static std::string DefaultFile();

    static constexpr size_t kMaxFileBytes = 1 << 20;

private:
    static std::map<std::string, int>& Values();
};

} // namespace platform
