// corvane-lab: checks, shows and draws lab files.
#include "AppIdentity.h"
#include "db/cDb.h"
#include "labfile/LabFile.h"
#include "platform/store/SqliteStore.h"
#include "sim/cDomain.h"
#include "tools/lab/AppRender.h"
#include "tools/lab/LabReading.h"

#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A raw string printed as it stands, so its line breaks and column spacing are the output. The
// options named here have to agree with kOptions in parse().
constexpr const char* kUsage = R"(usage: corvane-lab check FILE [--data-dir DIR]
       corvane-lab show FILE [--data-dir DIR]
       corvane-lab render FILE --shot OUT.png [--scale S]
       corvane-lab --help | --version
  check FILE        read the lab file as the app would and list what it would load and every
                    record it would pass over, with the reason; exits 1 when it would pass
                    over anything or the file holds no lab
  show FILE         print the bench of the lab file as JSON: apparatus, contents, links,
                    strip and settings
  render FILE       draw the bench as the app shows it after opening the file, with the app
                    beside this program
  --shot OUT.png    where render writes the picture
  --scale S         render at S times the app's picture size (the app's --scale)
  --data-dir DIR    the data folder whose cloud rows are laid over the built-in tables
  --help            print this and exit
  --version         print the version and exit
)";

// For a command line that cannot be understood: exit code 2, with a pointer to the help.
int fail(const std::string& problem) {
    std::cerr << "corvane-lab: " << problem << " (usage: corvane-lab --help)\n";
    return 2;
}

// For a command line that is fine but names a file that cannot be used: exit code 1, which keeps
// it apart from the 2 of fail().
int refuse(const std::string& file, const std::string& problem) {
    std::cerr << "corvane-lab: " << file << ": " << problem << "\n";
    return 1;
}

struct Command {
    std::string verb, file;
    std::map<std::string, std::string> options; // "--shot" → OUT.png, ...
};

// The command, its file and options, with the options each command takes; none with why in
// `problem`.
std::optional<Command> parse(const std::vector<std::string>& args, std::string& problem) {
    // Serves twice: its keys are the known commands, and each set holds the options that command
    // accepts. A new command needs an entry here and a branch in main().
    static const std::map<std::string, std::set<std::string>> kOptions{
        {"check", {"--data-dir"}},
        {"show", {"--data-dir"}},
        {"render", {"--shot", "--scale"}}};
    Command command;
    std::vector<std::string> words;
    for (size_t i = 0; i < args.size(); ++i) {
        // Options and words may come in any order, so "check FILE --data-dir DIR" and "--data-dir
        // DIR check FILE" parse alike. A word with a single dash counts as a plain word.
        if (!args[i].starts_with("--")) {
            words.push_back(args[i]);
            continue;
        }
        // A missing value and a repeated option are both refused here, with the same message.
        if (i + 1 >= args.size() || command.options.contains(args[i])) {
            problem = "the option " + args[i] + " needs one value";
            return std::nullopt;
        }
        // The next argument is the value whatever it looks like, and the extra step of i keeps it
        // from being read again as a word or an option.
        command.options[args[i]] = args[i + 1];
        ++i;
    }
    // Comes before the option check below, because kOptions.at() would throw for a command that is
    // not in the table.
    if (words.size() != 2 || !kOptions.contains(words[0])) {
        problem = "a command and one lab file are needed";
        return std::nullopt;
    }
    command.verb = words[0];
    command.file = words[1];
    for (const auto& [name, value] : command.options)
        if (!kOptions.at(command.verb).contains(name)) {
            problem = "unknown option " + name + " for " + command.verb;
            return std::nullopt;
        }
    // render() fetches --shot with at(), which relies on this check.
    if (command.verb == "render" && !command.options.contains("--shot")) {
        problem = "render needs --shot OUT.png";
        return std::nullopt;
    }
    return command;
}

// The tables, with the cloud rows of a data folder laid over them when one is given.
class Tables {
  public:
    // Without --data-dir the tables are built from the domain alone. With it the store has to be
    // opened first, since the cDb constructor takes it by reference.
    explicit Tables(const std::map<std::string, std::string>& options) {
        const auto folder = options.find("--data-dir");
        if (folder == options.end()) {
            db = std::make_unique<cDb>(domain);
            return;
        }
        store = std::make_unique<SqliteStore>(SqliteStore::fileIn(folder->second));
        db = std::make_unique<cDb>(domain, *store);
    }

    // The order of these members matters: they are destroyed in reverse, so db goes before the
    // store and the domain it was built on.
    cDomain domain;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<cDb> db;
};

// The exit code follows the passed-over records alone: with two of them the last line is "2 passed
// over" and the code 1, with none it is "ok" and 0.
int check(const LabReading& reading) {
    for (const std::string& line : reading.checkLines()) std::cout << line << "\n";
    const size_t passedOver = reading.passedOver().size();
    std::cout << (passedOver ? std::to_string(passedOver) + " passed over" : "ok") << "\n";
    return passedOver ? 1 : 0;
}

int render(const Command& command) {
    std::string problem;
    // The text read is dropped; this only settles that the file can be read, so a bad file is
    // reported by name before the app is looked for.
    if (!LabFile::read(command.file, problem)) return refuse(command.file, problem);
    const auto app = AppRender::besideThisProgram(problem);
    if (!app) {
        std::cerr << "corvane-lab: " << problem << "\n";
        return 1;
    }
    const auto scale = command.options.find("--scale");
    if (app->render(command.file, command.options.at("--shot"),
                    scale == command.options.end() ? "" : scale->second, problem))
        return 0;
    std::cerr << "corvane-lab: cannot render " << command.file << ": " << problem << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help and version count only as the sole argument; beside others they go to parse() and are
    // treated as options there.
    if (args == std::vector<std::string>{"--help"}) {
        std::cout << kUsage;
        return 0;
    }
    if (args == std::vector<std::string>{"--version"}) {
        std::cout << "corvane-lab " << corvane::kVersion << "\n";
        return 0;
    }
    std::string problem;
    const auto command = parse(args, problem);
    if (!command) return fail(problem);
    // Leaves before the tables are built, because the app does its own reading of the file.
    if (command->verb == "render") return render(*command);
    const Tables tables(command->options);
    const auto reading = LabReading::of(command->file, *tables.db, problem);
    if (!reading) return refuse(command->file, problem);
    if (command->verb == "check") return check(*reading);
    // The replace handler swaps invalid UTF-8 from the lab file for the replacement character,
    // where the default handler would throw.
    std::cout << reading->bench().dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
              << "\n";
    return 0;
}
