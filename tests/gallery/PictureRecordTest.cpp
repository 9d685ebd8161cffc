// The record that reopens a saved picture: written and read back, and every kind of damage
// refused with the place it was found.
#include "gallery/PictureRecord.h"

#include <gtest/gtest.h>

using game::PictureRecord;

TEST(PictureRecordTest, ReadsBackWhatItWrote) {
    PictureRecord record;
    record.scene = 3;
    record.episode = 6;
    record.regions = {{"AnimationHolder/House", {0.9f, 0.25f, 0.2f, 1.0f}}, {".", {1.0f, 1.0f, 1.0f, 0.5f}}};
    PictureRecord::PlacedObject star;
    star.name = "Star";
    star.position = {1.5f, -2.25f, -5.6f};
    star.scale = {0.8f, 0.8f, 1.0f};
    star.body = {-1.3f, 1.3f, 1.0f};
    star.front = {1.3f, 1.3f, 1.0f};
    star.regions = {{"Body/Picture", {0.1f, 0.2f, 0.3f, 1.0f}}};
    record.objects = {star, star};
    record.objects[1].name = "Cloud";

    PictureRecord back;
    std::string why;
    ASSERT_TRUE(PictureRecord::Parse(record.ToJson(), back, why)) << why;
    EXPECT_EQ(back.scene, 3);
    EXPECT_EQ(back.episode, 6);
    EXPECT_EQ(back.EpisodePath(), "episodes/Scene3Episode6");
    ASSERT_EQ(back.regions.size(), 2u);
    EXPECT_EQ(back.regions[0].path, "AnimationHolder/House");
    EXPECT_EQ(back.regions[0].color, record.regions[0].color); // floats survive exactly
    EXPECT_EQ(back.regions[1].color, record.regions[1].color);
    ASSERT_EQ(back.objects.size(), 2u);
    EXPECT_EQ(back.objects[0].name, "Star");
    EXPECT_EQ(back.objects[1].name, "Cloud");
    EXPECT_EQ(back.objects[0].position, star.position);
    EXPECT_EQ(back.objects[0].scale, star.scale);
    EXPECT_EQ(back.objects[0].body, star.body);
    EXPECT_EQ(back.objects[0].front, star.front);
    ASSERT_EQ(back.objects[0].regions.size(), 1u);
    EXPECT_EQ(back.objects[0].regions[0].color, star.regions[0].color);
}

TEST(PictureRecordTest, ARecordWithNothingInItIsSound) {
    PictureRecord back;
    std::string why;
    EXPECT_TRUE(PictureRecord::Parse(
        R"({"format": 1, "scene": 0, "episode": 0, "regions": [], "objects": []})", back, why))
        << why;
}

TEST(PictureRecordTest, DamageIsRefusedWithItsPlace) {
    const std::string object =
        R"({"name": "Star", "position": [0, 0, 0], "scale": [1, 1, 1], "body": [1, 1, 1],)"
        R"( "front": [1, 1, 1], "regions": []})";
    auto record = [](const std::string& regions, const std::string& objects,
                     const std::string& head = R"("format": 1, "scene": 1, "episode": 2)") {
        return "{" + head + R"(, "regions": )" + regions + R"(, "objects": )" + objects + "}";
    };
    struct Case {
        const char* what;
        std::string text;
        std::string why;
    };
    const Case cases[] = {
        {"empty", "", "malformed JSON"},
        {"cut short", record("[]", "[" + object + "]").substr(0, 60), "malformed JSON"},
        {"not an object", "[1, 2]", "/: expected an object"},
        {"no format", R"({"scene": 1})", "/format: expected a value here"},
        {"a newer format", record("[]", "[]", R"("format": 2, "scene": 1, "episode": 2)"),
         "/format: expected 1 (a picture of a newer game?)"},
        {"a scene that is no number", record("[]", "[]", R"("format": 1, "scene": "one", "episode": 2)"),
         "/scene: expected a whole number from 0 to 1000"},
        {"a negative episode", record("[]", "[]", R"("format": 1, "scene": 1, "episode": -3)"),
         "/episode: expected a whole number from 0 to 1000"},
        {"regions not a list", record(R"({"a": 1})", "[]"),
         "/regions: expected a list of at most 4096 parts"},
        {"a region that is no object", record("[7]", "[]"), "/regions/0: expected an object"},
        {"a region without a path", record(R"([{"color": [1, 1, 1, 1]}])", "[]"),
         "/regions/0/path: expected a value here"},
        {"an empty path", record(R"([{"path": "", "color": [1, 1, 1, 1]}])", "[]"),
         "/regions/0/path: expected a name"},
        {"three channels",
         record(R"([{"path": "A", "color": [1, 1, 1, 1]}, {"path": "B", "color": [1, 1, 1]}])", "[]"),
         "/regions/1/color: expected four numbers from 0 to 1"},
        {"a channel above 1", record(R"([{"path": "A", "color": [1, 2, 1, 1]}])", "[]"),
         "/regions/0/color: expected four numbers from 0 to 1"},
        {"a channel that is text", record(R"([{"path": "A", "color": [1, "red", 1, 1]}])", "[]"),
         "/regions/0/color: expected four numbers from 0 to 1"},
        {"objects missing", R"({"format": 1, "scene": 1, "episode": 2, "regions": []})",
         "/objects: expected a value here"},
        {"an object without its body",
         record("[]", R"([{"name": "Star", "position": [0, 0, 0], "scale": [1, 1, 1]}])"),
         "/objects/0/body: expected a value here"},
        {"a position of two numbers",
         record("[]", "[" + object + R"(, {"name": "X", "position": [0, 0], "scale": [1, 1, 1]}])"),
         "/objects/1/position: expected three numbers"},
        {"a huge scale", record("[]", R"([{"name": "X", "position": [0, 0, 0], "scale": [1e300, 1, 1]}])"),
         "/objects/0/scale: expected three numbers"},
        {"a damaged region of an object",
         record("[]", R"([{"name": "X", "position": [0, 0, 0], "scale": [1, 1, 1], "body": [1, 1, 1],)"
                      R"( "front": [1, 1, 1], "regions": [{"path": "P", "color": [0, 0, 0]}]}])"),
         "/objects/0/regions/0/color: expected four numbers from 0 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureRecord out;
        out.scene = 99;
        std::string why;
        EXPECT_FALSE(PictureRecord::Parse(c.text, out, why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(out.scene, 0) << "a refused record leaves nothing half read";
    }
}

TEST(PictureRecordTest, TooManyObjectsOrABigFileIsRefused) {
    std::string objects = "[";
    for (size_t i = 0; i <= PictureRecord::kMaxObjects; ++i)
        objects +=
            std::string(i ? "," : "") +
            R"({"name": "X", "position": [0, 0, 0], "scale": [1, 1, 1], "body": [1, 1, 1], "front": [1, 1, 1], "regions": []})";
    objects += "]";
    PictureRecord out;
    std::string why;
    EXPECT_FALSE(PictureRecord::Parse(
        R"({"format": 1, "scene": 1, "episode": 1, "regions": [], "objects": )" + objects + "}", out, why));
    EXPECT_EQ(why, "/objects: expected a list of at most 1000 objects");
    EXPECT_FALSE(PictureRecord::Parse(std::string(PictureRecord::kMaxBytes + 1, ' '), out, why));
    EXPECT_EQ(why, "/: expected at most 1 MB");
}
