#pragma once

#include <filesystem>
#include <string>

namespace platform {

// A sound file the game can play: its file and the facts read from its header. The samples are
// decoded by the backend that plays it; the header alone gives the length, so playback can be
// simulated on the game clock without a sound device.
struct AudioClip {
    std::string name;           // the file's stem: "ButtonClick"
    std::filesystem::path file; // the resolved file
    double length = 0.0;        // seconds
    int sampleRate = 0;
    int channels = 0;

    // Reads the header of a RIFF WAVE (PCM or float) or Ogg Vorbis file. On failure returns false
    // and says why in `error`.
    static bool ReadHeader(const std::filesystem::path& file, AudioClip& out, std::string& error);
};

} // namespace platform
