#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Where the user's files live, by the XDG base directory rules.
// $XDG_DATA_HOME/corvane, else ~/.local/share/corvane.
std::filesystem::path userDataFolder();
// $XDG_CONFIG_HOME/corvane, else ~/.config/corvane.
std::filesystem::path userConfigFolder();

// Makes the folder when it is missing; why it cannot serve as a data folder (it is a file,
// it cannot be made), or nothing when it can.
std::optional<std::string> prepareDataFolder(const std::filesystem::path& folder);
