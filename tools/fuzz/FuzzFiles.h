#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "SourcePaths.h"
#include "platform/Assets.h"
#include "platform/Log.h"

// The loaders read files, so each input is written to a scratch folder of this process first.
namespace fuzz {

inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("fairytale-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline std::filesystem::path Write(const std::string& relative, const uint8_t* data, size_t size) {
    std::filesystem::path file = Scratch() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

// The loaders' set-up: quiet, with the scratch folder searched before the game's own assets.
inline void ReadScratchFirst() {
    platform::Log::SetStderr(false);
    platform::Log::SetCapture(false);
    platform::Assets::SetRoots({Scratch().string(), FAIRYTALE_ASSETS_DIR});
}

} // namespace fuzz
