#include "shell/GameLanguage.h"

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "shell/TextCatalogue.h"

#include <fmt/format.h>

namespace game {

using platform::Preferences;

std::string GameLanguage::OfLocale(std::string_view locale) {
    const size_t end = locale.find_first_of("_.@");
    std::string language(locale.substr(0, end));
    for (char& c : language)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return TextCatalogue::IndexOf(language) >= 0 ? language : TextCatalogue::kEnglish;
}

std::string GameLanguage::FromEnvironment(const Environment& getenv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value && *value) return OfLocale(value);
    }
    return TextCatalogue::kEnglish;
}

void GameLanguage::ChooseAtStart(const Environment& getenv) {
    if (!Preferences::HasKey(kPreference)) {
        const std::string language = FromEnvironment(getenv);
        platform::Log::Info("Language from the locale: " + language);
        Choose(language);
        return;
    }
    const int stored = Preferences::GetInt(kPreference);
    if (stored < 0 || static_cast<size_t>(stored) >= TextCatalogue::kLanguages.size()) {
        platform::Log::Error(
            fmt::format("{}: \"{}\" is {}, which names no language of the game; English is shown",
                        Preferences::File(), kPreference, stored));
        TextCatalogue::Use(TextCatalogue::kEnglish);
        return;
    }
    TextCatalogue::Use(TextCatalogue::kLanguages[static_cast<size_t>(stored)]);
}

void GameLanguage::Choose(std::string_view language) {
    TextCatalogue::Use(language);
    Preferences::SetInt(kPreference, TextCatalogue::IndexOf(TextCatalogue::Language()));
    Preferences::Save();
}

} // namespace game
