#include "SourcePaths.h"
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sprites draw letters and numbers as paths: a <text> element is drawn with whatever fonts the
// machine has (or none, in a browser), and loading the system's fonts for it costs time and
// memory that the font library never gives back.
TEST(SpriteArtTest, NoSpriteDrawsWithTheSystemsFonts) {
    std::vector<std::string> withText;
    size_t sprites = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(FAIRYTALE_ASSETS_DIR) / "sprites")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
        ++sprites;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("<text") != std::string::npos) withText.push_back(entry.path().string());
    }
    EXPECT_GT(sprites, 100u);
    EXPECT_THAT(withText, testing::IsEmpty());
}

} // namespace
