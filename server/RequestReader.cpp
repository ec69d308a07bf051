/*
 * Turns the bytes of a connection, in whatever pieces they come, into one WebRequest or a failure
 * status. feed() appends to a buffer and readLines() cuts it at each CRLF: the first line is
 * parsed as the request line, later ones as headers, and an empty one ends the head. finishHead()
 * and fail() leave the reading state, which stops the loop and makes later feeds do nothing. Size
 * limits apply to unfinished lines as well, so a line that never ends is refused too.
 */
#include "server/RequestReader.h"

#include <algorithm>
#include <cctype>

namespace {

// The cast matters: isalnum is undefined for a negative char, which a byte above 127 is where char
// is signed.
bool isTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Visible ASCII only: no spaces, controls or bytes above 127 in a target.
bool isVisible(std::string_view text) {
    // Works for signed and unsigned char alike: byte 0x80 is -128 or 128, and both fall outside
    // the range.
    return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// A tab is let through, and so are bytes above 127.
bool hasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // For " a b " first is 1 and the last kept position is 3, so the length is 3 and the result "a
    // b".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string lowered(std::string_view text) {
    // Header names are case-insensitive in HTTP; lowering them lets the lookups for "host" and the
    // others match any spelling.
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> decodeQueryPart(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] != '%') {
            out += text[i];
        } else {
            // Both digits must be there: "%4" has size 2, so 0 + 2 >= 2 refuses it. "%41" gives 4
            // * 16 + 1 = 65, the letter A.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return out;
}

RequestReader::State RequestReader::feed(std::string_view bytes) {
    if (state_ != State::reading) return state_;
    buffer_.append(bytes);
    readLines();
    return state_;
}

void RequestReader::readLines() {
    size_t start = 0;
    while (state_ == State::reading) {
        const size_t end = buffer_.find("\r\n", std::max(start, scanned_));
        if (end == std::string::npos) {
            // The last byte stays unscanned because it may be a CR whose LF comes with the next
            // feed. "GET / HTTP/1.1" and a CR are 15 bytes, so the next search starts at 14 and
            // finds the pair.
            scanned_ = buffer_.empty() ? 0 : buffer_.size() - 1;
            break;
        }
        // The view points into buffer_, which is why handled lines are erased only after the loop.
        // fail() clears the buffer, so a handler must return without touching the line again.
        const std::string_view line(buffer_.data() + start, end - start);
        // An empty line in first place also goes to readRequestLine(), which answers 400.
        if (!haveRequestLine_) readRequestLine(line);
        else if (line.empty())
            finishHead();
        else
            readHeaderLine(line);
        start = end + 2;
        scanned_ = start;
    }
    if (state_ != State::reading) return;
    buffer_.erase(0, start);
    // Moves the mark along with the erased bytes. When the last line ended the buffer, say at 16,
    // scanned_ is 15 and start 16; the min makes it 0 instead of wrapping around.
    scanned_ -= std::min(scanned_, start);
    // What is left is the start of a line that has not ended yet.
    if (!haveRequestLine_ && buffer_.size() > kMaxRequestLine) fail(414, "request line too long");
    else if (haveRequestLine_ && headerBytes_ + buffer_.size() > kMaxHeaderBytes)
        fail(431, "header lines too long");
}

void RequestReader::readRequestLine(std::string_view line) {
    // A whole line can arrive in one feed and never meet the check on unfinished lines, so the
    // limit is tested here too.
    if (line.size() > kMaxRequestLine) return fail(414, "request line too long");
    const auto firstSpace = line.find(' ');
    const auto lastSpace = line.rfind(' ');
    // Two different spaces are needed. Further spaces between them land in the target, where
    // isVisible() refuses them: "GET /a b HTTP/1.1" gives the target "/a b".
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace)
        return fail(400, "malformed request line");
    const auto method = line.substr(0, firstSpace);
    const auto target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const auto version = line.substr(lastSpace + 1);
    if (!isToken(method)) return fail(400, "malformed method");
    if (!version.starts_with("HTTP/")) return fail(400, "malformed version");
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return fail(505, "unsupported version");
    if (!target.starts_with('/') || !isVisible(target)) return fail(400, "malformed target");
    http10_ = version == "HTTP/1.0";
    request_.method = method;
    const auto mark = target.find('?');
    // Without a "?" mark is npos and the whole target is the path. The path is kept as sent, with
    // its escapes undecoded.
    request_.path = target.substr(0, mark);
    if (mark != std::string_view::npos && mark + 1 < target.size()) {
        std::string_view query = target.substr(mark + 1);
        while (!query.empty()) {
            const auto amp = query.find('&');
            const auto part = query.substr(0, amp);
            // Parts are split before decoding, so an escaped "&" or "=" stays data. "a=1&&b" gives
            // a with "1" and b with an empty value; the empty part is skipped.
            query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
            if (part.empty()) continue;
            const auto equals = part.find('=');
            auto name = decodeQueryPart(part.substr(0, equals));
            auto value = decodeQueryPart(
                equals == std::string_view::npos ? std::string_view() : part.substr(equals + 1));
            if (!name || !value) return fail(400, "malformed query");
            request_.query.emplace_back(std::move(*name), std::move(*value));
        }
    }
    haveRequestLine_ = true;
}

void RequestReader::readHeaderLine(std::string_view line) {
    // The 2 is the CRLF, which is no longer part of the line.
    headerBytes_ += line.size() + 2;
    if (headerBytes_ > kMaxHeaderBytes) return fail(431, "header lines too long");
    if (++headerCount_ > kMaxHeaders) return fail(431, "too many header lines");
    const auto colon = line.find(':');
    // The token rule also refuses a space before the colon and a folded line that begins with a
    // space.
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon)))
        return fail(400, "malformed header line");
    const auto value = trimmed(line.substr(colon + 1));
    if (hasControl(value)) return fail(400, "malformed header value");
    const std::string name = lowered(line.substr(0, colon));
    // Two values for either of these would leave the host or the body length ambiguous. For other
    // repeated headers the last value replaces the earlier one.
    if (request_.headers.contains(name) && (name == "host" || name == "content-length"))
        return fail(400, "repeated " + name + " header");
    request_.headers[name] = value;
}

void RequestReader::finishHead() {
    const auto& headers = request_.headers;
    if (!http10_ && !headers.contains("host")) return fail(400, "no Host header");
    if (headers.contains("transfer-encoding")) return fail(501, "request bodies are not taken");
    // Only the exact text "0" passes; even "00" is answered with 413.
    if (const auto length = headers.find("content-length"); length != headers.end())
        if (length->second != "0") return fail(413, "request bodies are not taken");
    state_ = State::done;
}

void RequestReader::fail(int status, std::string reason) {
    state_ = State::failed;
    failureStatus_ = status;
    failureReason_ = std::move(reason);
    buffer_.clear();
}
