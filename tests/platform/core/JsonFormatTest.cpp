/*
 * Checks that JSON text, parsed with its key order kept and written again by FormatJson, comes out
 * in one fixed layout. The parameterised cases compare hand-written input with the exact expected
 * text, format the result a second time and compare the parsed values; another test probes the
 * line width, and the last one compares files on disk byte for byte. They share the same
 * parse-then-format path, so a changed layout rule has to be carried into both the expected texts
 * and the files.
 */
#include "platform/JsonFormat.h"
#include "platform/Assets.h"
#include "platform/JsonText.h"
#include "platform/Serialization.h"

#include "SourcePaths.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string Format(const std::string& text) {
    return FormatJson(ParseOrderedJsonText(text, "test.json"));
}

struct LayoutCase {
    const char* what;
    const char* input;
    const char* expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.what;
}

class JsonLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(JsonLayoutTest, CanonicalAndStable) {
    const std::string once = Format(GetParam().input);
    EXPECT_EQ(once, GetParam().expected);
    EXPECT_EQ(Format(once), once) << "formatting a formatted text changes nothing";
    EXPECT_EQ(ParseOrderedJsonText(once, "out.json"), ParseOrderedJsonText(GetParam().input, "in.json"))
        << "the meaning is kept";
}

// The third-level case would take only 73 columns on one line, so depth breaks it, not width.
// Empty containers do not count towards that depth: the last case also has containers inside an
// array inside an object, yet stays on one line.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonLayoutTest,
    testing::Values(
        LayoutCase{"short arrays on one line", "{\"sizeDelta\": [\n 260,\n 260\n ]}",
                   "{\"sizeDelta\": [260, 260]}\n"},
        LayoutCase{"keys keep their order", R"({"name": "B", "active": false, "components": []})",
                   "{\"name\": \"B\", \"active\": false, \"components\": []}\n"},
        LayoutCase{"a third level breaks the line",
                   R"({"name": "Star", "components": [{"type": "Image", "sprite": "star.svg"}]})",
                   "{\n  \"name\": \"Star\",\n  \"components\": [{\"type\": \"Image\", \"sprite\": "
                   "\"star.svg\"}]\n}\n"},
        LayoutCase{
            "too long for one line",
            R"({"target": {"ref": "Canvas"}, "component": "MenuManager", "method": "LoadAdequateScene", "arg": "Gameplay_Lunch"})",
            "{\n  \"target\": {\"ref\": \"Canvas\"},\n  \"component\": \"MenuManager\",\n"
            "  \"method\": \"LoadAdequateScene\",\n  \"arg\": \"Gameplay_Lunch\"\n}\n"},
        LayoutCase{"numbers and text as written", R"({"a": [0.5, -3, 1e-05, 10.0], "t": "Fée \"x\"\n"})",
                   "{\"a\": [0.5, -3, 1e-05, 10.0], \"t\": \"Fée \\\"x\\\"\\n\"}\n"},
        LayoutCase{"empty containers", "{\"a\": {}, \"b\": [[], {}]}", "{\"a\": {}, \"b\": [[], {}]}\n"}),
    [](const testing::TestParamInfo<LayoutCase>& info) {
        std::string n = info.param.what;
        // Test names may hold only letters, digits and underscores and must differ within the
        // suite; "too long for one line" becomes too_long_for_one_line.
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(JsonLayoutTest, LinesEndAtTheWidthOrJustBefore) {
    // 100 columns exactly stay on one line; one more breaks it.
    auto array = [](size_t textLength) { return "{\"k\": [\"" + std::string(textLength, 'x') + "\"]}"; };
    // The frame without text takes 11 columns, so fits is 89 and array(89) is 100 columns, the
    // newline not counted. With 90 the object breaks, and its indented member alone would still
    // take 101 columns, so the array breaks too.
    const size_t fits = 100 - std::string("{\"k\": [\"\"]}").size();
    EXPECT_EQ(Format(array(fits)), array(fits) + "\n");
    EXPECT_EQ(Format(array(fits + 1)), "{\n  \"k\": [\n    \"" + std::string(fits + 1, 'x') + "\"\n  ]\n}\n");
}

// Every JSON file the game and its tests read is kept in the layout, so a change to one shows
// only what changed.
TEST(JsonLayoutTest, EveryAssetIsInTheCanonicalLayout) {
    std::vector<std::string> unformatted;
    size_t files = 0;
    for (const char* root : {FAIRYTALE_ASSETS_DIR, FAIRYTALE_TEST_FIXTURES})
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            ++files;
            std::optional<std::string> text = Assets::ReadText(entry.path());
            ASSERT_TRUE(text) << entry.path();
            std::string formatted;
            try {
                formatted = FormatJson(ParseOrderedJsonText(*text, entry.path().string()));
            } catch (const LoadError& e) {
                // A file that does not parse is recorded and passed over, so one run still checks
                // the rest.
                ADD_FAILURE() << e.what();
                continue;
            }
            if (formatted != *text) unformatted.push_back(entry.path().string());
        }
    // A wrong or empty folder would leave the list empty and pass the next check, so a minimum
    // number of files is required.
    EXPECT_GT(files, 20u);
    EXPECT_THAT(unformatted, testing::IsEmpty()) << "run tools/format-assets";
}

} // namespace
