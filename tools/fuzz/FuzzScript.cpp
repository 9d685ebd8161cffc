// The automation script parser on any text: a bad line is refused with its number, never a
// crash; what it accepts it accepts again the same way.
#include "platform/ScriptRunner.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScriptRunner runner({});
    std::string error;
    if (!runner.Parse(text, "fuzz.txt", error)) {
        // Every refusal names the line (in a file it includes, with the line that included it).
        if (error.rfind("fuzz.txt:", 0) != 0 && error.find("(included from fuzz.txt:") == std::string::npos)
            std::abort();
        return 0;
    }
    ScriptRunner again({});
    if (!again.Parse(text, "fuzz.txt", error) || again.commands().size() != runner.commands().size())
        std::abort();
    return 0;
}
