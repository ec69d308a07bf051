#pragma once

#include <filesystem>

// Where the user's files live, by the XDG base directory rules.
// $XDG_DATA_HOME/corvane, else ~/.local/share/corvane.
std::filesystem::path userDataFolder();
// $XDG_CONFIG_HOME/corvane, else ~/.config/corvane.
std::filesystem::path userConfigFolder();
