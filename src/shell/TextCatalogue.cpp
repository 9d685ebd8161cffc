#include "shell/TextCatalogue.h"

#include "platform/Log.h"
#include "platform/Serialization.h"
#include "platform/TypeBuilder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <set>

namespace game {

REGISTER_TYPE(TextCatalogue) {
    type.Base<platform::DataAsset>();
}

namespace {

struct State {
    std::string language = TextCatalogue::kEnglish;
    int version = 0;
    // What was read of each language; null when its file could not be read.
    std::map<std::string, std::shared_ptr<TextCatalogue>, std::less<>> read;
    // Keys already reported missing, per file, so a text shown every frame reports once.
    std::set<std::string, std::less<>> reported;
};

State& Current() {
    static State state;
    return state;
}

std::string FileOf(std::string_view language) {
    return fmt::format("{}/{}.json", platform::AssetFolder<TextCatalogue>::value, language);
}

void ReportMissing(std::string_view language, std::string_view key, std::string_view consequence) {
    std::string line = fmt::format("{}: /texts/{}: no such text; {}", FileOf(language), key, consequence);
    if (Current().reported.insert(line).second) platform::Log::Error(line);
}

} // namespace

bool TextCatalogue::ReadCustom(const nlohmann::json& json, platform::LoadContext& ctx) {
    if (!json.is_object()) ctx.Fail("expected {\"type\": \"TextCatalogue\", \"texts\": {...}}");
    for (const auto& [field, value] : json.items())
        if (field != "type" && field != "texts")
            ctx.FailAt("/" + field, "unknown field (expected \"texts\")");
    if (!json.contains("texts") || !json["texts"].is_object())
        ctx.FailAt("/texts", "expected an object of keys to texts");
    for (const auto& [key, value] : json["texts"].items()) {
        if (!value.is_string()) ctx.FailAt("/texts/" + key, "expected a text (a string)");
        texts_.emplace(key, value.get<std::string>());
    }
    return true;
}

std::shared_ptr<TextCatalogue> TextCatalogue::Of(std::string_view language) {
    State& state = Current();
    if (auto found = state.read.find(language); found != state.read.end()) return found->second;
    // A broken or missing file is logged by the loader, with the file and the place.
    std::shared_ptr<TextCatalogue> catalogue =
        platform::Resources::Load<TextCatalogue>(std::string(language));
    state.read.emplace(std::string(language), catalogue);
    return catalogue;
}

const std::string* TextCatalogue::Find(std::string_view language, std::string_view key) {
    std::shared_ptr<TextCatalogue> catalogue = Of(language);
    if (!catalogue) return nullptr;
    auto found = catalogue->texts_.find(key);
    return found == catalogue->texts_.end() ? nullptr : &found->second;
}

const std::string& TextCatalogue::Get(std::string_view key) {
    const std::string& language = Current().language;
    if (language != kEnglish) {
        if (const std::string* text = Find(language, key)) return *text;
        // A catalogue that could not be read was reported as a whole.
        if (Of(language)) ReportMissing(language, key, "the English text is shown");
    }
    if (const std::string* text = Find(kEnglish, key)) return *text;
    if (Of(kEnglish)) ReportMissing(kEnglish, key, "the key is shown");
    // Kept so the reference stays valid: one entry per key ever missed.
    static std::set<std::string, std::less<>> shownKeys;
    return *shownKeys.emplace(key).first;
}

std::string TextCatalogue::Format(std::string_view key,
                                  std::initializer_list<std::pair<std::string_view, std::string>> values) {
    std::string text = Get(key);
    for (const auto& [name, value] : values) {
        const std::string mark = fmt::format("{{{}}}", name);
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

int TextCatalogue::IndexOf(std::string_view language) {
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (language == kLanguages[i]) return static_cast<int>(i);
    return -1;
}

void TextCatalogue::Use(std::string_view language) {
    State& state = Current();
    std::string chosen(language);
    if (IndexOf(language) < 0) {
        platform::Log::Error(fmt::format("No texts in the language \"{}\"; English is shown", language));
        chosen = kEnglish;
    }
    if (chosen == state.language) return;
    state.language = std::move(chosen);
    ++state.version;
}

const std::string& TextCatalogue::Language() {
    return Current().language;
}

int TextCatalogue::Version() {
    return Current().version;
}

void TextCatalogue::Forget() {
    State& state = Current();
    state.read.clear();
    state.reported.clear();
    state.language = kEnglish;
    ++state.version;
}

} // namespace game
