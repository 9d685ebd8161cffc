#include "platform/Preferences.h"

#include "platform/Assets.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace platform {

namespace {

std::string& FileName() {
    static std::string file;
    return file;
}

// Parses the store; false when it is not a flat object of integers.
bool Parse(const std::string& text, std::map<std::string, int>& out, std::string& why) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "malformed JSON";
        return false;
    }
    if (!j.is_object()) {
        why = "expected an object of keys to integers";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX) {
            why = fmt::format("/{}: expected a 32-bit integer", it.key());
            return false;
        }
        out[it.key()] = v.get<int>();
    }
    return true;
}

void KeepAside(const std::string& file, const std::string& why) {
    std::string aside = file + ".corrupt";
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec)
        Log::Error(
            fmt::format("Preferences {}: {}; it could not be kept aside: {}", file, why, ec.message()));
    else
        Log::Error(fmt::format("Preferences {}: {}; kept aside as {}, starting with an empty store", file,
                               why, aside));
}

} // namespace

std::map<std::string, int>& Preferences::Values() {
    static std::map<std::string, int> values;
    return values;
}

std::string Preferences::DefaultFile() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base =
        xdg && *xdg ? xdg : (home ? std::filesystem::path(home) / ".local/share" : ".");
    return (base / "fairytale" / "preferences.json").string();
}

void Preferences::Open(const std::string& file) {
    FileName() = file;
    Values().clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::optional<std::string> text = Assets::ReadText(file);
    std::string why = "cannot be read";
    std::map<std::string, int> loaded;
    if (text && Parse(*text, loaded, why)) {
        Values() = std::move(loaded);
        return;
    }
    KeepAside(file, why);
}

const std::string& Preferences::File() {
    return FileName();
}

bool Preferences::HasKey(const std::string& key) {
    return Values().count(key) > 0;
}

int Preferences::GetInt(const std::string& key, int defaultValue) {
    auto it = Values().find(key);
    return it == Values().end() ? defaultValue : it->second;
}

void Preferences::SetInt(const std::string& key, int value) {
    Values()[key] = value;
}
void Preferences::DeleteKey(const std::string& key) {
    Values().erase(key);
}
void Preferences::DeleteAll() {
    Values().clear();
}

bool Preferences::Save() {
    const std::string& file = FileName();
    if (file.empty()) return false;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : Values())
        j[k] = v;
    std::string text = j.dump(2) + "\n";
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string temp = file + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = fd >= 0;
    for (size_t written = 0; ok && written < text.size();) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            ok = false;
        else
            written += static_cast<size_t>(n);
    }
    if (ok) ok = ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok) ok = std::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) {
        Log::Error(fmt::format("Preferences {}: could not be saved", file));
        std::remove(temp.c_str());
    }
    return ok;
}

} // namespace platform
