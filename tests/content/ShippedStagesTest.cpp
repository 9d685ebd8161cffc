#include "ShippedStages.h"
#include "Harness.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The stage a monkey play hands to the monkey: the last stage it expects before its `monkey`
// line, else the one its `# args:` start it at.
std::string MonkeyStage(const fs::path& play) {
    std::ifstream in(play);
    std::string line, started, expected;
    static const std::regex kStart(R"(^# args:.*--stage ([A-Za-z0-9_]+))");
    static const std::regex kExpect(R"(^expect-stage ([A-Za-z0-9_]+))");
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, kStart)) started = m[1];
        if (std::regex_search(line, m, kExpect)) expected = m[1];
        if (line.rfind("monkey ", 0) == 0) return expected.empty() ? started : expected;
    }
    return {};
}

TEST(ShippedStagesTest, TheListIsEveryStageFileOfTheGame) {
    std::set<std::string> files;
    for (const auto& f : fs::directory_iterator(fs::path(FAIRYTALE_ASSETS_DIR) / "stages"))
        if (f.path().extension() == ".json") files.insert(f.path().stem().string());
    const std::set<std::string> listed(std::begin(kShippedStageNames), std::end(kShippedStageNames));
    EXPECT_EQ(listed, files) << "the list is written when CMake runs: run it again after adding a stage";
}

TEST(ShippedStagesTest, EveryShippedStageHasAMonkeyPlay) {
    const fs::path scripts = fs::path(FAIRYTALE_ASSETS_DIR).parent_path() / "tests" / "scripts";
    std::map<std::string, std::string> played; // stage -> the play that hands it to the monkey
    for (const auto& f : fs::directory_iterator(scripts)) {
        const std::string name = f.path().filename().string();
        if (name.rfind("monkey_", 0) != 0 || f.path().extension() != ".txt") continue;
        const std::string stage = MonkeyStage(f.path());
        EXPECT_FALSE(stage.empty()) << name << ": no stage before its monkey line";
        played.emplace(stage, name);
    }
    for (const char* stage : kShippedStageNames)
        EXPECT_TRUE(played.count(stage)) << stage << " has no monkey play (tests/scripts/monkey_<stage>.txt: "
                                         << "walk to the stage, `expect-stage " << stage << "`, `monkey 60`)";
}

} // namespace
