#include "Harness.h"

#include "minigames/SelectItem/DataHolder.h"
#include "platform/Template.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using game::DataHolder;
using State = game::ItemState::StateOfItemEnum;
namespace fs = std::filesystem;

class DataHolderTest : public testing_support::EngineTest {};

TEST_F(DataHolderTest, AChoiceIsASpriteInEitherFormOrAnObjectTemplate) {
    auto data = platform::Resources::Load<DataHolder>("ContentData/TestChoicesGirl");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->items.size(), 5u);
    EXPECT_EQ(data->items[0].item.sprite.path, "two_ids.svg#left");
    EXPECT_EQ(data->items[0].lockedType, State::Normal);
    EXPECT_EQ(data->items[1].item.sprite.path, "red_square.svg");
    EXPECT_EQ(data->items[1].item.objectTemplate, nullptr);
    EXPECT_EQ(data->items[1].lockedType, State::Video);
    ASSERT_NE(data->items[2].item.objectTemplate, nullptr);
    ASSERT_NE(data->items[2].item.objectTemplate->root(), nullptr);
    EXPECT_EQ(data->items[2].item.objectTemplate->root()->name, "Widget");
    EXPECT_TRUE(data->items[2].item.sprite.Empty());
    EXPECT_EQ(data->items[2].lockedType, State::Reward); // by its number
    EXPECT_TRUE(data->items[3].item.Empty());
    EXPECT_EQ(data->items[3].lockedType, State::Normal); // the default
    EXPECT_TRUE(data->items[4].item.Empty());
    EXPECT_EQ(data->items[4].lockedType, State::Currency);
    EXPECT_FALSE(LogContains("ContentData"));
}

TEST_F(DataHolderTest, AMissingListOrOneOfAnotherTypeLoadsAsNothingAndIsLogged) {
    EXPECT_EQ(platform::Resources::Load<DataHolder>("ContentData/NoSuchListGirl"), nullptr);
    EXPECT_TRUE(LogContains("ContentData/NoSuchListGirl"));
    // A data asset of another kind is no item list.
    EXPECT_EQ(platform::Resources::Load<DataHolder>("Interaction/LabDone"), nullptr);
}

// Broken lists, each written to a scratch asset folder in front of the fixtures.
class BrokenDataHolderTest : public DataHolderTest {
protected:
    void SetUp() override {
        DataHolderTest::SetUp();
        root = fs::temp_directory_path() / ("fairytale-dataholder-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "resources" / "ContentData");
        platform::Assets::SetRoots({root, FAIRYTALE_TEST_FIXTURES, FAIRYTALE_ASSETS_DIR});
    }
    void TearDown() override {
        DataHolderTest::TearDown();
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(BrokenDataHolderTest, EachMistakeIsNamedWithItsFileAndPlace) {
    struct Case {
        const char* json;
        const char* said;
    };
    const Case cases[] = {
        {R"({"type": "DataHolder", "items": [{"item": 7}]})",
         "/items/0/item: expected a sprite \"file.svg#id\" or an object template {\"asset\": \"path\"}, got "
         "an "
         "integer"},
        {R"({"type": "DataHolder", "items": [{"item": "a.svg"}, {"item": {"asset": "NoSuchCake"}}]})",
         "/items/1/item: an asset that loads"},
        {R"({"type": "DataHolder", "items": [{"item": "../../secret.svg"}]})", "/items/0/item: the sprite"},
        {R"({"type": "DataHolder", "items": [{"item": "a.svg", "lockedType": "Gold"}]})",
         "/items/0/lockedType: \"Gold\" is not a member of StateOfItemEnum"},
        {R"({"type": "DataHolder", "items": [{"picture": "a.svg"}]})", "/items/0"},
        {R"({"type": "DataHolder", "items": {"item": "a.svg"}})", "/items"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Broken" + std::to_string(n++);
        std::ofstream(root / "resources" / "ContentData" / (name + ".json")) << c.json;
        platform::Log::ClearCapture();
        EXPECT_EQ(platform::Resources::Load<DataHolder>("ContentData/" + name), nullptr) << c.json;
        EXPECT_TRUE(LogContains("ContentData/" + name + ".json: " + c.said)) << c.json;
    }
}

} // namespace
