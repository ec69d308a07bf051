#pragma once

#include "server/LabStore.h"
#include "server/WebRequest.h"
#include "server/WebResponse.h"

#include <functional>
#include <string>
#include <vector>

// A route's work: the answer to a request, with the service's store at hand.
using RouteHandler = std::function<WebResponse(const WebRequest&, LabStore&)>;

// The service's routes: each request goes to the handler of its path. Routes take GET (and
// HEAD, answered like GET without the body); an unknown path is 404, and a store failure a
// 503 that names no detail to the client.
class WebService {
  public:
    explicit WebService(LabStore& store);

    // A handler for exactly this path.
    void route(std::string path, RouteHandler handler);
    // A handler for every path that begins with the prefix (such as "/viewer/"); exact
    // routes go first, then the longest prefix.
    void routeUnder(std::string prefix, RouteHandler handler);

    WebResponse handle(const WebRequest& request) const;

  private:
    struct Route {
        std::string path;
        bool prefix = false;
        RouteHandler handler;
    };
    const Route* find(const std::string& path) const;

    LabStore& store_;
    std::vector<Route> routes_;
};
