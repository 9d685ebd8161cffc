#include "ShellTest.h"

#include "platform/Preferences.h"
#include "platform/SceneObject.h"
#include "platform/ui/Text.h"
#include "shell/GameLanguage.h"
#include "shell/LocalizedText.h"
#include "shell/TextCatalogue.h"

#include <fstream>
#include <map>
#include <regex>
#include <set>

using namespace platform;
using game::GameLanguage;
using game::TextCatalogue;

namespace {

class TextCatalogueTest : public testing_support::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TextCatalogue::Forget();
    }
    void TearDown() override {
        TextCatalogue::Forget();
        if (!extraRoot.empty()) std::filesystem::remove_all(extraRoot);
        ShellTest::TearDown();
    }
    // The only asset folder: the catalogue files given (code -> file text).
    void WithCatalogues(const std::map<std::string, std::string>& files) {
        extraRoot = prefsDir / "assets";
        std::filesystem::create_directories(extraRoot / "texts");
        for (const auto& [code, text] : files)
            std::ofstream(extraRoot / "texts" / (code + ".json")) << text;
        Assets::SetRoots({extraRoot});
        Resources::Clear();
        TextCatalogue::Forget();
    }
    static int ErrorsContaining(const std::string& part) {
        int n = 0;
        for (const auto& e : Log::Captured())
            n += e.level == LogLevel::Error && e.text.find(part) != std::string::npos;
        return n;
    }
    std::filesystem::path extraRoot;
};

// The placeholders ("{name}") a text fills in.
std::set<std::string> PlaceholdersOf(const std::string& text) {
    std::set<std::string> out;
    static const std::regex mark(R"(\{[a-z]+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), mark); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

TEST_F(TextCatalogueTest, EveryLanguageHasEveryKeyOfEnglishAndNoOther) {
    auto english = TextCatalogue::Of("en");
    ASSERT_NE(english, nullptr);
    ASSERT_FALSE(english->texts().empty());
    for (const char* code : TextCatalogue::kLanguages) {
        SCOPED_TRACE(code);
        auto catalogue = TextCatalogue::Of(code);
        ASSERT_NE(catalogue, nullptr) << "texts/" << code << ".json cannot be read";
        for (const auto& [key, text] : english->texts()) {
            auto found = catalogue->texts().find(key);
            if (found == catalogue->texts().end()) {
                ADD_FAILURE() << "texts/" << code << ".json has no \"" << key << "\"";
                continue;
            }
            EXPECT_FALSE(found->second.empty()) << key;
            // A translation fills in what the English text fills in, no more, no less.
            EXPECT_EQ(PlaceholdersOf(found->second), PlaceholdersOf(text)) << key;
        }
        for (const auto& [key, text] : catalogue->texts())
            EXPECT_TRUE(english->texts().count(key))
                << "texts/" << code << ".json has \"" << key << "\", which English has not";
    }
    EXPECT_EQ(ErrorsContaining(""), 0);
}

TEST_F(TextCatalogueTest, FormatFillsEveryPlaceholderAndLeavesTheRest) {
    WithCatalogues({{"en", R"({"type": "TextCatalogue", "texts": {"sum": "{a} + {b} = {a}{b}, {c}"}})"}});
    EXPECT_EQ(TextCatalogue::Format("sum", {{"a", "12"}, {"b", "{a}"}}), "12 + {a} = 12{a}, {c}");
}

// The English texts are the ones the game has always shown, byte for byte, wherever they show.
TEST_F(TextCatalogueTest, EnglishIsWhatTheGameAlwaysSaid) {
    const std::map<std::string, std::string> said = {
        {"game.title", "Fairy-tale Babies"},
        {"splash.text", "Once upon a time..."},
        {"loading.text", "Loading..."},
        {"choosebaby.question", "Who will you play with?"},
        {"gate.title", "For grown-ups"},
        {"gate.question", "Hold the answer to {a} + {b} for three seconds"},
        {"dialog.home.title", "Home"},
        {"dialog.home.message", "Are you sure you want to go back?"},
        {"dialog.exit.title", "Exit Game"},
        {"dialog.exit.message", "Are sure you want to exit the game?"},
        {"dialog.video.title", "Watch Video"},
        {"dialog.video.message", "Do you want to watch a video to unlock this item?"},
        {"message.video.unavailable", "Video is currently unavailable. Please try later."},
        {"message.page.title", "Can't open the page"},
        {"message.page.message", "No web browser could open {url}"},
        {"goodnight.title", "Good night!"},
        {"book.page1.left", "Little Star lived high up in the sky."},
        {"book.page2.right", "“Who will help the babies sleep?”"},
        {"book.page6.right", "Good night, little one. Sweet dreams!"},
    };
    for (const auto& [key, text] : said)
        EXPECT_EQ(TextCatalogue::Get(key), text) << key;
    EXPECT_EQ(TextCatalogue::Format("gate.question", {{"a", "6"}, {"b", "7"}}),
              "Hold the answer to 6 + 7 for three seconds");
    // And the stages show them.
    struct Shown {
        const char* stage;
        const char* path;
        const char* text;
    } shown[] = {
        {"MainScene", "Canvas/Content/Logo/Title", "Fairy-tale Babies"},
        {"Intro", "IntroCanvas/Logo/Title", "Fairy-tale Babies"},
        {"Splash", "SplashCanvas/Hello", "Once upon a time..."},
        {"ChooseBaby", "Canvas/Content/Question", "Who will you play with?"},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.stage);
        ASSERT_TRUE(Stages::Load(s.stage));
        Step(2);
        SceneObject* object = SceneObject::FindPath(s.path);
        ASSERT_NE(object, nullptr) << s.path;
        EXPECT_EQ(object->GetComponent<Text>()->text, s.text);
    }
}

// The bedtime book's pages and the stage's texts come in the language in use.
TEST_F(TextCatalogueTest, TheBookAndTheStagesSpeakTheLanguageInUse) {
    struct Case {
        const char* language;
        const char* title;
        const char* pageLeft;
    } cases[] = {
        {"en", "Fairy-tale Babies", "Little Star lived high up in the sky."},
        {"de", "Märchenbabys", "Das kleine Sternchen wohnte hoch oben am Himmel."},
        {"fr", "Bébés des contes", "Petite Étoile vivait tout là-haut dans le ciel."},
        {"es", "Bebés de cuento", "Estrellita vivía muy alto en el cielo."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        TextCatalogue::Use(c.language);
        ASSERT_TRUE(Stages::Load("MainScene"));
        Step(2);
        EXPECT_EQ(SceneObject::FindPath("Canvas/Content/Logo/Title")->GetComponent<Text>()->text, c.title);
        ASSERT_TRUE(Stages::Load("MiniGameReadBook"));
        StepSeconds(0.5f);
        SceneObject* left =
            SceneObject::FindPath("Canvas/PopUps/PopUpReadBook/AnimationHolder/Book/TextLeft", true);
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->GetComponent<Text>()->text, c.pageLeft);
    }
    EXPECT_EQ(ErrorsContaining(""), 0);
}

// What goes wrong in a catalogue file is said once, with the file and the place, and the English
// text is shown instead; nothing stops.
TEST_F(TextCatalogueTest, ABrokenOrIncompleteCatalogueShowsEnglishAndSaysWhere) {
    const std::string english = R"({"type": "TextCatalogue", "texts": {"hello": "Hello", "bye": "Bye"}})";
    struct Case {
        const char* what;
        const char* german; // nullptr: no file at all
        const char* hello;  // shown for "hello" in German
        const char* error;  // part of the one error line
    } cases[] = {
        {"a missing key", R"({"type": "TextCatalogue", "texts": {"bye": "Tschüss"}})", "Hello",
         "texts/de.json: /texts/hello: no such text; the English text is shown"},
        {"bad JSON", R"({"type": "TextCatalogue", "texts": {"hello": "Hallo",)", "Hello", "texts/de.json"},
        {"a number for a text", R"({"type": "TextCatalogue", "texts": {"hello": 7, "bye": "Tschüss"}})",
         "Hello", "texts/de.json: /texts/hello: expected a text"},
        {"no texts at all", R"({"type": "TextCatalogue", "words": {}})", "Hello", "texts/de.json: /words"},
        {"no file", nullptr, "Hello", "texts/de.json: no such asset"},
        {"a good file", R"({"type": "TextCatalogue", "texts": {"hello": "Hallo", "bye": "Tschüss"}})",
         "Hallo", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> files{{"en", english}};
        if (c.german) files["de"] = c.german;
        WithCatalogues(files);
        Log::ClearCapture();
        TextCatalogue::Use("de");
        EXPECT_EQ(TextCatalogue::Get("hello"), c.hello);
        EXPECT_EQ(TextCatalogue::Get("hello"), c.hello) << "asked twice";
        if (c.error) {
            EXPECT_EQ(ErrorsContaining(c.error), 1) << "said once, where";
        } else {
            EXPECT_EQ(ErrorsContaining(""), 0);
        }
        std::filesystem::remove_all(extraRoot);
    }
}

TEST_F(TextCatalogueTest, AKeyEnglishLacksShowsTheKeyAndAnUnknownLanguageShowsEnglish) {
    WithCatalogues({{"en", R"({"type": "TextCatalogue", "texts": {"hello": "Hello"}})"}});
    EXPECT_EQ(TextCatalogue::Get("no.such.key"), "no.such.key");
    EXPECT_EQ(ErrorsContaining("texts/en.json: /texts/no.such.key: no such text; the key is shown"), 1);
    TextCatalogue::Use("tlh");
    EXPECT_EQ(TextCatalogue::Language(), "en");
    EXPECT_EQ(ErrorsContaining("No texts in the language \"tlh\"; English is shown"), 1);
    EXPECT_EQ(TextCatalogue::Get("hello"), "Hello");
}

// The locale the environment names for messages: LC_ALL before LC_MESSAGES before LANG, an empty
// one as if unset.
TEST_F(TextCatalogueTest, TheLocaleChoosesTheLanguage) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
    } cases[] = {
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, "fr_CA", "fr"},
        {nullptr, nullptr, "es", "es"},
        {nullptr, nullptr, "ES_MX.utf8@euro", "es"},
        {nullptr, nullptr, "de_AT@euro", "de"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, "it_IT.UTF-8", "en"},
        {nullptr, nullptr, "", "en"},
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr"},
        {"es_ES.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "es"},
        {"", "fr_FR.UTF-8", "de_DE.UTF-8", "fr"},
        {"", "", "de_DE.UTF-8", "de"},
        {"C", "fr_FR.UTF-8", "de_DE.UTF-8", "en"},
        {"deutsch", nullptr, nullptr, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
                     << (c.lang ? c.lang : "-"));
        const std::map<std::string, const char*> env{
            {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
        EXPECT_EQ(GameLanguage::FromEnvironment([&](const char* name) { return env.at(name); }), c.language);
    }
}

TEST_F(TextCatalogueTest, TheFirstStartStoresTheLocalesLanguageAndLaterStartsKeepTheStoredOne) {
    auto german = [](const char* name) { return std::string(name) == "LANG" ? "de_DE.UTF-8" : nullptr; };
    auto french = [](const char* name) { return std::string(name) == "LANG" ? "fr_FR.UTF-8" : nullptr; };
    GameLanguage::ChooseAtStart(german);
    EXPECT_EQ(TextCatalogue::Language(), "de");
    EXPECT_TRUE(LogContains("Language from the locale: de"));
    // Stored and saved: a new start reads it back, whatever the locale says now.
    Preferences::Open(prefsFile);
    EXPECT_EQ(Preferences::GetInt(GameLanguage::kPreference, -1), 1);
    TextCatalogue::Forget();
    GameLanguage::ChooseAtStart(french);
    EXPECT_EQ(TextCatalogue::Language(), "de");
    // A grown-up's choice holds the same way.
    GameLanguage::Choose("es");
    Preferences::Open(prefsFile);
    TextCatalogue::Forget();
    GameLanguage::ChooseAtStart(german);
    EXPECT_EQ(TextCatalogue::Language(), "es");
}

TEST_F(TextCatalogueTest, AStoredValueThatNamesNoLanguageShowsEnglishAndIsKept) {
    for (int stored : {4, -1, 1000}) {
        SCOPED_TRACE(stored);
        Preferences::SetInt(GameLanguage::kPreference, stored);
        Preferences::SetInt("SoundOn", 0);
        ASSERT_TRUE(Preferences::Save());
        Preferences::Open(prefsFile);
        TextCatalogue::Use("fr");
        Log::ClearCapture();
        GameLanguage::ChooseAtStart([](const char*) { return "de_DE.UTF-8"; });
        EXPECT_EQ(TextCatalogue::Language(), "en");
        EXPECT_EQ(ErrorsContaining(prefsFile + ": \"Language\" is " + std::to_string(stored) +
                                   ", which names no language of the game; English is shown"),
                  1);
        // Nothing stored is lost: the value stays for the grown-up to replace, the rest with it.
        Preferences::Open(prefsFile);
        EXPECT_EQ(Preferences::GetInt(GameLanguage::kPreference), stored);
        EXPECT_EQ(Preferences::GetInt("SoundOn", 1), 0);
    }
}

TEST_F(TextCatalogueTest, ALocalizedTextFollowsTheLanguageShownOrHidden) {
    WithCatalogues({{"en", R"({"type": "TextCatalogue", "texts": {"hello": "Hello"}})"},
                    {"fr", R"({"type": "TextCatalogue", "texts": {"hello": "Bonjour"}})"}});
    // As a stage builds it: the fields are set before the object first shows.
    auto make = [](const char* name, bool withText) {
        SceneObject* object = SceneObject::Create(name);
        object->SetActive(false);
        if (withText) object->AddComponent<Text>();
        object->AddComponent<game::LocalizedText>()->key = "hello";
        object->SetActive(true);
        return object;
    };
    SceneObject* shown = make("Shown", true);
    SceneObject* hidden = make("Hidden", true);
    Step();
    EXPECT_EQ(shown->GetComponent<Text>()->text, "Hello");
    hidden->SetActive(false);
    TextCatalogue::Use("fr");
    game::LocalizedText::RefreshAll();
    EXPECT_EQ(shown->GetComponent<Text>()->text, "Bonjour");
    EXPECT_EQ(hidden->GetComponent<Text>()->text, "Bonjour") << "a hidden text is ready when it shows";
    TextCatalogue::Use("en");
    hidden->SetActive(true);
    EXPECT_EQ(hidden->GetComponent<Text>()->text, "Hello") << "brought up to date as it shows";
    // Without a Text beside it, it says so.
    make("Bare", false);
    EXPECT_EQ(ErrorsContaining("LocalizedText on Bare: no Text beside it for \"hello\""), 1);
}

} // namespace
