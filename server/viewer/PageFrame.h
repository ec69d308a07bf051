#pragma once

#include <string>

// The frame every viewer page shares: the head with its style, the header with the app's
// name, and the body given. `title` is plain text; `head` and `body` are markup.
std::string pageFrame(const std::string& title, const std::string& head, const std::string& body);
