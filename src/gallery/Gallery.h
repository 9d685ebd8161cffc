#pragma once

#include "platform/render/RgbaImage.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The child's saved pictures. Each picture has a name of the game's own making that sorts by
// date ("2027-01-02_09-30-00", "_02", "_03" ... after it when that second is taken) and up to
// three files by that name:
//   <pictures>/Fairy-tale babies/<name>.png   the picture, for the family to find
//   <data>/gallery/<name>.thumb.png           a small copy, shown on the gallery's card
//   <data>/gallery/<name>.json                what reopens it in the studio (PictureRecord)
// (a free drawing, which the studio cannot reopen, has the first only).
// <pictures> is the user's pictures folder and <data> the game's data folder (UserFolders).
// Only names the game made are ever read or removed; nothing from a file names a file.
class Gallery {
public:
    static constexpr const char* kFolderName = "Fairy-tale babies";
    static constexpr int kThumbWidth = 256;
    static constexpr int kThumbHeight = 144;
    static constexpr size_t kMaxThumbBytes = 512 * 1024;

    static std::string PicturesFolder();
    static std::string DataFolder();
    static std::string PictureFile(const std::string& name);
    static std::string ThumbFile(const std::string& name);
    static std::string RecordFile(const std::string& name);

    // Saves a picture: the PNG into the pictures folder and, when a record is given (a studio
    // picture), its thumbnail and the record. All or nothing: when any file cannot be written, those this
    // save wrote are removed again and nothing comes back; a log line names the file and the reason. The name
    // used otherwise.
    static std::optional<std::string> Save(const platform::RgbaImage& picture, const std::string* record);
    // The same, named after `when` (a save made on another thread reads the clock when it is asked
    // for, and hands the time over).
    static std::optional<std::string> Save(const platform::RgbaImage& picture, const std::string* record,
                                           std::time_t when);
    // The names of the pictures that have a record, newest first.
    static std::vector<std::string> List();
    // Removes the picture's files; false (with a log line) when one of them stays.
    static bool Delete(const std::string& name);
    // Whether a name is of the form the game gives its pictures.
    static bool IsName(std::string_view name);
    // The name for a time and a collision number (1: none).
    static std::string NameFor(std::time_t when, int number);

    // The clock names are made from (tests set their own; empty: the system's), and its time now.
    static inline std::function<std::time_t()> clock;
    static std::time_t Now();
};

} // namespace game
