#pragma once

#include "AppIdentity.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

// Answers a lone --help with the program's usage and a lone --version with its version; the
// exit status then, none for other arguments.
inline std::optional<int> helpOrVersion(const std::vector<std::string>& args, const char* program,
                                        const char* usage) {
    if (args == std::vector<std::string>{"--help"}) {
        std::cout << usage;
        return 0;
    }
    if (args == std::vector<std::string>{"--version"}) {
        std::cout << program << " " << corvane::kVersion << "\n";
        return 0;
    }
    return std::nullopt;
}
