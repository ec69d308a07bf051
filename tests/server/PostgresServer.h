#pragma once

#include <filesystem>
#include <memory>
#include <string>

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
    // Runs a command of the server's binaries as the server's user; whether it succeeded.
    bool run(const std::string& command) const;
    std::string start();

    std::filesystem::path bin_;    // of the PostgreSQL binaries
    std::filesystem::path folder_; // data, socket and log
    int port_ = 0;
    bool asNobody_ = false;
    bool running_ = false;
    int databases_ = 0;
};
