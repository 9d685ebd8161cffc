// The preferences reader on any stored file, then a save of what it read: a corrupt store is
// kept aside and the game starts empty, but nothing crashes.
#include "FuzzFiles.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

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
    for (const auto& [key, value] : Preferences::Values())
        Preferences::SetInt(key, value);
    Preferences::Save();
    return 0;
}
