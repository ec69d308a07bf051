#pragma once

#include "server/WebService.h"

#include <QHostAddress>
#include <QTcpServer>
#include <chrono>
#include <iosfwd>

class QTcpSocket;

// Serves the service's routes over HTTP/1.1 on a TCP socket: one request a connection,
// answered and closed. Every request leaves one line on the log: method, path without the
// query, status and milliseconds.
class WebListener {
  public:
    // A client that has not sent its whole request by then is answered 408.
    static constexpr std::chrono::seconds kRequestTimeout{30};

    WebListener(const WebService& service, std::ostream& log);

    // Starts listening; false (with the reason in error()) when the address cannot be used.
    // Port 0 takes a free port: port() tells which.
    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return server_.serverPort(); }
    QString error() const { return server_.errorString(); }

  private:
    void accept();
    void serve(QTcpSocket* socket);

    const WebService& service_;
    std::ostream& log_;
    QTcpServer server_;
};
