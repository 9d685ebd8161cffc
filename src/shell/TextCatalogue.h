#pragma once

#include "platform/DataAsset.h"
#include "platform/Resources.h"

#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// The game's own words in one language: "texts/<code>.json" among the assets,
// {"type": "TextCatalogue", "texts": {"key": "text", ...}}. Every text the game shows comes from
// the catalogue of the language chosen; log lines never do.
//
// A key the chosen catalogue lacks, or a catalogue that cannot be read, shows the English text,
// with one error line naming the file and the key; a key English lacks too shows the key itself.
// The game never stops for a text.
class TextCatalogue : public platform::DataAsset {
public:
    // The languages the game speaks, by code; the first is the one it falls back to. The stored
    // preference "Language" is an index into this list.
    static constexpr std::array<const char*, 4> kLanguages = {"en", "de", "fr", "es"};
    static constexpr const char* kEnglish = "en";

    // The text of `key` in the language in use.
    static const std::string& Get(std::string_view key);
    // Get, with each "{name}" replaced by its value.
    static std::string Format(std::string_view key,
                              std::initializer_list<std::pair<std::string_view, std::string>> values);
    // The text of `key` in the catalogue of `language` only (nullptr when it has none); for tests
    // and for the language buttons, which name each language in its own words.
    static const std::string* Find(std::string_view language, std::string_view key);

    // Switches the language (English, with an error line, for a code the game does not know).
    static void Use(std::string_view language);
    static const std::string& Language();
    // Grows with every switch, so texts can tell they are out of date.
    static int Version();
    // The index of `language` in kLanguages, or -1.
    static int IndexOf(std::string_view language);
    // Drops the catalogues read so far and goes back to English (tests; asset folders changed).
    static void Forget();

    // The catalogue of `language` as read from its file (null when it cannot be read; the error
    // is logged once).
    static std::shared_ptr<TextCatalogue> Of(std::string_view language);

    const std::map<std::string, std::string, std::less<>>& texts() const { return texts_; }
    bool ReadCustom(const nlohmann::json& json, platform::LoadContext& ctx) override;

private:
    std::map<std::string, std::string, std::less<>> texts_;
};

} // namespace game

template <> struct platform::AssetFolder<game::TextCatalogue> {
    static constexpr const char* value = "texts";
};
