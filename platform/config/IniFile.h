#pragma once

#include <filesystem>
#include <map>
#include <string>

// The values of an INI text by "section.key" ("key" alone before any section). Lines
// starting with ';' or '#' are comments; blanks around names and values are dropped, and so
// is one pair of double quotes around a value. Lines that are none of these are skipped.
std::map<std::string, std::string> parseIni(const std::string& text);

// The values of an INI file; none when it cannot be read.
std::map<std::string, std::string> readIniFile(const std::filesystem::path& file);
