#pragma once

#include "platform/http/QtHttpClient.h"
#include "server/LabStore.h"
#include "server/WebListener.h"
#include "tests/fixtures/ProgramRun.h"
#include "tests/fixtures/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>

enum class Backend { sqlite, postgres };

inline void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::sqlite ? "SQLite" : "PostgreSQL");
}

// The cloud lab service with its routes, running in the test's event loop on a free port of
// 127.0.0.1 over a fresh store of either kind, and an HTTP client to ask it.
class CloudServiceFixture : public ::testing::Test {
  protected:
    // Starts the service; skips the test when its store cannot be had (no PostgreSQL).
    void startOn(Backend backend);

    HttpResponse get(const std::string& path, const std::vector<QueryItem>& query);

    // Runs a program to its end while the service keeps serving, `environment` changing ours
    // as ProgramSetup's does; what it did, its ending with code 0 expected.
    ProgramRun runServed(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {});

    TempFolder folder;
    std::unique_ptr<LabStore> store;
    std::unique_ptr<WebService> service;
    std::ostringstream log; // the service's request log
    std::unique_ptr<WebListener> listener;
    std::string base; // "http://127.0.0.1:PORT"
    QtHttpClient http{std::chrono::seconds(10)};
};
