#include "Harness.h"
#include "Recorder.h"

#include "platform/DataAsset.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Stages.h"
#include "platform/Template.h"
#include "platform/TypeBuilder.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

using namespace platform;
using testing_support::Recorder;

namespace {

// An asset with a file of its own, loaded by name and shared between its users through shared_ptr.
class Palette : public DataAsset {
public:
    std::vector<Color> colors;
    std::string title;
};

// A record: a plain struct read field by field, references included.
struct Swatch {
    std::string label;
    Color color;
    Ref<SceneObject> owner;
};

// Carries the field kinds that Recorder is not used for here: a list of records, a shared asset, a
// sprite and a vector.
class PaletteUser : public Component {
public:
    std::vector<Swatch> swatches;
    std::shared_ptr<Palette> palette;
    Sprite icon;
    glm::vec2 size{0.0f};
};

// The strings are the keys used in the data files, so renaming one makes existing files fail with
// an unknown field error.
REGISTER_TYPE(Palette) {
    type.Base<DataAsset>().Field("colors", &Palette::colors).Field("title", &Palette::title);
}
// No base is named: a Swatch is a plain value read inside its owner's list, not a component or an
// asset.
REGISTER_TYPE(Swatch) {
    type.Field("label", &Swatch::label).Field("color", &Swatch::color).Field("owner", &Swatch::owner);
}
REGISTER_TYPE(PaletteUser) {
    type.Base<Component>()
        .Field("swatches", &PaletteUser::swatches)
        .Field("palette", &PaletteUser::palette)
        .Field("icon", &PaletteUser::icon)
        .Field("size", &PaletteUser::size);
}

// Adds nothing to the engine fixture, but gives the broken stage suite a base to derive from.
class DataLoaderTest : public testing_support::EngineTest {};

TEST_F(DataLoaderTest, StageWithEveryReferenceForm) {
    ASSERT_TRUE(Stages::Load("CoreRefs"));
    Step();
    EXPECT_EQ(Stages::CurrentName(), "CoreRefs");
    SceneObject* a = SceneObject::FindPath("A");
    ASSERT_NE(a, nullptr);
    auto* r = a->GetComponent<Recorder>();
    EXPECT_EQ(r->number, 5);
    EXPECT_FLOAT_EQ(r->speed, 1.5f);
    // B/Deep is inactive, so looking it up needs the second argument; the reference in the data
    // resolves to it all the same.
    EXPECT_EQ(r->other.Get(), SceneObject::FindPath("B/Deep", true));
    // The data names an object, and the field's type decides that its Recorder is what gets
    // stored.
    EXPECT_EQ(r->otherRecorder.Get(), SceneObject::FindPath("B")->GetComponent<Recorder>());
    ASSERT_EQ(r->list.size(), 2u);
    // An object may refer to itself, here from inside a list.
    EXPECT_EQ(r->list[1].Get(), a);
    auto* user = a->GetComponent<PaletteUser>();
    ASSERT_TRUE(user->palette);
    EXPECT_EQ(user->palette->title, "Warm");
    // With at(), a palette that came out too short throws instead of reading past the end.
    EXPECT_EQ(user->palette->colors.at(1), (Color{1, 0, 0, 1}));
    // The part after the # stays in the path and picks one picture out of the file.
    EXPECT_EQ(user->icon.path, "buttons.svg#icon_home");
    EXPECT_EQ(user->size, glm::vec2(2, 3));
    ASSERT_EQ(user->swatches.size(), 2u);
    EXPECT_EQ(user->swatches[1].label, "sky");
    EXPECT_EQ(user->swatches[1].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(user->swatches[1].owner.Get(), SceneObject::FindPath("B"));
    EXPECT_FALSE(SceneObject::FindPath("B/Deep", true)->activeSelf());
    EXPECT_EQ(SceneObject::FindPath("B")->tag, "Player");
    EXPECT_FLOAT_EQ(SceneObject::FindPath("B")->transform().position().y, 2.0f);
}

TEST_F(DataLoaderTest, TemplatesWithNestedInstancesAndOverrides) {
    ASSERT_TRUE(Stages::Load("CoreTemplates"));
    Step();
    SceneObject* first = SceneObject::FindPath("First");
    SceneObject* second = SceneObject::FindPath("Second");
    ASSERT_TRUE(first && second);
    // The template's own reference points inside each copy.
    auto* r1 = first->GetComponent<Recorder>();
    auto* r2 = second->GetComponent<Recorder>();
    // Both copies hold the same reference in the data, yet each must reach its own Knob. A
    // reference left pointing at the template would fail here.
    EXPECT_EQ(r1->other.Get(), first->FindChild("Knob"));
    EXPECT_EQ(r2->other.Get(), second->FindChild("Knob"));
    EXPECT_EQ(r1->label, "widget");
    EXPECT_EQ(r2->label, "changed") << "component fields are overridden";
    EXPECT_EQ(r2->number, 1) << "fields the instance does not name keep the template's value";
    EXPECT_EQ(second->FindChild("Knob")->GetComponent<Recorder>()->number, 42)
        << "overrides reach descendants";
    EXPECT_NE(second->FindChild("Extra"), nullptr) << "instance children are added";
    // A template that holds another template.
    SceneObject* holder = SceneObject::FindPath("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->FindChild("Inner/Knob"), nullptr);
    EXPECT_EQ(holder->FindChild("Inner")->GetComponent<Recorder>()->other.Get(),
              holder->FindChild("Inner/Knob"));
    // The stage refers into an instance.
    EXPECT_EQ(SceneObject::FindPath("Pointer")->GetComponent<Recorder>()->other.Get(),
              second->FindChild("Knob"));

    auto tpl = Resources::Load<Template>("core/Widget");
    ASSERT_TRUE(tpl);
    // Copies the template's root into the stage; the copy is active although the root it came from
    // is not.
    SceneObject* made = SceneObject::Instantiate(*tpl->root());
    EXPECT_TRUE(made->activeInHierarchy());
    EXPECT_FALSE(tpl->root()->activeInHierarchy()) << "a template never runs";
}

// One broken file each: the error names the file, the JSON pointer and what was expected.
struct BrokenCase {
    // Names the case in test output and, with other characters replaced, in the test's own name,
    // so it must differ from case to case.
    const char* what;
    const char* json;
    // Only has to occur somewhere in the error, so the text may leave out the file name.
    const char* expected;
};

// Found by GoogleTest through the namespace of its argument; without it a failing case would be
// printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.what;
}

// Takes the engine setup from the first base and the case from the second.
class BrokenStageTest : public DataLoaderTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenStageTest, OneClearErrorAndTheCurrentStageKeepsRunning) {
    // A good stage has to be running first, or there would be nothing to show that the failed load
    // left it alone.
    ASSERT_TRUE(Stages::Load("CoreRefs"));
    Step();
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fairytale-broken-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "stages");
    std::ofstream(dir / "stages" / "Broken.json") << GetParam().json;
    // Searched before the other asset folders, so the file just written is the one found as stage
    // Broken.
    Assets::AddRootFirst(dir);
    // Only the lines of the failing load should count towards the single log entry expected below.
    Log::ClearCapture();
    std::string error;
    EXPECT_FALSE(Stages::Load("Broken", &error));
    // A switch queued by mistake would happen in this step.
    Step();
    EXPECT_EQ(Stages::CurrentName(), "CoreRefs");
    EXPECT_NE(SceneObject::FindPath("A"), nullptr);
    EXPECT_THAT(error, testing::HasSubstr("stages/Broken.json"));
    EXPECT_THAT(error, testing::HasSubstr(GetParam().expected));
    EXPECT_EQ(LogCount("Broken.json"), 1);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenStageTest,
    testing::Values(
        BrokenCase{"malformed", R"({"objects": [ {"name": "X",, } ]})", "malformed JSON"},
        BrokenCase{"unknown type", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
                   "/objects/0/components/0/type: unknown component type \"Nope\""},
        BrokenCase{"unknown field",
                   R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "nunber": 1}]}]})",
                   "/objects/0/components/0/nunber: unknown field \"nunber\" of Recorder"},
        BrokenCase{"wrong type",
                   R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "number": "5"}]}]})",
                   "/objects/0/components/0/number: expected an integer, got a string"},
        BrokenCase{
            "unresolved",
            R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "other": {"ref": "Y/Z"}}]}]})",
            "/objects/0/components/0/other: a reference that resolves, but nothing is at \"Y/Z\""},
        BrokenCase{
            "missing component",
            R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "otherRecorder": {"ref": "X/C"}}], "children": [{"name": "C"}]}]})",
            "the object at \"X/C\" has no Recorder"},
        BrokenCase{
            "bad method",
            R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "onPing": [{"target": {"ref": "X"}, "component": "Recorder", "method": "Pong"}]}]}]})",
            "/objects/0/components/0/onPing/0/method: Recorder has no method \"Pong\""},
        BrokenCase{"self template", R"({"objects": [{"template": "core/Loop"}]})",
                   "the template includes itself"},
        BrokenCase{"unknown key", R"({"objects": [{"name": "X", "colour": 1}]})",
                   "/objects/0/colour: unknown key"},
        BrokenCase{"missing stage key", R"({"things": []})", "expected a stage"},
        BrokenCase{"number beyond a double", R"({"objects":[1e400]})",
                   "stages/Broken.json: /objects/0: the number 1e400 is beyond the range of a double"},
        BrokenCase{"number beyond a float",
                   R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "speed": 1e300}]}]})",
                   "/objects/0/components/0/speed: the number 1e+300 is out of range"},
        BrokenCase{
            "integer beyond its field",
            R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "number": 4294967296}]}]})",
            "/objects/0/components/0/number: expected an integer from -2147483648 to 2147483647"},
        BrokenCase{"key twice", R"({"objects": [{"name": "X", "name": "Y"}]})",
                   "/objects/0/name: the key \"name\" appears twice"},
        BrokenCase{
            "absolute sprite",
            R"({"objects": [{"name": "X", "components": [{"type": "PaletteUser", "icon": "/etc/passwd.svg"}]}]})",
            "/objects/0/components/0/icon: the sprite \"/etc/passwd.svg\" is outside the asset folders"},
        BrokenCase{
            "climbing sprite",
            R"({"objects": [{"name": "X", "components": [{"type": "PaletteUser", "icon": {"sprite": "a/../../b.svg#id"}}]}]})",
            "/objects/0/components/0/icon: the sprite \"a/../../b.svg#id\" is outside the asset folders"},
        BrokenCase{"stage base as an object", R"({"objects": [{"template": "core/Base"}]})",
                   "/objects/0/template: \"core/Base\" is a stage base, not an object template"},
        BrokenCase{"unknown base", R"({"base": "core/Nope"})",
                   "/base: template \"core/Nope\" could not be loaded"},
        BrokenCase{"override outside the base", R"({"base": "core/Base", "overrides": {"Board/Nope": {}}})",
                   "/overrides/Board/Nope: the base has no object at \"Board/Nope\""},
        BrokenCase{"parameters missing", R"({"objects": [{"template": "core/Labelled"}]})",
                   "/objects/0: template \"core/Labelled\" needs \"params\" with \"label\", \"count\""},
        BrokenCase{"one parameter missing",
                   R"({"objects": [{"template": "core/Labelled", "params": {"label": "x"}}]})",
                   "/objects/0/params: template \"core/Labelled\" needs a value for \"count\""},
        BrokenCase{
            "unknown parameter",
            R"({"objects": [{"template": "core/Labelled", "params": {"label": "x", "count": 1, "colour": 2}}]})",
            "/objects/0/params/colour: template \"core/Labelled\" has no parameter \"colour\""},
        BrokenCase{"wrong parameter value",
                   R"({"objects": [{"template": "core/Labelled", "params": {"label": 5, "count": 1}}]})",
                   "/objects/0/components/0/label: expected a string, got an integer (in template "
                   "\"core/Labelled\")"},
        BrokenCase{"parameters for a plain template",
                   R"({"objects": [{"template": "core/Widget", "params": {"label": "x"}}]})",
                   "/objects/0/params: template \"core/Widget\" takes no parameters"},
        BrokenCase{"base parameters missing", R"({"base": "core/LabelledBase"})",
                   "template \"core/LabelledBase\" needs \"params\" with \"label\""},
        BrokenCase{"unknown base parameter",
                   R"({"base": "core/LabelledBase", "params": {"label": "x", "colour": 1}})",
                   "/params/colour: template \"core/LabelledBase\" has no parameter \"colour\""},
        BrokenCase{"parameters for a plain base", R"({"base": "core/Base", "params": {"label": "x"}})",
                   "/params: the stage base \"core/Base\" takes no parameters"},
        BrokenCase{"parameters without a base", R"({"params": {"label": "x"}, "objects": []})",
                   "/params: unknown key \"params\" of a stage"},
        BrokenCase{"adding to what is no list",
                   R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "label+": "x"}]}]})",
                   "/objects/0/components/0/label+: \"label\" is not a list, so nothing can be added to it"},
        BrokenCase{"adding to a list the same file wrote",
                   R"({"base": "core/LabelledBase", "params": {"label": "x"},
                       "overrides": {"Extra": {"components": [{"type": "Recorder", "list+": [{"ref": "Main"}]}]}}})",
                   "/overrides/Extra/components/0/list+: a list written twice in one file"},
        BrokenCase{"replacing a list the same file wrote",
                   R"({"objects": [{"template": "core/Listed", "params": {"label": "x"},
                                    "components": [{"type": "Recorder", "list": []}]}]})",
                   "/objects/0/components/0/list: a list written twice in one file"},
        BrokenCase{"adding to an unknown field",
                   R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "lists+": []}]}]})",
                   "/objects/0/components/0/lists+: unknown field \"lists\" of Recorder"},
        BrokenCase{
            "fill misspelt", R"({"objects": [{"name": "X", "rect": "full"}]})",
            "/objects/0/rect: expected \"fill\" or an object with the fields of a rect, got a string"}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
        std::string n = info.param.what;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// A stage base with parameters, and a list the stage adds to instead of replacing it.
TEST_F(DataLoaderTest, AStageBaseTakesParametersAndAListCanBeAddedTo) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fairytale-base-params-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "stages");
    std::ofstream(dir / "stages" / "WithParams.json") << R"({
        "base": "core/LabelledBase", "params": {"label": "filled in"},
        "overrides": {"Board": {"components": [{"type": "Recorder", "list+": [{"ref": "Main"}, {"ref": "Extra"}]}]}},
        "objects": [{"name": "Own", "components": [{"type": "Recorder", "list": [{"ref": "Extra"}]}]}]})";
    Assets::AddRootFirst(dir);
    std::string error;
    ASSERT_TRUE(Stages::Load("WithParams", &error)) << error;
    Step();
    ASSERT_NE(SceneObject::FindPath("Main"), nullptr) << "the base's own base comes along";
    auto* extra = SceneObject::FindPath("Extra")->GetComponent<Recorder>();
    EXPECT_EQ(extra->label, "filled in");
    ASSERT_EQ(extra->list.size(), 1u);
    EXPECT_EQ(extra->list[0].Get(), SceneObject::FindPath("Board"));
    // core/Base's board lists the main object in its own file; the stage adds two after it.
    auto* board = SceneObject::FindPath("Board")->GetComponent<Recorder>();
    std::vector<std::string> listed;
    for (const auto& o : board->list)
        listed.push_back(o ? o->name : "(none)");
    EXPECT_THAT(listed, testing::ElementsAre("Main", "Main", "Extra")) << "added after the base's entry";
    auto* own = SceneObject::FindPath("Own")->GetComponent<Recorder>();
    ASSERT_EQ(own->list.size(), 1u);
    EXPECT_EQ(own->list[0].Get(), &extra->sceneObject());
    std::filesystem::remove_all(dir);
}

TEST_F(DataLoaderTest, MissingStageIsReportedAndNothingChanges) {
    ASSERT_TRUE(Stages::Load("CoreRefs"));
    Step();
    std::string error;
    EXPECT_FALSE(Stages::Load("NoSuchStage", &error));
    EXPECT_THAT(error, testing::HasSubstr("Stage \"NoSuchStage\" does not exist"));
    // A missing stage still gives an operation to inspect, already done and marked as failed, so a
    // caller waiting on isDone does not wait for ever.
    auto op = Stages::LoadAsync("NoSuchStage");
    EXPECT_TRUE(op->isDone && op->failed);
    Step();
    EXPECT_EQ(Stages::CurrentName(), "CoreRefs");
}

TEST_F(DataLoaderTest, PersistentObjectsSurviveStageLoadsAndTheOldStageIsDestroyed) {
    // The list of calls is shared by all Recorders and outlives each test, so old entries have to
    // go before this one reads it.
    Recorder::Calls().clear();
    ASSERT_TRUE(Stages::Load("CoreRefs"));
    Step();
    SceneObject* keeper = SceneObject::Create("Keeper");
    keeper->AddComponent<Recorder>();
    SceneObject::MakePersistent(keeper);
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<SceneObject> a(SceneObject::FindPath("A"));
    ASSERT_TRUE(Stages::Load("CoreCallbacks"));
    EXPECT_TRUE(a) << "the switch happens at the end of the frame";
    Step();
    EXPECT_FALSE(a);
    // The same address as before: the object was carried over, not copied.
    EXPECT_EQ(SceneObject::Find("Keeper"), keeper);
    EXPECT_EQ(Stages::CurrentName(), "CoreCallbacks");
    // The old stage's objects get their OnDestroy call when the switch removes them.
    EXPECT_NE(std::find(Recorder::Calls().begin(), Recorder::Calls().end(), "A.OnDestroy"),
              Recorder::Calls().end());
}

TEST_F(DataLoaderTest, AsyncLoadCompletesAfterAtLeastOneFrame) {
    // Asked for between two frames: the next frame still runs the old stage, then it switches.
    auto op = Stages::LoadAsync("CoreRefs");
    bool completed = false;
    // The callback writes to a local variable, which is valid because the load finishes within
    // this test.
    op->completed.push_back([&] { completed = true; });
    EXPECT_FALSE(op->isDone);
    // Progress is above zero from the start and reaches 1 only with the switch.
    EXPECT_GT(op->progress, 0.0f);
    Step();
    EXPECT_TRUE(op->isDone && completed && !op->failed);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(Stages::CurrentName(), "CoreRefs");

    // Asked for inside a frame: the whole next frame runs before the switch.
    struct Asker : Component {
        std::shared_ptr<AsyncLoad> op;
        void OnFrame() override {
            // OnFrame runs every frame; the check makes it ask once and keeps the first operation
            // for the test to read.
            if (!op) op = Stages::LoadAsync("CoreCallbacks");
        }
    };
    auto* asker = SceneObject::Create("Asker")->AddComponent<Asker>();
    // Without this the switch would destroy the component along with the old stage, and reading
    // asker->op afterwards would touch freed memory.
    SceneObject::MakePersistent(&asker->sceneObject());
    // The request is made inside this step, so the load is still open after it and completes in
    // the next one.
    Step();
    ASSERT_TRUE(asker->op);
    EXPECT_FALSE(asker->op->isDone);
    Step();
    EXPECT_TRUE(asker->op->isDone);
    EXPECT_EQ(Stages::CurrentName(), "CoreCallbacks");
}

TEST_F(DataLoaderTest, ResourcesAreTypedCachedAndUnloaded) {
    auto p1 = Resources::Load<Palette>("core/Warm");
    auto p2 = Resources::Load<Palette>("core/Warm");
    ASSERT_TRUE(p1);
    // Equal pointers: the second load is answered from the cache.
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(Resources::Load<Template>("core/Warm"), nullptr) << "a palette is not a template";
    EXPECT_TRUE(LogContains("expected a Template"));
    EXPECT_EQ(Resources::Load<Palette>("core/Missing"), nullptr);
    EXPECT_TRUE(LogContains("resources/core/Missing.json: no such asset"));
    // Taken after the failed loads above, so that the last check measures only the release of the
    // palette.
    size_t before = Resources::CachedCount();
    p2.reset();
    // p1 still holds the palette, so it has to stay cached.
    Resources::UnloadUnused();
    EXPECT_EQ(Resources::CachedCount(), before) << "still held";
    p1.reset();
    // Dropping the last pointer is not enough to shrink the cache; the entry goes when the unload
    // runs.
    Resources::UnloadUnused();
    EXPECT_EQ(Resources::CachedCount(), before - 1);
}

} // namespace
