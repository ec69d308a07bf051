// corvane-cloud: the cloud lab service, and publishing database updates to it.
#include "AppIdentity.h"
#include "server/CloudLabRoutes.h"
#include "server/LabStoreOpen.h"
#include "server/UpdatePublisher.h"
#include "server/WebListener.h"
#include "server/viewer/BenchPicture.h"
#include "server/viewer/ViewerRoutes.h"
#include "server/viewer/ViewerTables.h"

#include <QCoreApplication>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr const char* kUsage =
    R"(usage: corvane-cloud [--data-dir DIR | --database URL] [--listen HOST:PORT]
       corvane-cloud publish [--data-dir DIR | --database URL] FILE.json
       corvane-cloud --help | --version

Serves the cloud lab service: database updates under /CloudLab/DDbRequest.aspx, shared
labs under /CloudLab/LabSend.aspx, and their web viewer under /viewer?id=ID.

  publish FILE.json     check the update in the file against the built-in tables and every
                        earlier update and publish it under the next version; a failing
                        update is refused whole, each failing row named, exit status 1
  --data-dir DIR        keep labs and updates in an SQLite file in DIR (the default: .)
  --database URL        keep them in PostgreSQL instead (postgresql://...), shared by every
                        instance that names the same database
  --listen HOST:PORT    where to listen (the default: 127.0.0.1:8080; port 0 takes a free
                        one, told on stderr)
  --app PATH            the app that draws the viewer's pictures of benches (the default:
                        corvane beside corvane-cloud)
)";

constexpr const char* kDefaultListen = "127.0.0.1:8080";

// The command line split in two: words in the order given, and options keyed by their full name
// with the dashes.
struct Command {
    std::vector<std::string> words;
    std::map<std::string, std::string> options;
};

// None when the option was not given, which lets callers supply their own default.
std::optional<std::string> option(const Command& command, const std::string& name) {
    const auto it = command.options.find(name);
    return it == command.options.end() ? std::nullopt : std::optional(it->second);
}

// Returns 2, so a wrong command line can be told from work that failed, which exits with 1.
int usageError(const std::string& why) {
    std::cerr << "corvane-cloud: " << why << " (see corvane-cloud --help)\n";
    return 2;
}

// The words and options, or the error to stop with.
std::variant<Command, std::string> parse(const std::vector<std::string>& args) {
    // Each of these takes a value. The options --help and --version are not among them, as main
    // answers them before parsing and only when they stand alone, so publish --help is refused
    // here as an unknown option.
    static const std::set<std::string> known{"--data-dir", "--database", "--listen", "--app"};
    Command command;
    for (size_t i = 0; i < args.size(); ++i) {
        // Only a double dash marks an option: -x is kept as a word.
        if (!args[i].starts_with("--")) {
            command.words.push_back(args[i]);
            continue;
        }
        if (!known.contains(args[i])) return "unknown option " + args[i];
        if (i + 1 == args.size()) return args[i] + " needs a value";
        if (command.options.contains(args[i])) return args[i] + " given twice";
        // The next argument is taken as it stands, even when it begins with dashes: --data-dir
        // --listen makes --listen the directory.
        command.options[args[i]] = args[i + 1];
        // Steps over the value, which would otherwise be read as a word or an option.
        ++i;
    }
    return command;
}

// The host and port of HOST:PORT.
std::optional<std::pair<QHostAddress, quint16>> listenAddress(const std::string& text) {
    // Splits at the last colon, so an IPv6 address keeps its own: ::1:8080 gives ::1 and 8080.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    // Takes numeric addresses only and looks up no names, so localhost:8080 is refused.
    const QHostAddress host(QString::fromStdString(text.substr(0, colon)));
    bool ok = false;
    const uint port = QString::fromStdString(text.substr(colon + 1)).toUInt(&ok);
    // The upper bound keeps the cast below from wrapping: 65536 would turn into port 0.
    if (host.isNull() || !ok || port > 65535) return std::nullopt;
    return std::pair{host, static_cast<quint16>(port)};
}

// Where the viewer's service keeps what it serves besides the store.
struct ViewerPlaces {
    std::filesystem::path app;      // draws the benches' pictures
    std::filesystem::path pictures; // keeps them
};

// The listener keeps a reference to the service and the service one to the store, so the order of
// the locals matters: each is made after what it uses and destroyed before it. Returns 2 for a
// malformed address, 1 when listening fails, else the exit code of the event loop.
int serve(LabStore& store, const std::string& listen, const ViewerPlaces& viewer, int argc,
          char** argv) {
    const auto address = listenAddress(listen);
    if (!address)
        return usageError("--listen wants HOST:PORT, such as " + std::string(kDefaultListen));
    // Qt's sockets and timers need the application object for their events, so it comes before the
    // listener.
    QCoreApplication app(argc, argv);
    WebService service(store);
    addCloudLabRoutes(service);
    ViewerTables tables;
    BenchPicture pictures(viewer.app, viewer.pictures);
    addViewerRoutes(service, tables, pictures);
    WebListener listener(service, std::cerr);
    if (!listener.listen(address->first, address->second)) {
        std::cerr << "corvane-cloud: cannot listen on " << listen << ": "
                  << listener.error().toStdString() << "\n";
        return 1;
    }
    // The port is asked from the listener, since a request for port 0 ends up on another one.
    std::cerr << "corvane-cloud: listening on http://" << address->first.toString().toStdString()
              << ":" << listener.port() << std::endl;
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args == std::vector<std::string>{"--help"}) {
        std::cout << kUsage;
        return 0;
    }
    if (args == std::vector<std::string>{"--version"}) {
        std::cout << "corvane-cloud " << corvane::kVersion << "\n";
        return 0;
    }
    const auto parsed = parse(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) return usageError(*error);
    const auto& command = std::get<Command>(parsed);
    const bool publishing = !command.words.empty() && command.words[0] == "publish";
    if (publishing && command.words.size() != 2) return usageError("publish takes one FILE.json");
    if (!publishing && !command.words.empty())
        return usageError("unknown command " + command.words[0]);
    if (publishing && (command.options.contains("--listen") || command.options.contains("--app")))
        return usageError("publish takes no --listen or --app");
    const auto database = option(command, "--database");
    const auto dataDir = option(command, "--data-dir");
    if (database && dataDir) return usageError("give --data-dir or --database, not both");

    try {
        const auto store = openLabStore(dataDir.value_or("."), database);
        // A store failure while publishing is not handled by the publisher and reaches the catch
        // below; one thrown by a route's handler is answered by the service as a 503.
        if (publishing) return publishUpdateFile(*store, command.words[1], std::cout, std::cerr);
        // Pictures go under the data directory, or the current one, even when labs are kept in a
        // database. The default app is looked for beside this program's own executable, found
        // through Linux's /proc link.
        const ViewerPlaces viewer{
            option(command, "--app")
                .value_or(
                    (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "corvane")
                        .string()),
            std::filesystem::path(dataDir.value_or(".")) / "pictures"};
        return serve(*store, option(command, "--listen").value_or(kDefaultListen), viewer, argc,
                     argv);
    } catch (const LabStoreError& error) {
        std::cerr << "corvane-cloud: " << error.what() << "\n";
        return 1;
    }
}
