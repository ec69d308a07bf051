/*
 * Picks one route for a request's path and runs its handler with the shared store, turning
 * refusals and store failures into plain-text responses.
 */
#include "server/WebService.h"

#include <iostream>

WebService::WebService(LabStore& store) : store_(store) {}

void WebService::route(std::string path, RouteHandler handler) {
    routes_.push_back({std::move(path), false, std::move(handler)});
}

void WebService::routeUnder(std::string prefix, RouteHandler handler) {
    routes_.push_back({std::move(prefix), true, std::move(handler)});
}

// The pointer is into the route list, so it holds only until another route is added.
const WebService::Route* WebService::find(const std::string& path) const {
    const Route* best = nullptr;
    for (const Route& r : routes_) {
        if (!r.prefix && r.path == path) return &r;
        // With prefixes /a/ and /a/b/, the path /a/b/c goes to the second; of two equal prefixes
        // the one added first stays.
        if (r.prefix && path.starts_with(r.path) && (!best || r.path.size() > best->path.size()))
            best = &r;
    }
    return best;
}

WebResponse WebService::handle(const WebRequest& request) const {
    const Route* route = find(request.path);
    if (!route) return WebResponse::text(404, "not found\n");
    // The path is looked up first, so a POST to an unknown path is 404, not 405.
    if (request.method != "GET" && request.method != "HEAD") {
        auto refusal = WebResponse::text(405, "only GET is served\n");
        refusal.headers.emplace_back("Allow", "GET, HEAD");
        return refusal;
    }
    try {
        return route->handler(request, store_);
    } catch (const LabStoreError& error) {
        std::cerr << "corvane-cloud: storage failed: " << error.what() << "\n";
        return WebResponse::text(503, "storage unavailable, try again later\n");
    }
}
