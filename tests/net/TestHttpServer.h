#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for tests. It answers every request with the canned
// answer of the moment and keeps what it was asked.
class TestHttpServer {
  public:
    struct Answer {
        enum class Kind {
            whole,  // status line, headers and body, then the connection closes
            silent, // reads the request and never answers
            broken, // announces more body than it sends, then drops the connection
        };
        int status = 200;
        std::string body;
        Kind kind = Kind::whole;
        std::chrono::milliseconds delay{0}; // before answering
        std::string location;               // a Location header, for redirects

        static Answer whole(int status, std::string body = {},
                            std::chrono::milliseconds delay = {}) {
            return {status, std::move(body), Kind::whole, delay, {}};
        }
        static Answer silent() { return {0, {}, Kind::silent, {}, {}}; }
        static Answer broken(int status, std::string body) {
            return {status, std::move(body), Kind::broken, {}, {}};
        }
        static Answer redirect(std::string location) {
            return {302, {}, Kind::whole, {}, std::move(location)};
        }
    };

    struct Request {
        std::string method;
        std::string target; // path and query as sent
        std::string headers;
        std::string body;
        // The value of a header, empty when it was not sent.
        std::string header(const std::string& name) const;
    };

    TestHttpServer();
    // "http://127.0.0.1:PORT".
    std::string base() const;
    void answerWith(Answer answer) { answers_ = {std::move(answer)}; }
    // One answer a request in this order; the last one answers every request after it.
    void answerInTurn(std::vector<Answer> answers) { answers_ = std::move(answers); }
    const std::vector<Request>& requests() const { return requests_; }
    int connections() const { return connections_; }

    // An address on this machine where nothing listens.
    static std::string refusingBase();

  private:
    void accept();
    void respond(class QTcpSocket& socket, const Answer& answer);

    QTcpServer server_;
    std::vector<Answer> answers_{Answer{}};
    std::vector<Request> requests_;
    int connections_ = 0;
};

// Runs the program's events until done() holds or the limit passes; whether it held.
bool runEventsUntil(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(10));
