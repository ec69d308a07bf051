#pragma once

#include "server/WebRequest.h"

#include <cstddef>
#include <string>
#include <string_view>

// Reads one HTTP/1.1 request from the bytes of a connection as they arrive, strictly: a
// request line of method, origin-form target and version, header lines ending in CRLF, a
// Host header for HTTP/1.1 and no body. Anything else fails with the status to answer.
class RequestReader {
  public:
    // A shared lab travels in the query, percent-encoded: up to three bytes a byte of its
    // 256 KiB, and room for the other keys.
    static constexpr size_t kMaxRequestLine = 3 * 256 * 1024 + 4096; // bytes
    static constexpr size_t kMaxHeaderBytes = 16 * 1024;             // after the request line
    static constexpr size_t kMaxHeaders = 100;

    enum class State { reading, done, failed };

    // Takes the next bytes; once done or failed, further bytes are ignored.
    State feed(std::string_view bytes);

    State state() const { return state_; }
    const WebRequest& request() const { return request_; }
    int failureStatus() const { return failureStatus_; } // when failed
    const std::string& failureReason() const { return failureReason_; }

  private:
    // Handles the complete lines in the buffer.
    void readLines();
    void readRequestLine(std::string_view line);
    void readHeaderLine(std::string_view line);
    void finishHead();
    void fail(int status, std::string reason);

    State state_ = State::reading;
    WebRequest request_;
    std::string buffer_;
    size_t scanned_ = 0;     // bytes of the buffer known to hold no line end
    size_t headerBytes_ = 0; // of the header lines so far
    size_t headerCount_ = 0;
    bool haveRequestLine_ = false;
    bool http10_ = false;
    int failureStatus_ = 0;
    std::string failureReason_;
};

// Percent-decoding of a query part ("+" is a space); none when an escape is malformed.
std::optional<std::string> decodeQueryPart(std::string_view text);
