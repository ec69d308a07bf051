#pragma once

#include "platform/process/ChildProcess.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A PostgreSQL server of the test program's own: initdb and pg_ctl of the Debian packages in
// a temporary folder, on a free port of 127.0.0.1, run as the unprivileged user "nobody" when
// the tests run as root. Stopped and removed when the program ends.
class PostgresServer {
  public:
    // The running server, started on first use; null when it cannot start, with the reason
    // in `whyNot`.
    static PostgresServer* shared(std::string& whyNot);

    // The address of a new empty database on the server.
    std::string newDatabase();

    ~PostgresServer();

  private:
    PostgresServer() = default;
    // Runs one of the server's programs as the server's user, its output into PROGRAM.log in
    // the folder; how it ended.
    ChildExit run(const std::string& program, const std::vector<std::string>& arguments) const;
    // Why a run of the program failed, with what it said; empty when it did not.
    std::string failure(const std::string& program, const ChildExit& exit) const;
    std::string start();

    std::filesystem::path bin_;    // of the PostgreSQL binaries
    std::filesystem::path folder_; // data, socket and log
    int port_ = 0;
    bool asNobody_ = false;
    bool running_ = false;
    int databases_ = 0;
};
