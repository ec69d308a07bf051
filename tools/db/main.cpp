// corvane-db: dumps and checks the chemical tables.
#include "db/TableCheck.h"
#include "db/cDb.h"
#include "sim/cDomain.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = R"(usage: corvane-db COMMAND
  dump substances   print the substance table as JSON keyed by substance key
  dump reactions    print the reaction table as JSON keyed by reaction key
  dump apparatus    print the apparatus table as JSON keyed by apparatus type
  check             check the tables; prints every problem, exits 1 when there is one
)";

int usage() {
    std::cerr << kUsage;
    return 2;
}

int dump(const cDb& db, const std::string& table) {
    nlohmann::json out = nlohmann::json::object();
    if (table == "substances")
        for (const auto& [key, s] : db.SDb) out[key] = s.row;
    else if (table == "reactions")
        for (const auto& [key, r] : db.RDb) out[key] = r.row;
    else if (table == "apparatus")
        for (const auto& [type, row] : db.cData) out[type] = row;
    else
        return usage();
    std::cout << out.dump(2) << "\n";
    return 0;
}

int check(const cDb& db) {
    auto problems = checkSubstances(db);
    const auto reactionProblems = checkReactions(db);
    problems.insert(problems.end(), reactionProblems.begin(), reactionProblems.end());
    for (const auto& p : problems) std::cout << p << "\n";
    std::cout << db.SDb.size() << " substances, " << db.RDb.size() << " reactions, "
              << db.cData.size() << " apparatus types: "
              << (problems.empty() ? "ok" : std::to_string(problems.size()) + " problems")
              << "\n";
    return problems.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    cDomain domain;
    cDb db(domain);
    if (args.size() == 2 && args[0] == "dump") return dump(db, args[1]);
    if (args.size() == 1 && args[0] == "check") return check(db);
    return usage();
}
