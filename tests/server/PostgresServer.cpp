/*
 * Runs a private PostgreSQL server for the tests, with its data, socket and logs in a temporary
 * folder. The first call to shared() finds the binaries, creates the data with initdb and starts
 * the server; later calls return the same server or the same reason for having none. Tests then
 * take a database each from newDatabase(), so they do not see one another's rows. The destructor
 * stops the server and removes the folder.
 */
#include "tests/server/PostgresServer.h"

#include "tests/fixtures/FileText.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* kUser = "corvane";
// How long one of the server's programs may take.
constexpr std::chrono::minutes kProgramLimit{2};

std::filesystem::path findBinaries() {
    const std::filesystem::path root = "/usr/lib/postgresql";
    std::error_code error;
    // With the error code, a missing root gives an empty loop and so an empty path instead of an
    // exception. If several versions are installed, the first one listed is taken.
    for (const auto& version : std::filesystem::directory_iterator(root, error))
        if (std::filesystem::exists(version.path() / "bin" / "pg_ctl"))
            return version.path() / "bin";
    return {};
}

// A port that was free a moment ago.
int freePort() {
    // Binding to port 0 makes the system pick a port, and getsockname tells which; 0 is returned
    // if either fails.
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const bool found = bind(sock, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                       getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    close(sock);
    return found ? ntohs(address.sin_port) : 0;
}

} // namespace

PostgresServer* PostgresServer::shared(std::string& whyNot) {
    static std::unique_ptr<PostgresServer> server;
    static std::string failure;
    // A kept failure stops further attempts, so a machine without PostgreSQL pays for one try and
    // not one per test.
    if (!server && failure.empty()) {
        server.reset(new PostgresServer());
        failure = server->start();
        if (!failure.empty()) server.reset();
    }
    whyNot = failure;
    return server.get();
}

std::string PostgresServer::start() {
    bin_ = findBinaries();
    if (bin_.empty())
        return "the PostgreSQL server binaries are missing (apt-get install postgresql)";
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-pg-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own buffer.
    if (!mkdtemp(pattern.data())) return "cannot make a temporary folder";
    folder_ = pattern;
    // PostgreSQL refuses to run as root, so its programs then run as nobody, who must own the
    // folder to write in it.
    asNobody_ = geteuid() == 0;
    if (asNobody_) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
            return "cannot hand the temporary folder to the user nobody";
    }
    port_ = freePort();
    const std::string data = (folder_ / "data").string();
    std::string initFailure =
        failure("initdb", run("initdb", {"-D", data, "-A", "trust", "-U", kUser, "-E", "UTF8",
                                         "--locale=C", "--no-sync"}));
    if (!initFailure.empty()) return initFailure;
    // The socket goes into the private folder instead of the system's. Without fsync the server is
    // faster, and its data need not survive a crash.
    const std::string serverOptions = "-p " + std::to_string(port_) + " -k " + folder_.string() +
                                      " -c listen_addresses=127.0.0.1 -c fsync=off";
    // With -w, pg_ctl returns only once the server is ready or has failed, so running_ can be
    // taken from its exit.
    std::string startFailure =
        failure("pg_ctl", run("pg_ctl", {"-D", data, "-w", "-l", (folder_ / "server.log").string(),
                                         "-o", serverOptions, "start"}));
    running_ = startFailure.empty();
    return startFailure;
}

ChildExit PostgresServer::run(const std::string& program,
                              const std::vector<std::string>& arguments) const {
    std::vector<std::string> line;
    if (asNobody_) line = {"/sbin/runuser", "-u", "nobody", "--"};
    line.push_back((bin_ / program).string());
    line.insert(line.end(), arguments.begin(), arguments.end());
    // The log is named after the program because failure() looks it up by that name.
    return runChild(line, {}, folder_ / (program + ".log"), kProgramLimit);
}

std::string PostgresServer::failure(const std::string& program, const ChildExit& exit) const {
    if (exit.code == 0) return {};
    // The folder goes with the server that failed to start: what the program said is told here.
    const std::string said = fileText(folder_ / (program + ".log")).substr(0, 1000);
    if (exit.timedOut)
        return program + " took longer than " + std::to_string(kProgramLimit.count()) +
               " minutes and was stopped; it said:\n" + said;
    return program + " failed; it said:\n" + said;
}

PostgresServer::~PostgresServer() {
    if (running_)
        run("pg_ctl", {"-D", (folder_ / "data").string(), "-m", "immediate", "-w", "stop"});
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string PostgresServer::newDatabase() {
    const std::string base =
        "postgresql://" + std::string(kUser) + "@127.0.0.1:" + std::to_string(port_) + "/";
    const std::string name = "lab" + std::to_string(++databases_);
    // A database is created from a connection to another one, here postgres, which initdb makes. A
    // failed connection shows as a failed command.
    PGconn* admin = PQconnectdb((base + "postgres").c_str());
    PGresult* result = PQexec(admin, ("CREATE DATABASE " + name).c_str());
    const bool made = PQresultStatus(result) == PGRES_COMMAND_OK;
    // The status is read before the result is freed, and both are released before the throw, so a
    // failure leaks nothing.
    PQclear(result);
    PQfinish(admin);
    if (!made) throw std::runtime_error("cannot make the database " + name);
    return base + name;
}
