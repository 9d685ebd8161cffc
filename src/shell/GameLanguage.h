#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

// Which language the game speaks. At the first start the locale of the environment chooses it,
// silently, and it is stored (the preference "Language", an index into TextCatalogue::kLanguages);
// from then on the stored choice holds until a grown-up picks another in the corner.
class GameLanguage {
public:
    static constexpr const char* kPreference = "Language";
    using Environment = std::function<const char*(const char*)>;

    // The language of a locale name such as "de_AT.UTF-8", "fr", "es_ES@euro": its first part when
    // the game speaks it, else English ("C", "POSIX" and the rest).
    static std::string OfLocale(std::string_view locale);
    // The locale that names the language of messages: LC_ALL, else LC_MESSAGES, else LANG, the
    // first one set and not empty; OfLocale of it.
    static std::string FromEnvironment(const Environment& getenv);

    // Before the first stage: the stored language, or the environment's at the first start (then
    // stored). A stored value that names no language shows English, with an error line naming the
    // store; the value itself is left for the grown-up to replace.
    static void ChooseAtStart(const Environment& getenv);
    // A grown-up's choice: used at once, stored and saved.
    static void Choose(std::string_view language);
};

} // namespace game
