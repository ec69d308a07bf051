#pragma once

#include <string>
#include <vector>

// The pieces of text between separators; "a__b" gives "a", "", "b" and "" gives one "".
std::vector<std::string> splitText(const std::string& text, char separator);

// The piece at an index; a missing piece reads as an empty one.
std::string pieceAt(const std::vector<std::string>& pieces, size_t index);
