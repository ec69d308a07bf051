// Lab sharing: the ids, the share addresses and their escaping, and the upload against a
// local server.
#include "net/ShareLinks.h"
#include "net/UIDUtil.h"
#include "net/Uploader.h"
#include "platform/http/QtHttpClient.h"
#include "tests/fixtures/TestHttpServer.h"

#include <QUrlQuery>
#include <gtest/gtest.h>
#include <regex>

namespace {

using namespace std::chrono_literals;

TEST(UIDUtilTest, IdsHaveTheirFormAndCarryTheLastEightDigitsOfTheTime) {
    // A fixed seed makes the random part of the ids the same on every run.
    std::mt19937_64 random(7);
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    struct Case {
        std::uint64_t nowMs;
        const char* digits; // characters 25 to 32
    };
    // The first case loses its leading 18C; the last has exactly eight digits, so it is neither
    // cut nor padded.
    const Case cases[] = {
        {0x18C5A2B3C4DULL, "5A2B3C4D"}, // 11 hexadecimal digits: the last 8
        {0xABCULL, "00000ABC"},         // short: padded with zeros
        {0xFFFFFFFFULL, "FFFFFFFF"},
    };
    for (const auto& c : cases) {
        const auto id = UIDUtil::createUID(c.nowMs, random);
        SCOPED_TRACE(id);
        EXPECT_TRUE(std::regex_match(id, form));
        // The first four groups and their hyphens take 8+1+4+1+4+1+4+1 = 24 characters, so index
        // 24 is the start of the last group. Its final four characters are checked only by the
        // pattern.
        EXPECT_EQ(id.substr(24, 8), c.digits);
    }
    // Without arguments, two ids made right after each other must differ even when they fall in
    // the same millisecond.
    EXPECT_NE(UIDUtil::createUID(), UIDUtil::createUID());
}

TEST(ShareLinksTest, EscapingKeepsTheSafeCharactersOnly) {
    EXPECT_EQ(escapeForLink("Az09@*_+-./"), "Az09@*_+-./");
    EXPECT_EQ(escapeForLink("a b:?=&%~"), "a%20b%3A%3F%3D%26%25%7E");
    // Covers three ranges: below 256 gives %XX, above that %uXXXX, and a character beyond U+FFFF
    // becomes a surrogate pair. For U+1F600 the offset F600 splits into 3D and 200, giving D83D
    // and DE00.
    EXPECT_EQ(escapeForLink("\u00e9\u2082\U0001F600"), "%E9%u2082%uD83D%uDE00");
}

TEST(ShareLinksTest, EachTargetCarriesTheViewerLink) {
    const ShareAddresses addresses{"https://labs.example/viewer", "https://www.facebook.example",
                                   "twitter.example"};
    const auto link = viewerLink(addresses.viewer, "ID-1");
    EXPECT_EQ(link, "https://labs.example/viewer?id=ID-1");
    const std::string escaped = "https%3A//labs.example/viewer%3Fid%3DID-1";
    EXPECT_EQ(shareTarget("fb", addresses, link),
              "https://www.facebook.example/sharer/sharer.php?t=My Experiment&u=" + escaped);
    EXPECT_EQ(shareTarget("tt", addresses, link),
              "https://twitter.example/intent/tweet?source=webclient&text=My+Experiment+by+ZARN+"
              "Corvane+" +
                  escaped);
    // The mail body takes the link unescaped and holds raw spaces and line breaks;
    // addressForOpening deals with those in the next test.
    EXPECT_EQ(shareTarget("em", addresses, link),
              "mailto:?subject=My Experiment&body=\nMy Experiment by Corvane\nLink: " + link);
    EXPECT_FALSE(shareTarget("xx", addresses, link));
}

TEST(ShareLinksTest, AddressesOpenAsStrictWebAddresses) {
    const auto mail = addressForOpening(
        *shareTarget("em", {"https://v.example/viewer", "", ""}, "https://v.example/viewer?id=X"));
    EXPECT_EQ(mail, "mailto:?subject=My%20Experiment&body=%0AMy%20Experiment%20by%20Corvane%0A"
                    "Link:%20https://v.example/viewer?id=X");
    EXPECT_TRUE(QUrl(QString::fromStdString(mail), QUrl::StrictMode).isValid());
    // Non-ASCII text becomes UTF-8 bytes here, C3 A9 rather than the E9 of escapeForLink. An
    // existing %41 passes through and does not turn into %2541.
    EXPECT_EQ(addressForOpening("a\"<>\\^`{|}\u00e9%41"), "a%22%3C%3E%5C%5E%60%7B%7C%7D%C3%A9%41");
}

struct UploaderTest : ::testing::Test {
    TestHttpServer server;
    QtHttpClient http{500ms};
    int completed = 0;
    // The callback captures the fixture, so it must not be called after the test has ended.
    std::function<void()> count() {
        return [this] { ++completed; };
    }
    // Runs events a while so that a completion that should not come has had its chance.
    void settle() {
        // The condition never holds, so the time limit ends the wait; it is longer than the 500 ms
        // given to the client.
        runEventsUntil([] { return false; }, 700ms);
    }
};

TEST_F(UploaderTest, TwoSharesSendTwoLabsUnderTwoIds) {
    Uploader uploader(http, server.base());
    // The text holds characters that mean something in a query, so an unescaped & or = would show
    // up below as extra keys or a cut value.
    const std::string lab = "lab text & more = 100%\n\u00e9";
    for (int share = 1; share <= 2; ++share) {
        uploader.iSend(lab, UIDUtil::createUID(), count());
        // Waiting for each completion before the next send keeps the two uploads apart.
        ASSERT_TRUE(runEventsUntil([&] { return completed == share; }));
    }
    // Stops the test here on a wrong count, because ids[0] and ids[1] are read at the end.
    ASSERT_EQ(server.requests().size(), 2u);
    std::vector<std::string> ids;
    for (const auto& request : server.requests()) {
        const QUrl url(QString::fromStdString(request.target));
        EXPECT_EQ(url.path(), "/CloudLab/LabSend.aspx");
        const QUrlQuery query(url);
        QStringList keys;
        for (const auto& item : query.queryItems()) keys << item.first;
        EXPECT_EQ(keys, QStringList({"act", "object", "content", "id"}));
        EXPECT_EQ(query.queryItemValue("act"), "csend");
        // Full decoding is needed, since the default form of queryItemValue leaves an encoded
        // percent sign as %25.
        EXPECT_EQ(query.queryItemValue("content", QUrl::FullyDecoded).toStdString(), lab);
        const long number = query.queryItemValue("id").toLong();
        EXPECT_GE(number, 0);
        EXPECT_LE(number, Uploader::kMaxRequestNumber);
        ids.push_back(query.queryItemValue("object").toStdString());
    }
    EXPECT_NE(ids[0], ids[1]);
}

TEST_F(UploaderTest, AFailedUploadCompletesNothing) {
    // This upload goes to an address that refuses connections, so the single request counted below
    // comes from the rejected one.
    Uploader refused(http, TestHttpServer::refusingBase());
    refused.iSend("lab", "id", count());
    server.answerWith(TestHttpServer::Answer::whole(400, "bad id"));
    Uploader rejected(http, server.base());
    rejected.iSend("lab", "id", count());
    settle();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(completed, 0);
}

} // namespace
