// The preferences reader on any stored file, then a save of what it read: a corrupt store is
// kept aside and the game starts empty, but nothing crashes, and a store that reads well gives
// the values its text holds.
#include "FuzzFiles.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

#include <cstdlib>
#include <map>
#include <string>

using namespace platform;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetStderr(false);
    Log::SetCapture(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::remove_all(fuzz::Scratch() / "prefs");
    std::filesystem::path file = fuzz::Write("prefs/preferences.json", data, size);
    Preferences::Open(file.string());
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int> values;
    std::string why;
    if (Preferences::Parse(text, values, why)) {
        for (const auto& [key, value] : values) {
            if (!Preferences::HasKey(key) || Preferences::GetInt(key) != value) std::abort();
            Preferences::SetInt(key, value ^ 1);
        }
    }
    Preferences::SetInt("fuzzed", 1);
    Preferences::Save();
    return 0;
}
