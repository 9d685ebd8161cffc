#pragma once

#include <map>
#include <string>

namespace platform {

// The persistent store of integers by key: one flat JSON object in one file. Saving writes a
// temporary file, flushes it to disk and renames it over the old one, so a crash never leaves
// a half-written store. A store that cannot be read is moved aside as "<file>.corrupt".
class Preferences {
public:
    // Chooses the file and loads it (a missing file is an empty store).
    static void Open(const std::string& file);
    static const std::string& File();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // False (with a log line) when the file could not be written; the old file is then untouched.
    static bool Save();

    // The default file: $XDG_DATA_HOME (or ~/.local/share)/fairytale/preferences.json.
    static std::string DefaultFile();

private:
    static std::map<std::string, int>& Values();
};

} // namespace platform
