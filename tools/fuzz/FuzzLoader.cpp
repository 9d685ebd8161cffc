// The stage, template and data-asset loader on any input: it may refuse the file, with the
// loader's own error, but never crash, hang or read outside what it was given.
// The first byte picks what the rest is: a stage, a template or data asset, an animation.
#include "FuzzFiles.h"
#include "platform/DataLoader.h"
#include "platform/Resources.h"
#include "platform/Stages.h"

#include <typeinfo>

using namespace platform;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ReadScratchFirst();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* folders[] = {"stages", "resources", "animations"};
    const int kind = data[0] % 3;
    fuzz::Write(std::string(folders[kind]) + "/Fuzz.json", data + 1, size - 1);
    Resources::Clear();
    try {
        if (kind == 0)
            Stages::Build("Fuzz");
        else
            Resources::LoadAsset("Fuzz", typeid(DataAsset), folders[kind]);
    } catch (const LoadError&) {
        // A refused file is the loader doing its job.
    }
    return 0;
}
