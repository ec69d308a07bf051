#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What came of a request.
struct HttpResponse {
    bool ok = false;   // a 2xx answer arrived in full
    int status = 0;    // the HTTP status; 0 when no answer arrived
    std::string body;  // the answer as UTF-8 text
    std::string error; // why ok is false
};

struct QueryItem {
    std::string name;
    std::string value;
};

// User name and password for basic authentication.
struct BasicCredentials {
    std::string user;
    std::string password;
};

using HttpDone = std::function<void(const HttpResponse&)>;

// A request in flight. Dropping it cancels the request: its completion is never called.
class HttpRequest {
  public:
    virtual ~HttpRequest() = default;
};

// Plain web requests. Completion is called once, later, on the thread that runs the
// program's events, for success and failure alike.
class HttpClient {
  public:
    virtual ~HttpClient() = default;

    // GET of url with the query items appended, each value percent-encoded.
    [[nodiscard]] virtual std::unique_ptr<HttpRequest>
    get(const std::string& url, const std::vector<QueryItem>& query, HttpDone done) = 0;

    // PUT of body to url with basic authentication.
    [[nodiscard]] virtual std::unique_ptr<HttpRequest> put(const std::string& url,
                                                           const std::string& body,
                                                           const BasicCredentials& credentials,
                                                           HttpDone done) = 0;
};
