// The strict HTTP/1.1 request reader: what it takes, what it refuses and with which status.
#include "server/RequestReader.h"

#include <gtest/gtest.h>

namespace {

using State = RequestReader::State;

// Feeds the bytes in a single call and hands back the reader, which keeps the state, the failure
// status and the request for the checks that follow; the state that feed returns is not needed
// here.
RequestReader readAll(const std::string& bytes) {
    RequestReader reader;
    reader.feed(bytes);
    return reader;
}

TEST(RequestReaderTest, RefusesWhatIsNotAPlainRequest) {
    struct Case {
        const char* what;
        std::string bytes;
        int status;
    };
    // Most rows spoil one thing in an otherwise plain request, so the status points at that one
    // rule. The two long rows stop before the head ends: the request line is refused with 414
    // although no Host follows, and the header with 431 although its line end never came, so the
    // limits must hold without waiting for the end of the head.
    const Case cases[] = {
        {"no version", "GET /\r\nHost: a\r\n\r\n", 400},
        {"absolute target", "GET http://a/ HTTP/1.1\r\nHost: a\r\n\r\n", 400},
        {"space in target", "GET /a b HTTP/1.1\r\nHost: a\r\n\r\n", 400},
        {"HTTP/2", "GET / HTTP/2.0\r\nHost: a\r\n\r\n", 505},
        {"no Host", "GET / HTTP/1.1\r\n\r\n", 400},
        {"two Host", "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400},
        {"folded header", "GET / HTTP/1.1\r\nHost: a\r\n x\r\n\r\n", 400},
        {"header without colon", "GET / HTTP/1.1\r\nHost a\r\n\r\n", 400},
        {"a body", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\n\r\nhello", 413},
        {"chunked", "GET / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
        {"bad escape", "GET /?a=%G1 HTTP/1.1\r\nHost: a\r\n\r\n", 400},
        {"cut escape", "GET /?a=%4 HTTP/1.1\r\nHost: a\r\n\r\n", 400},
        {"long request line",
         "GET /?a=" + std::string(RequestReader::kMaxRequestLine, 'x') + " HTTP/1.1\r\n", 414},
        {"long header", "GET / HTTP/1.1\r\nX: " + std::string(RequestReader::kMaxHeaderBytes, 'x'),
         431},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reader = readAll(c.bytes);
        EXPECT_EQ(reader.state(), State::failed);
        EXPECT_EQ(reader.failureStatus(), c.status);
    }
}

TEST(RequestReaderTest, ReadsTheQueryDecodedAndInOrder) {
    // The value "a%24b%2B+c" tells the two plus signs apart: %24 gives "$", %2B gives a real "+",
    // and the bare "+" gives a space, so "a$b+ c" comes out. The empty piece between the two "&"
    // leaves no entry, and "x" without "=" gets an empty value.
    const auto reader =
        readAll("GET /CloudLab/LabSend.aspx?act=csend&content=a%24b%2B+c&&x HTTP/1.1\r\n"
                "host: example\r\nX-Thing:  v  \r\n\r\n");
    ASSERT_EQ(reader.state(), State::done);
    const auto& request = reader.request();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/CloudLab/LabSend.aspx");
    using Query = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(request.query, (Query{{"act", "csend"}, {"content", "a$b+ c"}, {"x", ""}}));
    // Header names are looked up in small letters, whatever the request wrote, and the spaces
    // around a value are gone.
    EXPECT_EQ(request.headers.at("host"), "example");
    EXPECT_EQ(request.headers.at("x-thing"), "v");
}

TEST(RequestReaderTest, TakesALongQueryInSmallPiecesUntilTheHeadEnds) {
    // A lab of 256 KiB with every byte escaped is the longest line the service must take.
    std::string value;
    for (size_t i = 0; i < size_t{256} * 1024; ++i) value += "%24";
    const std::string bytes = "GET /s?content=" + value + " HTTP/1.1\r\nHost: a\r\n\r\n";
    RequestReader reader;
    for (size_t at = 0; at < bytes.size(); at += 1000) {
        // The state is checked before each piece. The 786469 bytes make 787 pieces, the last of
        // 469 bytes, and the blank line that ends the head lies wholly in that last one.
        EXPECT_EQ(reader.state(), State::reading);
        reader.feed(std::string_view(bytes).substr(at, 1000));
    }
    ASSERT_EQ(reader.state(), State::done);
    EXPECT_EQ(reader.request().queryValue("content"), std::string(size_t{256} * 1024, '$'));
}

TEST(RequestReaderTest, ALineEndSplitAcrossPiecesIsFound) {
    RequestReader reader;
    // The cuts fall between CR and LF, first in the request line's end and then in the blank line,
    // so the reader has to remember a CR from one call to the next.
    EXPECT_EQ(reader.feed("GET / HTTP/1.0\r"), State::reading);
    EXPECT_EQ(reader.feed("\n\r"), State::reading);
    EXPECT_EQ(reader.feed("\n"), State::done); // HTTP/1.0 needs no Host
}

} // namespace
