/*
 * Runs each connection through one event-driven exchange. Arriving bytes feed the connection's
 * reader until it is done or has failed; then the service's response, or an error text, goes
 * through one answer step that writes, closes and logs. Handlers run on the listener's own thread,
 * except for the work a response leaves for later, which a pool thread does before handing its
 * result back. One timer per socket limits first the wait for the request and then the wait for
 * the client to take the answer.
 */
#include "server/WebListener.h"

#include "server/RequestReader.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThreadPool>
#include <QTimer>
#include <memory>
#include <ostream>

namespace {

// One connection's request as it arrives, and since when.
struct Connection {
    RequestReader reader;
    QElapsedTimer clock;
    bool answered = false;
};

// For HEAD the body is left out, but Content-Length still gives the size it would have.
QByteArray responseBytes(const WebResponse& response, bool withBody) {
    std::string head =
        "HTTP/1.1 " + std::to_string(response.status) + " " + statusText(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    QByteArray bytes = QByteArray::fromStdString(head);
    if (withBody) bytes += QByteArray::fromStdString(response.body);
    return bytes;
}

} // namespace

WebListener::WebListener(const WebService& service, std::ostream& log)
    : service_(service), log_(log) {
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
}

bool WebListener::listen(const QHostAddress& address, quint16 port) {
    return server_.listen(address, port);
}

void WebListener::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
}

void WebListener::serve(QTcpSocket* socket) {
    // Shared by the callbacks below, so it lives as long as the last of them, including one held
    // by a running worker.
    auto connection = std::make_shared<Connection>();
    connection->clock.start();
    // As the socket's child, the timer is deleted with it.
    auto* timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    const auto answer = [this, socket, connection, timeout](const WebRequest& request,
                                                            const WebResponse& response) {
        connection->answered = true;
        timeout->start(kRequestTimeout); // now for the client to take the answer
        socket->write(responseBytes(response, request.method != "HEAD"));
        // Closes only after the bytes already written have gone out, so the answer is not cut off.
        socket->disconnectFromHost();
        log_ << (request.method.empty() ? "-" : request.method) << " "
             << (request.path.empty() ? "-" : request.path) << " " << response.status << " "
             << connection->clock.elapsed() << " ms" << std::endl;
    };
    QObject::connect(
        socket, &QTcpSocket::readyRead, socket, [socket, connection, answer, timeout, this] {
            if (connection->answered) return;
            const QByteArray bytes = socket->readAll();
            RequestReader& reader = connection->reader;
            switch (reader.feed(std::string_view(bytes.constData(), bytes.size()))) {
            case RequestReader::State::reading:
                return;
            case RequestReader::State::failed:
                return answer(reader.request(), WebResponse::text(reader.failureStatus(),
                                                                  reader.failureReason() + "\n"));
            case RequestReader::State::done: {
                WebResponse response = service_.handle(reader.request());
                if (!response.later) return answer(reader.request(), response);
                // Made on a worker thread while other requests are served; the work keeps its own
                // limit. A connection gone meanwhile takes no answer.
                timeout->stop();
                QThreadPool::globalInstance()->start(
                    [work = std::move(response.later), request = reader.request(), socket, answer] {
                        WebResponse made = work();
                        // A socket may be used only on its own thread, so the answer is queued to
                        // that thread instead of being written here.
                        QMetaObject::invokeMethod(
                            socket, [answer, request, made] { answer(request, made); },
                            Qt::QueuedConnection);
                    });
                return;
            }
            }
        });
    QObject::connect(timeout, &QTimer::timeout, socket, [socket, connection, answer] {
        // The client has its answer but has not taken it all in time, so the connection is dropped
        // at once.
        if (connection->answered) return socket->abort();
        answer(connection->reader.request(), WebResponse::text(408, "request timed out\n"));
    });
    timeout->start(kRequestTimeout);
    // Leaves the deletion to the event loop, as this signal can fire while a callback of the
    // socket still runs.
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}
