#pragma once

#include "platform/http/HttpClient.h"

#include <memory>
#include <string>
#include <vector>

// A client that never sends a request, for code handed its answers some other way.
struct NoHttp : HttpClient {
    std::unique_ptr<HttpRequest> get(const std::string&, const std::vector<QueryItem>&,
                                     HttpDone) override {
        return nullptr;
    }
    std::unique_ptr<HttpRequest> put(const std::string&, const std::string&,
                                     const BasicCredentials&, HttpDone) override {
        return nullptr;
    }
};
