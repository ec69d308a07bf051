// The Qt HTTP client against a real server on 127.0.0.1: the request it sends, the answers
// it reports as errors, time-outs, cancelling, and where credentials may go.
#include "platform/http/QtHttpClient.h"
#include "platform/http/RequestRules.h"
#include "tests/fixtures/TestHttpServer.h"

#include <QCoreApplication>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace std::chrono_literals;
using Answer = TestHttpServer::Answer;

class QtHttpClientTest : public ::testing::Test {
  protected:
    TestHttpServer server;
    QtHttpClient http{500ms};
    std::optional<HttpResponse> response;

    HttpDone keep() {
        return [this](const HttpResponse& r) { response = r; };
    }
    void finish() {
        ASSERT_TRUE(runEventsUntil([this] { return response.has_value(); }));
    }
};

TEST_F(QtHttpClientTest, GetSendsPercentEncodedQueryAndReadsTheBody) {
    server.answerWith(Answer::whole(200, "A|7|2|\u00c4"));
    auto request = http.get(server.base() + "/CloudLab/DDbRequest.aspx?x=1",
                            {{"v", "7"}, {"q", "a+b &=%/?#\u00e9~"}}, keep());
    finish();
    EXPECT_TRUE(response->ok) << response->error;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "A|7|2|\u00c4");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target,
              "/CloudLab/DDbRequest.aspx?x=1&v=7&q=a%2Bb%20%26%3D%25%2F%3F%23%C3%A9~");
}

TEST_F(QtHttpClientTest, FailedExchangesAreErrors) {
    struct Case {
        const char* what;
        Answer answer;
        int status;
    };
    const Case cases[] = {
        {"not found", Answer::whole(404, "missing"), 404},
        {"server error", Answer::whole(500), 500},
        {"redirect", Answer::whole(302), 302},
        {"body cut short", Answer::broken(200, "A|7"), 200},
        {"no answer in time", Answer::silent(), 0},
        {"answer too late", Answer::whole(200, "A", 1500ms), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.answerWith(c.answer);
        response.reset();
        auto request = http.get(server.base() + "/x", {}, keep());
        finish();
        EXPECT_FALSE(response->ok);
        EXPECT_EQ(response->status, c.status);
        EXPECT_FALSE(response->error.empty());
    }
}

TEST_F(QtHttpClientTest, RefusedConnectionIsAnError) {
    auto request = http.get(TestHttpServer::refusingBase() + "/x", {}, keep());
    finish();
    EXPECT_FALSE(response->ok);
    EXPECT_EQ(response->status, 0);
    EXPECT_FALSE(response->error.empty());
}

TEST_F(QtHttpClientTest, CompletionComesLaterOnTheEventThread) {
    server.answerWith(Answer::whole(200, "N"));
    QThread* deliveredOn = nullptr;
    auto request = http.get(server.base() + "/x", {}, [&](const HttpResponse& r) {
        deliveredOn = QThread::currentThread();
        response = r;
    });
    auto refused = http.get("not an address", {}, keep());
    EXPECT_FALSE(response) << "completion ran inside the call";
    finish();
    ASSERT_TRUE(runEventsUntil([&] { return deliveredOn != nullptr; }));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
}

TEST_F(QtHttpClientTest, DroppingTheRequestCancelsItsCompletion) {
    server.answerWith(Answer::whole(200, "A", 100ms));
    bool called = false;
    auto request = http.get(server.base() + "/x", {}, [&](const HttpResponse&) { called = true; });
    ASSERT_TRUE(runEventsUntil([&] { return !server.requests().empty(); }));
    request.reset();
    runEventsUntil([] { return false; }, 400ms);
    EXPECT_FALSE(called);
}

TEST_F(QtHttpClientTest, PutSendsBodyWithBasicAuthentication) {
    server.answerWith(Answer::whole(204));
    auto request = http.put(server.base() + "/api/device_tokens/abc", "token body",
                            {"appkey", "pässword"}, keep());
    finish();
    EXPECT_TRUE(response->ok) << response->error;
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& sent = server.requests()[0];
    EXPECT_EQ(sent.method, "PUT");
    EXPECT_EQ(sent.target, "/api/device_tokens/abc");
    EXPECT_EQ(sent.body, "token body");
    // base64 of the UTF-8 bytes of "appkey:pässword"
    EXPECT_EQ(sent.header("Authorization"), "Basic YXBwa2V5OnDDpHNzd29yZA==");
}

TEST_F(QtHttpClientTest, CredentialsThatCannotBeSentAreRefusedBeforeConnecting) {
    auto request =
        http.put(server.base() + "/api/device_tokens/abc", "", {"app:key", "secret"}, keep());
    finish();
    EXPECT_FALSE(response->ok);
    EXPECT_EQ(response->error.find("secret"), std::string::npos);
    EXPECT_EQ(server.connections(), 0);
}

// A self-signed certificate for 127.0.0.1, which nothing trusts.
constexpr const char* kUntrustedCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUVYnp7tszoVcFyk84rALc+WpaO2wwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIyMzA5NTAzNVoYDzIxMjYxMTI5
MDk1MDM1WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAASBU/bSq1Je1/5SZ6Y+jnfGQ3cz9SkM3p+pl3/vNVrxTUefXgQqGAij
IBHcYbWGpxzW6cfDMI5mWskSDCJE43Ego2QwYjAdBgNVHQ4EFgQUKnju4k7dR3es
DlHhvrTeR8+FfP0wHwYDVR0jBBgwFoAUKnju4k7dR3esDlHhvrTeR8+FfP0wDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IQCCIrGibanZg55Ug8rm1wUCT+NKTZWSijLm9FnzH64qDAIgA4q0otH3a7JE+0Y6
ytghcFJAuwbaj3Yezps8A1hXWhk=
-----END CERTIFICATE-----
)";
constexpr const char* kUntrustedKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgoKkJrrgbg7WrN7pQ
1rzzPL/nnHsPzEeR0QQxEecS0FihRANCAASBU/bSq1Je1/5SZ6Y+jnfGQ3cz9SkM
3p+pl3/vNVrxTUefXgQqGAijIBHcYbWGpxzW6cfDMI5mWskSDCJE43Eg
-----END PRIVATE KEY-----
)";

TEST_F(QtHttpClientTest, RedirectsAreFollowedOnlyToTheSameSchemeHostAndPort) {
    TestHttpServer elsewhere;
    elsewhere.answerWith(Answer::whole(200, "elsewhere"));
    const std::string port = server.base().substr(server.base().rfind(':'));
    const std::pair<const char*, std::string> refused[] = {
        {"another port", elsewhere.base() + "/x"},
        {"another host", "http://localhost" + port + "/x"},
        {"another scheme", "https://127.0.0.1" + port + "/x"},
    };
    for (const auto& [what, target] : refused) {
        SCOPED_TRACE(what);
        response.reset();
        server.answerWith(Answer::redirect(target));
        auto request = http.get(server.base() + "/start", {}, keep());
        finish();
        EXPECT_FALSE(response->ok);
        EXPECT_NE(response->error.find("redirect"), std::string::npos) << response->error;
    }
    EXPECT_EQ(elsewhere.connections(), 0);

    response.reset();
    server.answerInTurn({Answer::redirect(server.base() + "/moved"), Answer::whole(200, "here")});
    auto request = http.get(server.base() + "/start", {}, keep());
    finish();
    EXPECT_TRUE(response->ok) << response->error;
    EXPECT_EQ(response->body, "here");
    EXPECT_EQ(server.requests().back().target, "/moved");
}

TEST_F(QtHttpClientTest, AnswerLongerThanTheClientTakesIsAnError) {
    QtHttpClient small{500ms, 1000};
    server.answerWith(Answer::whole(200, std::string(100000, 'x')));
    auto request = small.get(server.base() + "/big", {}, keep());
    finish();
    EXPECT_FALSE(response->ok);
    EXPECT_EQ(response->body, "");
    EXPECT_NE(response->error.find("longer than 1000 bytes"), std::string::npos) << response->error;
}

TEST_F(QtHttpClientTest, ErrorsNeverShowTheCredentialsOfAnAddress) {
    const std::string port = server.base().substr(server.base().rfind(':'));
    server.answerWith(Answer::redirect("http://ann:hunter2@localhost" + port + "/x"));
    const std::string addresses[] = {"htp://ann:hunter2@cloud.example",
                                     "http://ann:hunter2@127.0.0.1:1/x y",
                                     "http://ann:hunter2@127.0.0.1" + port + "/start"};
    for (const auto& address : addresses) {
        SCOPED_TRACE(address);
        response.reset();
        auto request = http.get(address, {}, keep());
        finish();
        EXPECT_FALSE(response->ok);
        EXPECT_EQ(response->error.find("hunter2"), std::string::npos) << response->error;
        EXPECT_EQ(response->error.find("ann"), std::string::npos) << response->error;
    }
}

TEST(CredentialsInText, AreShownAsStars) {
    const std::pair<const char*, const char*> cases[] = {
        {"not a web address: https://ann:pw@host/p", "not a web address: https://***@host/p"},
        {"at http://ann@host:8/ and ftp://a:b@c", "at http://***@host:8/ and ftp://***@c"},
        {"http://host/path@x stays", "http://host/path@x stays"},
        {"no address here", "no address here"},
        {"cut short: http://", "cut short: http://"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(withoutCredentials(text), shown) << text;
}

TEST(QtHttpClientTls, UntrustedCertificateFailsTheRequest) {
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
    QSslConfiguration identity = QSslConfiguration::defaultConfiguration();
    identity.setLocalCertificate(QSslCertificate(kUntrustedCertificate));
    identity.setPrivateKey(QSslKey(kUntrustedKey, QSsl::Ec));
    QSslServer server;
    server.setSslConfiguration(identity);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int answered = 0;
    QObject::connect(&server, &QSslServer::pendingConnectionAvailable, &server, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &answered] {
                ++answered;
                socket->readAll();
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                socket->disconnectFromHost();
            });
    });
    QtHttpClient http(5s);
    std::optional<HttpResponse> response;
    auto request = http.get("https://127.0.0.1:" + std::to_string(server.serverPort()) + "/x", {},
                            [&](const HttpResponse& r) { response = r; });
    ASSERT_TRUE(runEventsUntil([&] { return response.has_value(); }));
    EXPECT_FALSE(response->ok);
    EXPECT_EQ(response->status, 0);
    EXPECT_EQ(answered, 0);
}

TEST(CredentialRules, PlainHttpOnlyToThisMachine) {
    const BasicCredentials fine{"key", "secret"};
    const std::tuple<const char*, BasicCredentials, bool> cases[] = {
        {"https://push.example/api", fine, true},
        {"http://127.0.0.1:8080/api", fine, true},
        {"http://127.5.6.7/api", fine, true},
        {"http://localhost/api", fine, true},
        {"http://[::1]:99/api", fine, true},
        {"http://push.example/api", fine, false},
        {"http://10.0.0.1/api", fine, false},
        {"http://localhost.push.example/api", fine, false},
        {"https://push.example/api", {"a:b", "secret"}, false},
        {"https://push.example/api", {"key", "line\nbreak"}, false},
    };
    for (const auto& [url, credentials, allowed] : cases) {
        const auto refusal = credentialsRefusal(QUrl(url), credentials);
        EXPECT_EQ(!refusal, allowed) << url;
        if (refusal) {
            EXPECT_EQ(refusal->find(credentials.password), std::string::npos);
        }
    }
}

} // namespace
