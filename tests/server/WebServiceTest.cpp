// The route table: which handler a path reaches, what other methods and unknown paths get,
// and how a store failure is answered.
#include "server/WebService.h"

#include <gtest/gtest.h>

namespace {

// A store whose every call fails, as a lost database does.
struct BrokenStore : LabStore {
    LabPut putLab(const std::string&, const std::string&) override { throw failure(); }
    std::optional<std::string> lab(const std::string&) override { throw failure(); }
    std::int64_t newestVersion() override { throw failure(); }
    std::vector<PublishedUpdate> updatesAfter(std::int64_t) override { throw failure(); }
    std::optional<std::int64_t> publishAfter(std::int64_t, const std::vector<std::string>&,
                                             const std::vector<std::string>&) override {
        throw failure();
    }
    // The message names an address inside the network on purpose of the check below: the body of
    // the 503 is compared whole, so none of this text may reach the client.
    static LabStoreError failure() { return LabStoreError("connection to 10.0.0.9 lost"); }
};

// The handler holds its own copy of the body, so it stays valid after the argument is gone. It
// ignores the request and the store, so the body alone tells which route was reached.
RouteHandler answering(const std::string& body) {
    return [body](const WebRequest&, LabStore&) { return WebResponse::text(200, body); };
}

TEST(WebServiceTest, EachPathReachesItsRoute) {
    BrokenStore store;
    WebService service(store);
    // The routes overlap: "/viewer/big/ABC.png" lies under both prefixes and must get the longer
    // one.
    service.route("/viewer", answering("page"));
    service.routeUnder("/viewer/", answering("picture"));
    service.routeUnder("/viewer/big/", answering("big picture"));
    // The store throws before the return, so "never" cannot be answered; the service has to turn
    // the LabStoreError into a 503.
    service.route("/broken", [](const WebRequest&, LabStore& s) {
        s.lab("x");
        return WebResponse::text(200, "never");
    });
    struct Case {
        const char* method;
        const char* path;
        int status;
        const char* body;
    };
    // "/viewerx" begins like a route but is neither the exact path "/viewer" nor under "/viewer/",
    // so it is a 404. A known path with a wrong method gets 405 instead, and HEAD is answered like
    // GET, with the body still in the response at this level.
    const Case cases[] = {
        {"GET", "/viewer", 200, "page"},
        {"HEAD", "/viewer", 200, "page"},
        {"GET", "/viewer/ABC.png", 200, "picture"},
        {"GET", "/viewer/big/ABC.png", 200, "big picture"},
        {"GET", "/viewerx", 404, "not found\n"},
        {"GET", "/", 404, "not found\n"},
        {"POST", "/viewer", 405, "only GET is served\n"},
        {"GET", "/broken", 503, "storage unavailable, try again later\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        WebRequest request;
        request.method = c.method;
        request.path = c.path;
        const auto response = service.handle(request);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
    }
}

} // namespace
