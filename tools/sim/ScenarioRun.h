#pragma once

#include "tools/sim/Scenario.h"

#include <nlohmann/json.hpp>

class cDb;
class cDomain;

// Runs a scenario on a world and returns the result: the containers after the last step,
// every formula note with its step, and snapshots when the scenario asks for them.
nlohmann::json runScenario(const Scenario& scenario, cDomain& domain);
