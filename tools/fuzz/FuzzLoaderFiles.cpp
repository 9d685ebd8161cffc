// The loader on a stage together with the templates, bases and data assets it names, all made
// from one input: faults that take several files (templates placing copies of each other, a base
// with many roots) are within reach. It may refuse the files, with the loader's own error, but
// never crash, hang, exhaust memory or read outside what it was given.
//
// The input is the stage's text, then any number of further files, each after a line
// "== PATH" that names it as resources/PATH.json (PATH of letters, digits, '_' and '/').
#include "FuzzFiles.h"
#include "platform/Resources.h"
#include "platform/Serialization.h"
#include "platform/Stage.h"
#include "platform/Stages.h"

#include <string_view>

using namespace platform;

namespace {

bool UsablePath(std::string_view path) {
    if (path.empty() || path.size() > 64 || path.front() == '/' || path.back() == '/') return false;
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!word && !(c == '/' && path[i - 1] != '/')) return false;
    }
    return true;
}

void WriteText(const std::string& relative, std::string_view text) {
    fuzz::Write(relative, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ReadScratchFirst();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::remove_all(fuzz::Scratch() / "resources");
    std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kMarker = "\n== ";
    size_t end = input.find(kMarker);
    WriteText("stages/Fuzz.json", input.substr(0, end));
    while (end != std::string_view::npos) {
        const size_t nameStart = end + kMarker.size();
        const size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string_view::npos) break;
        end = input.find(kMarker, nameEnd);
        const std::string_view path = input.substr(nameStart, nameEnd - nameStart);
        if (UsablePath(path))
            WriteText("resources/" + std::string(path) + ".json",
                      input.substr(nameEnd + 1, end == std::string_view::npos ? end : end - nameEnd - 1));
    }
    Resources::Clear();
    try {
        // Built and torn down again, as a stage the game leaves.
        std::unique_ptr<Stage> stage = Stages::Build("Fuzz");
    } catch (const LoadError&) {
        // Refused files are the loader doing its job.
    }
    Resources::Clear();
    return 0;
}
