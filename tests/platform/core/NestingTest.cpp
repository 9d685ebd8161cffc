#include "Harness.h"
#include "Recorder.h"

#include "platform/Assets.h"
#include "platform/DataAsset.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Stages.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// An asset folder of its own, searched first, for files written by one test.
class ScratchAssetsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = fs::temp_directory_path() / ("fairytale-scratch-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "stages");
        fs::create_directories(dir_ / "resources");
        Assets::AddRootFirst(dir_);
        // Messages from the setup must not count, as a test below expects exactly one that names
        // its file.
        Log::ClearCapture();
    }
    void TearDown() override {
        // Cases write different text under the same name, so nothing loaded from this folder may
        // be left for the next one.
        Resources::Clear();
        fs::remove_all(dir_);
        EngineTest::TearDown();
    }
    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a load reads it. The subfolder must exist already.
        std::ofstream(dir_ / relative) << text;
    }
    // Loads a stage that must fail; returns its error and checks that the running stage stayed.
    std::string FailingStage(const std::string& text) {
        Write("stages/Broken.json", text);
        const std::string running = Stages::CurrentName();
        std::string error;
        EXPECT_FALSE(Stages::Load("Broken", &error));
        // A stage change shows after a frame, so one accepted by mistake would be seen only after
        // this Step.
        Step();
        EXPECT_EQ(Stages::CurrentName(), running);
        return error;
    }

    fs::path dir_;
};

// "children" nested `levels` deep below one root object.
std::string NestedStage(int levels, const std::string& innermost = "{\"name\": \"Leaf\"}") {
    // The innermost object sits one deeper than levels: 255 gives 256 objects in a chain. Each
    // level costs two levels of JSON, the object and its "children" array.
    std::string text = "{\"objects\": [";
    for (int i = 0; i < levels; ++i)
        text += "{\"name\": \"L\", \"children\": [";
    text += innermost;
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return text + "]}";
}

struct ResourceCase {
    const char* what;
    const char* file;  // resources/Broken.json
    const char* stage; // stages/Broken.json, loading it
    const char* expected;
};

void PrintTo(const ResourceCase& c, std::ostream* os) {
    *os << c.what;
}

// ScratchAssetsTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BrokenResourceTest : public ScratchAssetsTest, public testing::WithParamInterface<ResourceCase> {};

TEST_P(BrokenResourceTest, TheErrorNamesTheFileAndThePlace) {
    // FailingStage compares the running stage's name before and after, so a working stage is
    // loaded first.
    ASSERT_TRUE(Stages::Load("CoreRefs"));
    Step();
    Write("resources/Broken.json", GetParam().file);
    std::string error = FailingStage(GetParam().stage);
    EXPECT_THAT(error, testing::HasSubstr(GetParam().expected));
    // The stage and the resource file share the name Broken.json, so a count of one means the
    // outer load does not report the failure again.
    EXPECT_EQ(LogCount("Broken.json"), 1);
}

// Places are JSON pointers counted from 0: /colors/0/3 is the fourth number of the first colour.
// 1e400 and -1e999 are valid JSON, but a double ends at about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenResourceTest,
    testing::Values(
        ResourceCase{"template number beyond a double",
                     R"({"name": "T", "transform": {"position": [1e400, 0]}})",
                     R"({"objects": [{"template": "Broken"}]})",
                     "resources/Broken.json: /transform/position/0: the number 1e400 is beyond the range"},
        ResourceCase{
            "data asset number beyond a double", R"({"type": "Palette", "colors": [[1, 0, 0, -1e999]]})",
            R"({"objects": [{"name": "X", "components": [{"type": "PaletteUser", "palette": {"asset": "Broken"}}]}]})",
            "resources/Broken.json: /colors/0/3: the number -1e999 is beyond the range"},
        ResourceCase{"template with a climbing sprite",
                     R"({"name": "T", "components": [{"type": "PaletteUser", "icon": "../../secret.svg"}]})",
                     R"({"objects": [{"template": "Broken"}]})",
                     "resources/Broken.json: /components/0/icon: the sprite \"../../secret.svg\" is outside"},
        ResourceCase{"undeclared parameter", R"({"params": ["a"], "name": "T", "tag": {"param": "b"}})",
                     R"({"objects": [{"template": "Broken", "params": {"a": 1}}]})",
                     "resources/Broken.json: /tag/param: \"b\" is not one of the template's \"params\""},
        ResourceCase{
            "parameterised template using itself",
            R"({"params": ["a"], "name": "T", "children": [{"template": "Broken", "params": {"a": 1}}]})",
            R"({"objects": [{"template": "Broken", "params": {"a": 1}}]})",
            "template \"Broken\" includes itself"}),
    [](const testing::TestParamInfo<ResourceCase>& info) {
        std::string n = info.param.what;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

class DeepNestingTest : public ScratchAssetsTest {
protected:
    void SetUp() override {
        ScratchAssetsTest::SetUp();
        ASSERT_TRUE(Stages::Load("CoreRefs"));
        Step();
    }
};

// A load counts the objects it makes, the templates it builds on the way included, and stops at
// DataLoader::kMaxLoadObjects: a few small files that place copies of copies cannot exhaust memory.
class ObjectCountTest : public DeepNestingTest {
protected:
    // "Bomb/L1" .. "Bomb/L<levels>", each placing `copies` of the next (the last is one object);
    // with `params` each is a template with parameters, written out where it is used.
    void WriteBomb(int levels, int copies, bool params) {
        fs::create_directories(dir_ / "resources" / "Bomb");
        for (int level = 1; level <= levels; ++level) {
            std::string text = params ? R"({"params": ["n"], "name": {"param": "n"})" : R"({"name": "L")";
            if (level < levels) {
                text += R"(, "children": [)";
                for (int i = 0; i < copies; ++i) {
                    text += i ? ", " : "";
                    text += "{\"template\": \"Bomb/L" + std::to_string(level + 1) + "\"";
                    text += params ? R"(, "params": {"n": "L"}})" : "}";
                }
                text += "]";
            }
            Write("resources/Bomb/L" + std::to_string(level) + ".json", text + "}");
        }
    }
    // A template of `objects` objects: a root and its plain children.
    void WriteBlock(const std::string& name, int objects) {
        std::string text = R"({"name": "Block", "children": [)";
        for (int i = 1; i < objects; ++i)
            text += i > 1 ? R"(, {"name": "C"})" : R"({"name": "C"})";
        Write("resources/" + name + ".json", text + "]}");
    }
    static std::string Instances(const std::string& path, int count, const std::string& extra = "") {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < count; ++i)
            text += (i ? ", {\"template\": \"" : "{\"template\": \"") + path + "\"}";
        return text + extra + "]}";
    }
};

TEST_F(ObjectCountTest, TemplatesMultiplyingCopiesStopTheLoadWithAnErrorNamingTheFiles) {
    struct Case {
        const char* what;
        std::function<void()> write;
        const char* stage;
        const char* place; // where the count ran out
    };
    const Case cases[] = {
        {"object templates", [&] { WriteBomb(8, 10, false); }, R"({"objects": [{"template": "Bomb/L1"}]})",
         "template \"Bomb/L1\" could not be loaded: resources/Bomb/L1.json: /children/"},
        {"templates with parameters", [&] { WriteBomb(8, 10, true); },
         R"({"objects": [{"template": "Bomb/L1", "params": {"n": "R"}}]})", "(in template \"Bomb/L1\")"},
        // The base is within the limit, and so is each copy of it, but not both with what it took.
        {"a stage base",
         [&] {
             WriteBlock("Big", 40000);
             Write("resources/BigBase.json", R"({"objects": [{"template": "Big"}]})");
         },
         R"({"base": "BigBase", "objects": []})", "stages/Broken.json: /base: the load would make"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Resources::Clear();
        c.write(); // 10^7 objects, or 120 000, if nothing stopped the load
        const std::string error = FailingStage(c.stage);
        EXPECT_THAT(error, testing::StartsWith("stages/Broken.json: /"));
        EXPECT_THAT(error, testing::HasSubstr(c.place));
        EXPECT_THAT(error, testing::HasSubstr("the load would make more than 100000 objects"));
    }
}

TEST_F(ObjectCountTest, TheLimitIsExactAndEachLoadCountsAfresh) {
    WriteBlock("Block", 1000);
    // Building the block makes its 1000 objects; each copy of it 1000 more.
    Write("stages/AtLimit.json", Instances("Block", 99));
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        Resources::Clear();
        ASSERT_TRUE(Stages::Load("AtLimit"));
        Step();
        EXPECT_EQ(Engine::Get().currentStage().roots().size(), 99u);
    }
    Resources::Clear();
    const std::string error = FailingStage(Instances("Block", 99, R"(, {"name": "OneMore"})"));
    EXPECT_THAT(error, testing::HasSubstr("stages/Broken.json: /objects/99: the load would make more than"));
}

TEST_F(DeepNestingTest, SixteenThousandNestedChildrenAreRefusedWhileReading) {
    // This many objects need about 32000 levels of JSON, so the limit of the reader is met long
    // before the text ends.
    std::string error = FailingStage(NestedStage(16000));
    EXPECT_THAT(error, testing::HasSubstr("stages/Broken.json: /objects/0/children/0/children/0/"));
    EXPECT_THAT(error, testing::HasSubstr("nested deeper than 1024 levels"));
}

TEST_F(DeepNestingTest, ObjectsDeeperThanTheLimitAreRefusedWhileBuilding) {
    // 300 levels of objects is only about 600 levels of JSON: the object limit refuses it.
    std::string error = FailingStage(NestedStage(300));
    EXPECT_THAT(error, testing::HasSubstr("objects nested deeper than 256 levels"));
    std::string pointer = "/objects/0";
    // The error points at the first object past the limit: with 256, levels 2 to 257 add 256 steps
    // to the root's pointer.
    for (int level = 2; level <= kMaxObjectDepth + 1; ++level)
        pointer += "/children/0";
    EXPECT_THAT(error, testing::HasSubstr("stages/Broken.json: " + pointer + ": objects nested deeper"));
    // Exactly at the limit is fine.
    Write("stages/Deep.json", NestedStage(255));
    EXPECT_TRUE(Stages::Load("Deep"));
    Step();
    EXPECT_EQ(Stages::CurrentName(), "Deep");
}

TEST_F(DeepNestingTest, ATemplateCountsWhereItIsPlaced) {
    // A template 200 levels deep is fine at the top and too deep 100 levels down.
    std::string chain = "{\"name\": \"T\"";
    // The root and 199 children make 200 levels. The next loop closes each child and its array;
    // the root's own brace is added when the file is written.
    for (int i = 0; i < 199; ++i)
        chain += ", \"children\": [{\"name\": \"C\"";
    for (int i = 0; i < 199; ++i)
        chain += "}]";
    Write("resources/Tall.json", chain + "}");
    Write("stages/Shallow.json", R"({"objects": [{"template": "Tall"}]})");
    EXPECT_TRUE(Stages::Load("Shallow"));
    Step();
    // 100 + 200 = 300 levels, beyond 256, though either part would fit by itself.
    std::string error = FailingStage(NestedStage(100, "{\"template\": \"Tall\"}"));
    EXPECT_THAT(error, testing::HasSubstr("objects nested deeper than 256 levels (with template \"Tall\")"));
}

TEST_F(DeepNestingTest, CodeCannotNestDeeperEither) {
    SceneObject* top = SceneObject::Create("Top");
    SceneObject* o = top;
    // Top is level 1, so the loop starts at 1 and leaves o at level 256, the deepest allowed.
    for (int i = 1; i < kMaxObjectDepth; ++i)
        o = SceneObject::Create("L", o);
    EXPECT_EQ(ObjectDepth(*o), kMaxObjectDepth);
    EXPECT_EQ(SubtreeHeight(*top), kMaxObjectDepth);
    EXPECT_FALSE(LogContains("deeper than"));

    // A refused Create still returns an object, only without a parent, whereas a refused
    // Instantiate further down returns null.
    SceneObject* more = SceneObject::Create("More", o);
    EXPECT_TRUE(LogContains("Create: More would sit deeper than 256 levels"));
    EXPECT_EQ(more->parent(), nullptr);

    SceneObject* pair = SceneObject::Create("Pair");
    SceneObject::Create("Child", pair);
    // o->parent() is at level 255, so Pair itself would fit at 256 but its Child would land at
    // 257. The whole subtree counts, and a refused move leaves Pair a root.
    pair->SetParent(o->parent());
    EXPECT_TRUE(LogContains("SetParent: Pair under L would nest deeper than 256 levels"));
    EXPECT_EQ(pair->parent(), nullptr);

    EXPECT_EQ(SceneObject::Instantiate(*pair, o->parent()), nullptr);
    EXPECT_TRUE(LogContains("Instantiate: a copy of Pair would nest deeper than 256 levels"));
    // Under level 254 the copy of Pair lands at 255 and its Child at 256.
    EXPECT_NE(SceneObject::Instantiate(*pair, o->parent()->parent()), nullptr) << "one level higher fits";
}

TEST_F(DeepNestingTest, DeepTreesAreNeitherCopiedNorDestroyedByRecursion) {
    // The engine's own attach does not check (the loader and the public calls do), so a tree of
    // any depth can exist: copying refuses it, destroying takes it apart without recursing.
    auto root = std::make_unique<SceneObject>("Deep");
    SceneObject* o = root.get();
    for (int i = 0; i < 100000; ++i) {
        // Each parent owns its child, so the whole chain hangs from root, and o only points at its
        // current end.
        o->AttachChild(std::make_unique<SceneObject>("L"));
        o = o->GetChild(0);
    }
    EXPECT_EQ(SubtreeHeight(*root), 100001);
    EXPECT_EQ(SceneObject::CloneDetached(*root), nullptr);
    EXPECT_TRUE(LogContains("Instantiate: Deep nests deeper than 256 levels and is not copied"));
    // With one nested call for each level, this would go 100001 destructors deep and could exhaust
    // the stack.
    root.reset();
}

} // namespace
