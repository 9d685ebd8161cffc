/*
 * Loads a sound file whole into memory and takes its channel count, sample rate and length from
 * the headers, without decoding samples. ReadHeader tells the containers apart by their leading
 * bytes and hands the data to ReadWav or ReadOgg. Both build little-endian numbers byte by byte,
 * so the host's byte order and alignment do not matter.
 */
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform {

namespace {

uint32_t Le32(const unsigned char* p) {
    // The top byte is widened to unsigned before the shift, because 128 or more shifted by 24 does
    // not fit in an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint64_t Le64(const unsigned char* p) {
    return Le32(p) | (uint64_t(Le32(p + 4)) << 32);
}

bool ReadWav(const std::vector<unsigned char>& d, AudioClip& out, std::string& error) {
    uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= d.size();) {
        uint32_t size = Le32(&d[at + 4]);
        const unsigned char* body = &d[at + 8];
        if (std::memcmp(&d[at], "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= d.size()) {
            out.channels = Le16(body + 2);
            out.sampleRate = static_cast<int>(Le32(body + 4));
            byteRate = Le32(body + 8);
        } else if (std::memcmp(&d[at], "data", 4) == 0) {
            // The length is worked out from the byte rate, so a data chunk that comes before fmt
            // ends the search with the error below.
            if (byteRate == 0 || out.channels == 0) break;
            // A truncated file plays what it holds.
            uint64_t bytes = std::min<uint64_t>(size, d.size() - (at + 8));
            // For example, 88200 bytes at 176400 bytes per second last 0.5 seconds.
            out.length = static_cast<double>(bytes) / byteRate;
            return true;
        }
        at += 8 + size + (size & 1); // chunks are padded to even sizes
    }
    error = "no usable fmt and data chunks in the WAVE file";
    return false;
}

// The first page carries the identification header; the granule position of the last page is
// the number of samples per channel in the stream.
bool ReadOgg(const std::vector<unsigned char>& d, AudioClip& out, std::string& error) {
    if (d.size() < 28 + 16) {
        error = "truncated Ogg file";
        return false;
    }
    // A page header is 27 bytes plus one size byte per segment, counted in byte 26; with one
    // segment the packet starts at 28.
    size_t packet = 27 + d[26];
    if (packet + 16 > d.size() || d[packet] != 1 || std::memcmp(&d[packet + 1], "vorbis", 6) != 0) {
        error = "the Ogg stream is not Vorbis";
        return false;
    }
    uint32_t serial = Le32(&d[14]);
    out.channels = d[packet + 11];
    out.sampleRate = static_cast<int>(Le32(&d[packet + 12]));
    if (out.channels == 0 || out.sampleRate == 0) {
        error = "bad Vorbis identification header";
        return false;
    }
    // Searches backwards from the last place a page header fits, and the serial check passes over
    // other streams. A granule of 66150 at 44100 Hz gives 1.5 seconds.
    for (size_t at = d.size() - 27; at > 0; --at) {
        if (std::memcmp(&d[at], "OggS", 4) != 0 || Le32(&d[at + 14]) != serial) continue;
        uint64_t granule = Le64(&d[at + 6]);
        if (granule == ~uint64_t{0}) continue; // a page where no packet ends
        out.length = static_cast<double>(granule) / out.sampleRate;
        return true;
    }
    error = "no final Ogg page";
    return false;
}

} // namespace

bool AudioClip::ReadHeader(const std::filesystem::path& file, AudioClip& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out.file = file;
    out.name = file.stem().string();
    if (data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 &&
        std::memcmp(&data[8], "WAVE", 4) == 0)
        return ReadWav(data, out, error);
    if (data.size() >= 4 && std::memcmp(data.data(), "OggS", 4) == 0) return ReadOgg(data, out, error);
    error = "neither a WAVE nor an Ogg Vorbis file";
    return false;
}

} // namespace platform
