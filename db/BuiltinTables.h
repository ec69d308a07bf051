#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

// The data files compiled into the program, by file name ("substances.json", ...).
std::string_view builtinDataFile(std::string_view name);

// A data file parsed as JSON.
nlohmann::json builtinTable(std::string_view name);
