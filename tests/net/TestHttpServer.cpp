/*
 * Listens on a free loopback port and turns the bytes of each connection into a recorded request
 * and a canned reply. accept() gathers a socket's bytes until completeRequest() finds a whole
 * request, records it, takes the answer at the front of the list, and leaves respond() to send it
 * after the answer's delay. All this is driven by Qt signals and timers, so the events of the
 * thread must run, for instance through runEventsUntil(), before a request shows up or a reply
 * leaves.
 */
#include "tests/net/TestHttpServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// The request in the bytes read so far, once all of it (headers and body) has arrived.
std::optional<TestHttpServer::Request> completeRequest(const QByteArray& bytes) {
    const auto end = bytes.indexOf("\r\n\r\n");
    if (end < 0) return std::nullopt;
    TestHttpServer::Request request;
    // Keeps the CRLF of the last header line, so that header() finds the end of that value as
    // well.
    request.headers = bytes.left(end + 2).toStdString();
    const auto line = request.headers.substr(0, request.headers.find("\r\n"));
    const auto firstSpace = line.find(' ');
    request.method = line.substr(0, firstSpace);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, which leaves the 6 characters
    // "/a?b=1".
    request.target = line.substr(firstSpace + 1, line.rfind(' ') - firstSpace - 1);
    // Without a Content-Length the text is empty and atoi gives 0, so such a request is complete
    // at the blank line.
    const auto length = std::atoi(request.header("Content-Length").c_str());
    if (bytes.size() < end + 4 + length) return std::nullopt;
    request.body = bytes.mid(end + 4, length).toStdString();
    return request;
}

QByteArray reply(int status, const std::string& body, size_t announcedLength,
                 const std::string& location = {}) {
    const QByteArray redirect = location.empty()
                                    ? QByteArray()
                                    : "Location: " + QByteArray::fromStdString(location) + "\r\n";
    return "HTTP/1.1 " + QByteArray::number(status) + " Canned\r\n" + redirect +
           "Content-Type: text/plain; charset=utf-8\r\n" +
           "Content-Length: " + QByteArray::number(static_cast<qulonglong>(announcedLength)) +
           "\r\nConnection: close\r\n\r\n" + QByteArray::fromStdString(body);
}

} // namespace

std::string TestHttpServer::Request::header(const std::string& name) const {
    // The leading CRLF and the colon tie the match to a whole header name: "Length" does not match
    // inside "Content-Length". Lowering keeps the length, so the position found also holds in the
    // original text.
    const std::string wanted = "\r\n" + name + ":";
    auto lowered = [](std::string text) {
        for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const auto at = lowered(headers).find(lowered(wanted));
    if (at == std::string::npos) return {};
    const auto start = headers.find_first_not_of(' ', at + wanted.size());
    return headers.substr(start, headers.find("\r\n", start) - start);
}

TestHttpServer::TestHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
}

std::string TestHttpServer::base() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort());
}

std::string TestHttpServer::refusingBase() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const auto port = probe.serverPort();
    probe.close();
    return "http://127.0.0.1:" + std::to_string(port);
}

void TestHttpServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections_;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            *received += socket->readAll();
            const auto request = completeRequest(*received);
            if (!request) return;
            received->clear();
            requests_.push_back(*request);
            // A copy, because the list may change before the delayed reply is sent.
            const Answer answer = answers_.front();
            if (answers_.size() > 1) answers_.erase(answers_.begin());
            // With the socket as context, the reply is dropped if the socket is destroyed during
            // the delay.
            QTimer::singleShot(answer.delay, socket,
                               [this, socket, answer] { respond(*socket, answer); });
        });
    }
}

void TestHttpServer::respond(QTcpSocket& socket, const Answer& answer) {
    switch (answer.kind) {
    case Answer::Kind::silent:
        return;
    case Answer::Kind::whole:
        socket.write(reply(answer.status, answer.body, answer.body.size(), answer.location));
        socket.disconnectFromHost();
        return;
    case Answer::Kind::broken:
        socket.write(reply(answer.status, answer.body, answer.body.size() + 100));
        // abort() discards what is still buffered, so the partial reply is pushed out first.
        socket.flush();
        socket.abort();
        return;
    }
}

bool runEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limit.count()) {
        // Events run in turns of about 5 ms, with done() asked between them.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}
