#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Lab files (*.corvane): one lab text, UTF-8, on one line.
namespace LabFile {

constexpr const char* kSuffix = ".corvane";

// The lab text of a file; none, with why in `problem`, when the file cannot be read or holds
// no lab text.
std::optional<std::string> read(const std::filesystem::path& file, std::string& problem);
// Why a text is no lab text (not UTF-8, more than one line, fewer than seven sections);
// empty when it is one.
std::string problemOf(const std::string& text);
// Writes a lab text to a file whole or not at all; false with why in `problem`.
bool write(const std::filesystem::path& file, const std::string& text, std::string& problem);

} // namespace LabFile
