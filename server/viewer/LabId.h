#pragma once

#include <string_view>

// Whether a text is a shared lab's id: 36 characters, hexadecimal digits 0-9 and A-F in
// groups of 8, 4, 4, 4 and 12 joined by "-".
bool isLabId(std::string_view id);
