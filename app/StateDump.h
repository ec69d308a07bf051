#pragma once

#include <nlohmann/json.hpp>

class AppRoot;

// The app's state as one JSON object: frame, settings, bench, containers, formulas, panel.
nlohmann::json stateDump(const AppRoot& root, long frame);
