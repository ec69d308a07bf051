#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class cDb;

// A lab scenario for the headless simulation: containers with their first contents, timed
// actions, and how long to run.
struct ScenarioMatter {
    std::string key;
    double grams = 0;
    std::optional<double> temp; // room temperature when absent
};

struct ScenarioContainer {
    std::string name;
    std::string type;
    bool lid = false;
    std::vector<ScenarioMatter> add;
};

struct ScenarioAction {
    long at = 0;
    std::optional<long> until;
    std::string what; // the action's "do"
    std::string container, a, b;
    std::optional<ScenarioMatter> matter;
    double temp = 0;
    bool on = false;
    nlohmann::json settings = nlohmann::json::object();

    // Whether the action acts just before the given step (counted from 1).
    bool actsBefore(long step) const {
        return until ? at + 1 <= step && step <= *until : step == at + 1;
    }
};

struct Scenario {
    nlohmann::json settings = nlohmann::json::object();
    std::vector<ScenarioContainer> containers;
    std::vector<ScenarioAction> actions;
    long steps = 0;
    long every = 0;
};

// Bad scenario input; the message names the problem.
class ScenarioError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads and checks a scenario against the tables; throws ScenarioError.
Scenario parseScenario(const std::string& text, const cDb& db);
