#pragma once

#include <string>
#include <string_view>

namespace platform {

// The user's folders, from the environment of this run (tests point HOME and XDG_* at folders of
// their own). Nothing here creates a folder.
namespace UserFolders {

// $HOME, or "." without one.
std::string Home();
// $XDG_CONFIG_HOME, or ~/.config.
std::string ConfigHome();
// The game's own data folder: $XDG_DATA_HOME (or ~/.local/share)/fairytale.
std::string GameData();
// The user's pictures folder: XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Pictures.
std::string Pictures();
// XDG_PICTURES_DIR read from the text of a user-dirs.dirs: "$HOME/..." or an absolute path;
// empty when the text does not name one (or names $HOME itself, the folder switched off).
std::string PicturesFromUserDirs(std::string_view text, const std::string& home);

} // namespace UserFolders

} // namespace platform
