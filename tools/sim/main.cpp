// corvane-sim: runs a lab scenario on the model alone and prints the contents as JSON.
#include "AppIdentity.h"
#include "db/cDb.h"
#include "sim/cDomain.h"
#include "tools/sim/Scenario.h"
#include "tools/sim/ScenarioRun.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

constexpr const char* kUsage = R"(usage: corvane-sim SCENARIO.json | -
       corvane-sim --help | --version
  SCENARIO.json   the scenario to run; - reads it from standard input
  --help          print this and exit
  --version       print the version and exit

Runs a lab scenario on the simulation alone and prints the containers after the last step,
every reaction noted with its step, and the snapshots the scenario asks for, as JSON.

A scenario is a JSON object:
  "settings"    sTemp, sAtmN, cSpeed (0, 0.5, 1, 2 or 4), sExp, sIgn, sFml, sSound, sFilter,
                sIgnTemp, sFrzTemp
  "containers"  [{"name", "type" (an apparatus type), "lid", "add": [[key, grams, C], ...]}]
  "actions"     [{"do", "at", "until", ...}]: add (matter), heat (temp), ignite, freeze,
                stir (on), lid (on), clear, link and unlink (a, b), set (settings)
  "steps"       how many steps to run
  "every"       a snapshot every so many steps (0: none)

Exit codes: 0 done, 2 the arguments or the scenario are refused.
)";

// The one way out for refused arguments, unreadable files and bad scenarios: the message goes to
// standard error, and the caller returns the 2 to the shell.
int fail(const std::string& message) {
    std::cerr << "corvane-sim: " << message << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return fail("usage: corvane-sim SCENARIO.json (or - for standard input)");
    const std::string path = argv[1];
    if (path == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (path == "--version") {
        std::cout << "corvane-sim " << corvane::kVersion << "\n";
        return 0;
    }
    // A lone dash means standard input; anything longer that starts with a dash is refused before
    // it can be opened as a file. Such a file can still be named as ./-name.
    if (path.starts_with("-") && path != "-")
        return fail("unknown option " + path + " (usage: corvane-sim --help)");
    std::stringstream text;
    if (path == "-") {
        // Empty input leaves text empty, which parseScenario() refuses as malformed JSON.
        text << std::cin.rdbuf();
    } else {
        std::ifstream file(path);
        if (!file) return fail("cannot read " + path);
        text << file.rdbuf();
    }
    // Declared before db, which is built on it, so that it is destroyed after it. The parser uses
    // db directly, while the run reaches the tables through the domain.
    cDomain domain;
    cDb db(domain);
    try {
        const Scenario scenario = parseScenario(text.str(), db);
        // The result is printed only once the whole run is done, so a refused scenario leaves
        // standard output empty.
        std::cout << runScenario(scenario, domain).dump() << "\n";
    } catch (const ScenarioError& e) {
        return fail(e.what());
    }
    return 0;
}
