// corvane-db: dumps, checks and queries the chemical tables; runs a cloud update.
#include "AppIdentity.h"
#include "db/TableCheck.h"
#include "db/cCloudLab.h"
#include "db/cDb.h"
#include "platform/config/ServiceSettings.h"
#include "platform/config/UserFolders.h"
#include "platform/http/QtHttpClient.h"
#include "platform/store/SqliteStore.h"
#include "sim/cDomain.h"

#include <QCoreApplication>
#include <charconv>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = R"(usage: corvane-db COMMAND [--data-dir DIR]
       corvane-db --help | --version
  dump substances       print the substance table as JSON keyed by substance key
  dump reactions        print the reaction table as JSON keyed by reaction key
  dump apparatus        print the apparatus table as JSON keyed by apparatus type
  check                 check the tables; prints every problem, exits 1 when there is one
  fml ID                print the equation of a reaction identifier or row key
  load KEY QUESTION [--temp T]
                        print the answer to a question about a substance as JSON, at room
                        temperature T (25 unless given)
  update --data-dir DIR [--cloud URL]
                        ask the cloud service (the configured one, or URL) for a database
                        update once, wait for the answer and print what it did as JSON;
                        exits 1 when the request failed
  --data-dir DIR        the data folder whose store is used: its cloud rows are laid over
                        the built-in tables
  --help                print this and exit
  --version             print the version and exit
)";

// Goes to standard error, so standard output carries only results. Code 2 means a wrong command
// line; 1 is left for commands that were understood but failed.
int usage() {
    std::cerr << kUsage;
    return 2;
}

// The default indent of -1 gives a single line. Invalid UTF-8 is replaced, where the library's
// default handling would throw.
std::string asText(const nlohmann::json& value, int indent = -1) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

int fail(const std::string& problem) {
    std::cerr << "corvane-db: " << problem << " (usage: corvane-db --help)\n";
    return 2;
}

struct Command {
    std::vector<std::string> words;             // the command and its operands
    std::map<std::string, std::string> options; // "--data-dir" → DIR, ...
};

// The words and "--name value" options; none when an option lacks its value.
std::optional<Command> parse(const std::vector<std::string>& args) {
    Command command;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!args[i].starts_with("--")) {
            command.words.push_back(args[i]);
            continue;
        }
        // A repeated option is refused like one without a value, so a second value never silently
        // replaces the first.
        if (i + 1 >= args.size() || command.options.contains(args[i])) return std::nullopt;
        // Whatever follows is taken as the value, even if it starts with a dash, so `--temp -5`
        // works. `load H2O Q --temp 30` gives three words and one option.
        command.options[args[i]] = args[i + 1];
        ++i;
    }
    return command;
}

struct Shape {
    size_t operands;
    std::set<std::string> options;
};

// `operands` leaves out the command word: load has 2 and so needs three words. The options listed
// are permitted, not required.
const std::map<std::string, Shape> kShapes{
    {"dump", {1, {"--data-dir"}}},
    {"check", {0, {"--data-dir"}}},
    {"fml", {1, {"--data-dir"}}},
    {"load", {2, {"--data-dir", "--temp"}}},
    {"update", {0, {"--data-dir", "--cloud"}}},
};

// The first "--name" that no command takes, skipping the values of those they take.
std::optional<std::string> unknownOption(const std::vector<std::string>& args) {
    // Options of all commands are pooled, so `check --temp 5` passes here and is turned down later
    // by fitsItsShape.
    std::set<std::string> known;
    for (const auto& [name, shape] : kShapes)
        known.insert(shape.options.begin(), shape.options.end());
    for (size_t i = 0; i < args.size(); ++i) {
        if (!args[i].starts_with("--")) continue;
        if (!known.contains(args[i])) return args[i];
        // Skips the value just as parse does, so a folder named `--odd` after --data-dir is not
        // reported as an unknown option.
        ++i;
    }
    return std::nullopt;
}

bool fitsItsShape(const Command& command) {
    if (command.words.empty()) return false;
    const auto shape = kShapes.find(command.words[0]);
    if (shape == kShapes.end() || command.words.size() != shape->second.operands + 1) return false;
    for (const auto& [name, value] : command.options)
        if (!shape->second.options.contains(name)) return false;
    return true;
}

std::optional<double> numberOf(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a finite number: "25C" stops before the C, empty text is an error,
    // and "inf" and "nan" parse but fail isfinite.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The world and its database, over the store of a data folder when one is given.
class Lab {
  public:
    // Without a folder `store` stays null and the database is built on the domain alone.
    explicit Lab(const std::optional<std::string>& dataFolder) {
        if (!dataFolder) {
            db = std::make_unique<cDb>(domain);
            return;
        }
        store = std::make_unique<SqliteStore>(SqliteStore::fileIn(*dataFolder));
        db = std::make_unique<cDb>(domain, *store);
    }

    // Declaration order matters: members are destroyed in reverse, so the database goes before the
    // store and the domain it was built with.
    cDomain domain;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<cDb> db;
};

int dump(const cDb& db, const std::string& table) {
    // Starts as an object so that an empty table prints {} and not null.
    nlohmann::json out = nlohmann::json::object();
    if (table == "substances")
        for (const auto& [key, s] : db.SDb) out[key] = s.row;
    else if (table == "reactions")
        for (const auto& [key, r] : db.RDb) out[key] = r.row;
    else if (table == "apparatus")
        for (const auto& [type, row] : db.cData) out[type] = row;
    else
        return usage();
    std::cout << asText(out, 2) << "\n";
    return 0;
}

// Joins the findings of both checks: two for substances and one for reactions print three lines,
// then a summary ending in "3 problems", and the exit code is 1.
int check(const cDb& db) {
    auto problems = checkSubstances(db);
    const auto reactionProblems = checkReactions(db);
    problems.insert(problems.end(), reactionProblems.begin(), reactionProblems.end());
    for (const auto& p : problems) std::cout << p << "\n";
    std::cout << db.SDb.size() << " substances, " << db.RDb.size() << " reactions, "
              << db.cData.size() << " apparatus types: "
              << (problems.empty() ? "ok" : std::to_string(problems.size()) + " problems") << "\n";
    return problems.empty() ? 0 : 1;
}

int load(Lab& lab, const std::string& key, const std::string& question,
         const std::optional<std::string>& temp) {
    // The temperature is set before the question is asked, since the answer is given for it. Text
    // that is no number ends in the usage, and without --temp the domain keeps its own sTemp.
    if (temp) {
        const auto t = numberOf(*temp);
        if (!t) return usage();
        lab.domain.sTemp = *t;
    }
    std::cout << asText(lab.db->cLoad(key, question)) << "\n";
    return 0;
}

// Has three forms: only the error if the request failed, only the status if no version came,
// otherwise the full account.
nlohmann::json reportOf(const CloudUpdate& update) {
    if (!update.error.empty()) return {{"error", update.error}};
    nlohmann::json report{{"status", update.status}};
    if (!update.version) return report;
    report["version"] = *update.version;
    report["announced"] = update.announced;
    report["substances"] = update.substances;
    report["reactions"] = update.reactions;
    report["refused"] = update.refused;
    return report;
}

int update(cDb& db, const std::string& serviceBase) {
    // QCoreApplication keeps references to argc and argv, so both must live as long as `app`; as
    // locals declared before it, they do.
    int argc = 1;
    char name[] = "corvane-db";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QtHttpClient http;
    cCloudLab cloud(http, serviceBase);
    cloud.iSetPan(nullptr, db);
    std::optional<CloudUpdate> outcome;
    // The result is copied into `outcome`, so it can be read after the callback has returned.
    cloud.cLoad([&outcome](const CloudUpdate& update) {
        outcome = update;
        QCoreApplication::exit(0);
    });
    // The answer may come while cLoad is still running. exit() does nothing before the event loop
    // starts, so entering exec() then would wait for an exit already spent.
    if (!outcome) QCoreApplication::exec();
    std::cout << asText(reportOf(*outcome), 2) << "\n";
    // Only a request error gives 1; refused rows are listed in the report but leave the code at 0.
    return outcome->error.empty() ? 0 : 1;
}

std::optional<std::string> option(const Command& command, const std::string& name) {
    auto it = command.options.find(name);
    return it == command.options.end() ? std::nullopt : std::optional(it->second);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto answered = corvane::answerHelpOrVersion(args, "corvane-db", kUsage))
        return *answered;
    // Looked for before parsing so the message can name the option: for `check --foo`, parse would
    // only find a missing value and end in the general usage.
    if (const auto unknown = unknownOption(args)) return fail("unknown option " + *unknown);
    const auto command = parse(args);
    // From here on the command is known and has its exact number of operands, so words[1] and
    // words[2] are read below without a check.
    if (!command || !fitsItsShape(*command)) return usage();
    const auto& words = command->words;
    const auto dataFolder = option(*command, "--data-dir");
    // The shape table can only permit --data-dir; that update insists on it is decided here.
    if (words[0] == "update" && !dataFolder) return usage();

    // The folder is prepared before Lab opens the store in it. A failure gives 1, not 2, because
    // the command line itself was right.
    if (dataFolder)
        if (const auto problem = prepareDataFolder(*dataFolder)) {
            std::cerr << "corvane-db: cannot use the data folder " << *dataFolder << ": "
                      << *problem << "\n";
            return 1;
        }
    Lab lab(dataFolder);
    if (words[0] == "dump") return dump(*lab.db, words[1]);
    if (words[0] == "check") return check(*lab.db);
    if (words[0] == "fml") {
        std::cout << lab.db->iGetFml(words[1]) << "\n";
        return 0;
    }
    if (words[0] == "load") return load(lab, words[1], words[2], option(*command, "--temp"));
    const auto cloud = option(*command, "--cloud");
    // Only update is left at this point. The user's settings are loaded only if --cloud gave no
    // address.
    return update(*lab.db, cloud ? *cloud : ServiceSettings::loadForUser().cloudService);
}
