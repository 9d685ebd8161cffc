// Rewrites JSON asset files in the one canonical layout (see platform/JsonFormat.h).
//   fairytale_format [--check] PATH...   (folders are searched for *.json)
// With --check nothing is written: the files that are not in the layout are listed. Exits 1 when
// a file is not in the layout (--check) or cannot be read as JSON (it is then left as it is).
#include "platform/Assets.h"
#include "platform/JsonFormat.h"
#include "platform/JsonText.h"
#include "platform/Serialization.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Writes the text to a temporary file beside the target and renames it over the target, so the
// original stays whole until the new text is complete. Being in the same folder keeps the rename
// within one file system.
bool WriteWhole(const fs::path& file, const std::string& text) {
    fs::path temp = file;
    temp += ".formatting";
    {
        // Binary mode keeps line ends as they are in the text. The inner scope closes the stream
        // before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
            continue;
        }
        // Anything else that starts with two dashes is taken as an unknown option and ends the run
        // with 2 before any file is touched.
        if (arg == "--help" || arg.rfind("--", 0) == 0) {
            std::fprintf(arg == "--help" ? stdout : stderr, "usage: %s [--check] PATH...\n", argv[0]);
            return arg == "--help" ? 0 : 2;
        }
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            for (const auto& entry : fs::recursive_directory_iterator(arg, ec))
                if (entry.is_regular_file() && entry.path().extension() == ".json")
                    files.push_back(entry.path());
        } else if (fs::is_regular_file(arg, ec)) {
            // A file named directly is taken whatever its extension; only the folder search
            // filters on .json.
            files.emplace_back(arg);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", arg.c_str());
            return 2;
        }
    }
    // Folder iteration has no fixed order, so sorting makes the messages come out the same on
    // every run.
    std::sort(files.begin(), files.end());
    int failures = 0;
    int changed = 0;
    for (const fs::path& file : files) {
        const std::string name = file.string();
        std::optional<std::string> text = platform::Assets::ReadText(file);
        if (!text) {
            std::fprintf(stderr, "%s: cannot be read\n", name.c_str());
            // One bad file is counted and skipped, and the rest are still processed.
            ++failures;
            continue;
        }
        std::string formatted;
        try {
            formatted = platform::FormatJson(platform::ParseOrderedJsonText(*text, name));
        } catch (const platform::LoadError& e) {
            std::fprintf(stderr, "%s (left as it is)\n", e.what());
            ++failures;
            continue;
        }
        // Compares the whole text, so a file already in the layout is not written again and keeps
        // its modification time.
        if (formatted == *text) continue;
        ++changed;
        if (check) {
            std::printf("%s: not in the canonical layout (tools/format-assets rewrites it)\n", name.c_str());
            ++failures;
        } else if (!WriteWhole(file, formatted)) {
            std::fprintf(stderr, "%s: cannot be written\n", name.c_str());
            ++failures;
        } else {
            std::printf("%s: formatted\n", name.c_str());
        }
    }
    if (!check) std::printf("%zu files, %d rewritten\n", files.size(), changed);
    // A single file out of layout gives 1 with --check, but 0 without it once it has been
    // rewritten. A folder with no JSON files also gives 0.
    return failures == 0 ? 0 : 1;
}
