// The push registration against a notifier that offers styles and hands out tokens, and a
// local server that counts the token requests.
#include "net/DesktopNotifier.h"
#include "net/iPN.h"
#include "platform/http/QtHttpClient.h"
#include "tests/fixtures/TestHttpServer.h"

#include <gtest/gtest.h>

namespace {

// A push service that answers every subscription with a new token at once.
class FakeNotifier : public RemoteNotifier {
  public:
    // The order matters to the tests: the log is expected to list the styles as "badge, alert,
    // sound".
    std::vector<NotificationStyle> supportedStyles() const override {
        return {NotificationStyle::badge, NotificationStyle::alert, NotificationStyle::sound};
    }
    // Has to run before subscribe, which calls both handlers, and an empty std::function throws
    // when called. A later call replaces the earlier handlers.
    void listen(StatusHandler onStatus, TokenHandler onToken) override {
        onStatus_ = std::move(onStatus);
        onToken_ = std::move(onToken);
    }
    // Calls both handlers before it returns, the status first and then the token. Tokens are
    // numbered from tok1 and the count runs on across subscriptions.
    void subscribe(const std::vector<NotificationStyle>& styles) override {
        subscribed = styles;
        onStatus_({3, "register", "info"});
        onToken_("tok" + std::to_string(++tokens));
    }
    std::vector<NotificationStyle> subscribed;
    int tokens = 0;

  private:
    StatusHandler onStatus_;
    TokenHandler onToken_;
};

struct PushRegistrationTest : ::testing::Test {
    TestHttpServer server;
    QtHttpClient http;
    std::vector<std::string> log;
    // Every registration in a test that uses this writes to the same log, so lines of an earlier
    // one are still there when a later one runs.
    iPN::DebugLog keep() {
        return [this](const std::string& line) { log.push_back(line); };
    }
    PushProvider provider() const {
        return {server.base(), {"aptVinRysOfqAgtZzk0907", "masterSecretMaster0123"}};
    }
    // Matches whole lines only, not parts of them.
    bool logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

TEST_F(PushRegistrationTest, EveryActivationSendsTheNewTokenWithTheCredentials) {
    FakeNotifier notifier;
    iPN registration(notifier, &http, provider(), keep());
    for (int activation = 1; activation <= 3; ++activation) {
        registration.iStart();
        ASSERT_TRUE(runEventsUntil([&] { return server.requests().size() == size_t(activation); }));
        // The server has the request before the client has its answer, so the test waits for both.
        // This also keeps activations from overlapping, which makes tok3 the last request.
        ASSERT_TRUE(runEventsUntil(
            [&] { return std::count(log.begin(), log.end(), "COMPLETED") == activation; }));
    }
    // Sound is offered by the notifier but must not be subscribed to.
    const std::vector<NotificationStyle> preferred{NotificationStyle::badge,
                                                   NotificationStyle::alert};
    EXPECT_EQ(notifier.subscribed, preferred);
    const auto& last = server.requests().back();
    EXPECT_EQ(last.method, "PUT");
    EXPECT_EQ(last.target, "/api/device_tokens/tok3");
    // Basic authentication is the key and the secret joined by a colon, in Base64.
    EXPECT_EQ(
        last.header("Authorization"),
        "Basic " +
            QByteArray("aptVinRysOfqAgtZzk0907:masterSecretMaster0123").toBase64().toStdString());
    EXPECT_TRUE(logged("push notifications supported"));
    EXPECT_TRUE(logged("badge, alert, sound"));
    EXPECT_TRUE(logged("Token requested"));
    EXPECT_TRUE(logged("3 register info"));
    EXPECT_TRUE(logged("tok2"));
    // Searching for the start of the secret also catches lines that contain only part of it.
    for (const auto& line : log) EXPECT_EQ(line.find("masterSecret"), std::string::npos) << line;
}

TEST_F(PushRegistrationTest, AnErrorStatusStillCompletesAndARefusedConnectionIsLogged) {
    FakeNotifier notifier;
    // A 500 answer is still an answer, so the registration is expected to log COMPLETED; only the
    // failed connection below has to log an error.
    server.answerWith(TestHttpServer::Answer::whole(500));
    iPN registration(notifier, &http, provider(), keep());
    registration.iStart();
    ASSERT_TRUE(runEventsUntil([&] { return logged("COMPLETED"); }));

    iPN refused(notifier, &http, {TestHttpServer::refusingBase(), {"a", "b"}}, keep());
    refused.iStart();
    ASSERT_TRUE(runEventsUntil([&] {
        // A match at position 0 means the line starts with the prefix; the error text after it is
        // left open.
        return std::any_of(log.begin(), log.end(),
                           [](const std::string& l) { return l.rfind("ERROR: ", 0) == 0; });
    }));
}

TEST_F(PushRegistrationTest, WithoutPushSupportNothingIsSent) {
    DesktopNotifier notifier;
    iPN registration(notifier, &http, provider(), keep());
    registration.iStart();
    registration.iStart();
    // Runs for the full 200 ms, so a request sent by mistake would have time to arrive.
    runEventsUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(server.requests().empty());
    // Compares the whole log: one line for each of the two starts and nothing else.
    EXPECT_EQ(log, std::vector<std::string>(2, "push notifications not supported"));
}

} // namespace
