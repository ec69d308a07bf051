#pragma once

#include "platform/http/HttpClient.h"

#include <QtGlobal>
#include <chrono>
#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;
class QByteArray;

// The HTTP client over Qt Network. Make it on the thread that runs the program's events:
// completions arrive there. TLS peers are verified; a request that has not finished within
// the time-out is cancelled and reported as an error, and so is any status outside 2xx.
// Credentials are sent only over https, or over plain http to this machine. A GET follows
// redirects only to the same scheme, host and port, and no error text shows the user name or
// password of an address.
class QtHttpClient : public HttpClient {
  public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};
    static constexpr qint64 kDefaultMaxAnswer = 16 * 1024 * 1024; // bytes

    // An answer longer than maxAnswer bytes is cut off and reported as an error.
    explicit QtHttpClient(std::chrono::milliseconds timeout = kDefaultTimeout,
                          qint64 maxAnswer = kDefaultMaxAnswer);
    ~QtHttpClient() override;
    QtHttpClient(const QtHttpClient&) = delete;
    QtHttpClient& operator=(const QtHttpClient&) = delete;

    std::unique_ptr<HttpRequest> get(const std::string& url, const std::vector<QueryItem>& query,
                                     HttpDone done) override;
    std::unique_ptr<HttpRequest> put(const std::string& url, const std::string& body,
                                     const BasicCredentials& credentials, HttpDone done) override;

  private:
    std::unique_ptr<HttpRequest> send(const QNetworkRequest& request, const char* verb,
                                      const QByteArray& body, HttpDone done);
    std::unique_ptr<HttpRequest> refuse(const std::string& error, HttpDone done);

    std::unique_ptr<QNetworkAccessManager> manager_;
    std::chrono::milliseconds timeout_;
    qint64 maxAnswer_;
};
