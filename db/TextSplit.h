#pragma once

#include <string>
#include <vector>

// The pieces of text between separators; "a__b" gives "a", "", "b" and "" gives one "".
std::vector<std::string> splitText(const std::string& text, char separator);
