#include "gallery/Gallery.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/PngImage.h"
#include "platform/UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace game {

using platform::AtomicWrite;
using platform::Log;
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kRecordSuffix = ".json";
constexpr int kMaxNumber = 99;

bool Taken(const std::string& file) {
    struct stat st;
    return ::lstat(file.c_str(), &st) == 0;
}

// The temporary file of a save cut short (the game stopped mid-write): "<name><ext>.tmp." and six
// characters, for a name of the game's own making. Only one older than a few minutes is taken
// for a leftover, so that a save another copy of the game is making now is never touched.
void RemoveLeftovers(const std::string& folder) {
    constexpr auto kOldEnough = std::chrono::minutes(10);
    const std::string_view tmp = ".tmp.";
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        const size_t at = file.rfind(tmp);
        if (at == std::string::npos || file.size() != at + tmp.size() + 6) continue;
        const std::string target = file.substr(0, at);
        bool ours = false;
        for (std::string_view ext : {".png", ".thumb.png", ".json"})
            ours = ours || (target.size() > ext.size() &&
                            target.compare(target.size() - ext.size(), ext.size(), ext) == 0 &&
                            Gallery::IsName(std::string_view(target).substr(0, target.size() - ext.size())));
        std::error_code timeError;
        const auto written = fs::last_write_time(it->path(), timeError);
        if (!ours || timeError || now - written < kOldEnough ||
            !fs::is_regular_file(fs::symlink_status(it->path())))
            continue;
        if (::unlink(it->path().c_str()) == 0)
            Log::Warning("Gallery: removed " + it->path().string() + ", left by a save that did not finish");
    }
}

bool MakeFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec && fs::is_directory(folder, ec)) return true;
    Log::Error(fmt::format("Gallery: the picture could not be saved: the folder {} cannot be made ({})",
                           folder, ec ? ec.message() : std::string("not a folder")));
    return false;
}
} // namespace

std::string Gallery::PicturesFolder() {
    return (fs::path(platform::UserFolders::Pictures()) / kFolderName).string();
}
std::string Gallery::DataFolder() {
    return (fs::path(platform::UserFolders::GameData()) / "gallery").string();
}
std::string Gallery::PictureFile(const std::string& name) {
    return (fs::path(PicturesFolder()) / (name + ".png")).string();
}
std::string Gallery::ThumbFile(const std::string& name) {
    return (fs::path(DataFolder()) / (name + ".thumb.png")).string();
}
std::string Gallery::RecordFile(const std::string& name) {
    return (fs::path(DataFolder()) / (name + std::string(kRecordSuffix))).string();
}

std::string Gallery::NameFor(std::time_t when, int number) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    return number <= 1 ? std::string(stamp) : fmt::format("{}_{:02}", stamp, number);
}

bool Gallery::IsName(std::string_view name) {
    // "YYYY-MM-DD_HH-MM-SS" and an optional "_NN".
    constexpr std::string_view kForm = "dddd-dd-dd_dd-dd-dd";
    if (name.size() != kForm.size() && name.size() != kForm.size() + 3) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char want = i < kForm.size() ? kForm[i] : (i == kForm.size() ? '_' : 'd');
        if (want == 'd' ? (name[i] < '0' || name[i] > '9') : name[i] != want) return false;
    }
    return true;
}

std::time_t Gallery::Now() {
    return clock ? clock() : std::time(nullptr);
}

std::optional<std::string> Gallery::Save(const platform::RgbaImage& picture, const std::string* record) {
    return Save(picture, record, Now());
}

std::optional<std::string> Gallery::Save(const platform::RgbaImage& picture, const std::string* record,
                                         std::time_t now) {
    std::string png, thumb, error;
    if (!platform::PngImage::Encode(picture, png, error) ||
        (record && !platform::PngImage::Encode(platform::PngImage::Shrink(picture, kThumbWidth, kThumbHeight),
                                               thumb, error))) {
        Log::Error("Gallery: the picture could not be saved: " + error);
        return std::nullopt;
    }
    if (!MakeFolder(PicturesFolder()) || (record && !MakeFolder(DataFolder()))) return std::nullopt;
    RemoveLeftovers(PicturesFolder());
    if (record) RemoveLeftovers(DataFolder());
    for (int number = 1; number <= kMaxNumber; ++number) {
        const std::string name = NameFor(now, number);
        struct File {
            std::string path;
            const std::string* bytes;
        };
        std::vector<File> files = {{PictureFile(name), &png}};
        // A studio picture has its card in the gallery: the thumbnail, then the record (a picture
        // is in the gallery once its record is in place).
        if (record) {
            files.push_back({ThumbFile(name), &thumb});
            files.push_back({RecordFile(name), record});
        }
        if (std::any_of(files.begin(), files.end(), [](const File& f) { return Taken(f.path); })) continue;
        std::vector<std::string> written;
        bool taken = false;
        for (const File& f : files) {
            int code = 0;
            const AtomicWrite result = platform::WriteFileAtomically(f.path, *f.bytes, false, code);
            if (result == AtomicWrite::Written || result == AtomicWrite::WrittenNotFlushed) {
                written.push_back(f.path);
                continue;
            }
            for (const std::string& w : written)
                ::unlink(w.c_str());
            if (result == AtomicWrite::Exists) {
                taken = true; // another save took the name meanwhile
                break;
            }
            Log::Error(
                fmt::format("Gallery: the picture could not be saved: {}: {}", f.path, std::strerror(code)));
            return std::nullopt;
        }
        if (taken) continue;
        Log::Info("Gallery: saved " + files[0].path);
        return name;
    }
    Log::Error(fmt::format("Gallery: the picture could not be saved: every name for {} is taken in {}",
                           NameFor(now, 1), PicturesFolder()));
    return std::nullopt;
}

std::vector<std::string> Gallery::List() {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(DataFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() <= kRecordSuffix.size() ||
            file.compare(file.size() - kRecordSuffix.size(), kRecordSuffix.size(), kRecordSuffix) != 0)
            continue;
        std::string name = file.substr(0, file.size() - kRecordSuffix.size());
        if (IsName(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), std::greater<>());
    return names;
}

bool Gallery::Delete(const std::string& name) {
    if (!IsName(name)) {
        Log::Error("Gallery: \"" + name + "\" is not the name of a picture; nothing is removed");
        return false;
    }
    bool ok = true;
    // The record first: once it is gone the picture is out of the gallery, whatever else stays.
    for (const std::string& file : {RecordFile(name), ThumbFile(name), PictureFile(name)}) {
        if (::unlink(file.c_str()) == 0 || errno == ENOENT) continue;
        Log::Error(fmt::format("Gallery: {} could not be removed: {}", file, std::strerror(errno)));
        ok = false;
    }
    if (ok) Log::Info("Gallery: removed " + name);
    return ok;
}

} // namespace game
