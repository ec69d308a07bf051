#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// What a route answers: status, type and body, and any further headers.
struct WebResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // When set, the answer is what this makes, away from the thread that serves requests:
    // work that takes long, as drawing a picture does, and touches no store.
    std::function<WebResponse()> later;

    static WebResponse text(int status, std::string body) {
        return {status, "text/plain; charset=utf-8", std::move(body), {}, {}};
    }
};

// The reason phrase of a status code.
const char* statusText(int status);
