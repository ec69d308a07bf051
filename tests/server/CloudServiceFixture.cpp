/*
 * Builds the service under test from the store upwards and gives tests two ways to reach it.
 * Server and client share the test's thread, so whatever waits for an answer has to keep the event
 * loop turning; a plain blocking wait would stop the very service it waits for.
 */
#include "tests/server/CloudServiceFixture.h"

#include "server/CloudLabRoutes.h"
#include "server/LabStoreOpen.h"
#include "tests/fixtures/TestHttpServer.h"
#include "tests/server/PostgresServer.h"

void CloudServiceFixture::startOn(Backend backend) {
    std::optional<std::string> database;
    if (backend == Backend::postgres) {
        std::string whyNot;
        PostgresServer* server = PostgresServer::shared(whyNot);
        // The skip returns from this function only, before a store or service exists.
        if (!server) GTEST_SKIP() << "no PostgreSQL server for the test: " << whyNot;
        database = server->newDatabase();
    }
    store = openLabStore(folder.path().string(), database);
    service = std::make_unique<WebService>(*store);
    addCloudLabRoutes(*service);
    listener = std::make_unique<WebListener>(*service, log);
    ASSERT_TRUE(listener->listen(QHostAddress::LocalHost, 0));
    base = "http://127.0.0.1:" + std::to_string(listener->port());
}

HttpResponse CloudServiceFixture::get(const std::string& path,
                                      const std::vector<QueryItem>& query) {
    std::optional<HttpResponse> response;
    const auto request = http.get(base + path, query, [&](const HttpResponse& r) { response = r; });
    EXPECT_TRUE(runEventsUntil([&] { return response.has_value(); }));
    // Without an answer the failure is already recorded, and the caller gets an empty response
    // instead of reading an unset optional.
    return response.value_or(HttpResponse{});
}

ProgramRun CloudServiceFixture::runServed(const std::vector<std::string>& arguments,
                                          const std::vector<std::string>& environment) {
    // Handing runEventsUntil over as the way to wait lets the service answer the child program
    // while it runs.
    ProgramRun run = runProgram(
        arguments,
        {.environment = environment, .limit = std::chrono::seconds(60), .waiting = runEventsUntil});
    EXPECT_EQ(run.code, 0) << run.err;
    return run;
}
