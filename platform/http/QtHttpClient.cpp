/*
 * Sends GET and PUT requests through Qt Network and reports each outcome through the caller's
 * HttpDone, at most once. The returned handle is the lasting owner of an Exchange, while the
 * reply's handlers hold it weakly, so dropping the handle silences the completion and aborts the
 * transfer. The time-out, a refused redirect and an overlong answer each leave a mark in the
 * Exchange and then abort, and the finished handler turns the marks into one error text. Requests
 * refused before sending use the same delivery step, from a zero timer.
 */
#include "platform/http/QtHttpClient.h"

#include "platform/http/RequestRules.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace {

// What the handle and the reply's handlers share; gone once the handle is dropped.
struct Exchange {
    // Emptied by the first delivery, which is what stops a second one.
    HttpDone done;
    bool timedOut = false;
    std::string refusedRedirect; // the address a redirect was refused to
    bool tooLong = false;        // the answer grew past the most the client takes
};

// Does nothing when the handle is gone or the answer was already delivered. The locked pointer
// keeps the Exchange alive until the callback returns.
void deliver(const std::weak_ptr<Exchange>& weak, HttpResponse response) {
    const auto exchange = weak.lock();
    if (!exchange || !exchange->done) return;
    // Moved to a local before the call, so the callback may drop its own handle without destroying
    // the function that is running.
    const HttpDone done = std::move(exchange->done);
    // Moving from an object does not promise to leave it empty, and the test above relies on
    // empty.
    exchange->done = nullptr;
    // Addresses in messages never show their user name or password.
    response.error = withoutCredentials(response.error);
    done(response);
}

class QtHttpRequest : public HttpRequest {
  public:
    QtHttpRequest(std::shared_ptr<Exchange> exchange, QNetworkReply* reply)
        : exchange_(std::move(exchange)), reply_(reply) {}

    ~QtHttpRequest() override {
        // Let go first: aborting finishes the reply at once.
        exchange_.reset();
        // Null when the request was refused before sending, or when the finished reply has already
        // been deleted.
        if (!reply_) return;
        reply_->abort();
        reply_->deleteLater();
    }

  private:
    std::shared_ptr<Exchange> exchange_;
    QPointer<QNetworkReply> reply_;
};

std::string statusText(int status, const QNetworkReply& reply) {
    const auto reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return "HTTP status " + std::to_string(status) +
           (reason.isEmpty() ? std::string() : " " + reason.toStdString());
}

// Picks one cause, the first that applies. The client's own marks come before the status because
// an aborted reply may already carry one: an answer with status 200 that grows too long would
// otherwise get only the general error text of the abort. The body is kept for statuses outside
// 2xx too.
HttpResponse responseOf(QNetworkReply& reply, const Exchange& exchange,
                        std::chrono::milliseconds timeout, qint64 maxAnswer) {
    HttpResponse response;
    // A missing attribute converts to 0, which below means that no HTTP answer arrived.
    response.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Bytes that are not UTF-8 become replacement characters.
    if (reply.isOpen() && !exchange.tooLong)
        response.body = QString::fromUtf8(reply.readAll()).toStdString();
    // The reply's error is still checked after a 2xx status, since a connection can break while
    // the body is arriving.
    if (exchange.tooLong)
        response.error = "the answer is longer than " + std::to_string(maxAnswer) + " bytes";
    else if (!exchange.refusedRedirect.empty())
        response.error =
            "a redirect to another address was not followed: " + exchange.refusedRedirect;
    else if (exchange.timedOut)
        response.error = "no answer within " + std::to_string(timeout.count()) + " ms";
    else if (response.status == 0)
        response.error = reply.errorString().toStdString();
    else if (response.status < 200 || response.status > 299)
        response.error = statusText(response.status, reply);
    else if (reply.error() != QNetworkReply::NoError)
        response.error = reply.errorString().toStdString();
    else
        response.ok = true;
    return response;
}

} // namespace

QtHttpClient::QtHttpClient(std::chrono::milliseconds timeout, qint64 maxAnswer)
    : manager_(std::make_unique<QNetworkAccessManager>()), timeout_(timeout),
      maxAnswer_(maxAnswer) {}

// Defined here, where QNetworkAccessManager is a complete type, as the unique_ptr needs to delete
// it.
QtHttpClient::~QtHttpClient() = default;

std::unique_ptr<HttpRequest> QtHttpClient::get(const std::string& url,
                                               const std::vector<QueryItem>& query, HttpDone done) {
    const auto target = requestUrl(url, query);
    if (!target) return refuse("not a web address: " + url, std::move(done));
    QNetworkRequest request(*target);
    // Redirects are followed only within the same scheme, host and port (see send).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    return send(request, "GET", {}, std::move(done));
}

// The address and credentials are checked before any request exists. A redirect is not followed,
// so a 307 answer comes back as an error with its status.
std::unique_ptr<HttpRequest> QtHttpClient::put(const std::string& url, const std::string& body,
                                               const BasicCredentials& credentials, HttpDone done) {
    const auto target = requestUrl(url, {});
    if (!target) return refuse("not a web address: " + url, std::move(done));
    if (const auto refusal = credentialsRefusal(*target, credentials))
        return refuse("not sent: " + *refusal, std::move(done));
    QNetworkRequest request(*target);
    request.setRawHeader("Authorization", basicAuthorization(credentials));
    // Credentials never follow a redirect to another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (!body.empty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain; charset=utf-8");
    return send(request, "PUT", QByteArray::fromStdString(body), std::move(done));
}

// Wires all handlers before returning to the event loop, which is where the reply's signals come
// from. The reply is the context object of each connection, so the raw pointer they capture is
// valid whenever one runs.
std::unique_ptr<HttpRequest> QtHttpClient::send(const QNetworkRequest& request, const char* verb,
                                                const QByteArray& body, HttpDone done) {
    auto exchange = std::make_shared<Exchange>(Exchange{std::move(done), false, {}, false});
    QNetworkReply* reply = manager_->sendCustomRequest(request, verb, body);
    const std::weak_ptr<Exchange> weak = exchange;
    // A child of the reply, so it is deleted along with it.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [weak, reply] {
        // Marked before aborting, because abort emits finished at once and that handler reads the
        // mark.
        if (const auto shared = weak.lock()) shared->timedOut = true;
        reply->abort();
    });
    // Each hop is compared with the address first asked for, not with the previous hop. Qt holds
    // the redirect until redirectAllowed is emitted.
    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [weak, reply, origin = request.url()](const QUrl& target) {
                         if (sameOrigin(origin, target)) {
                             emit reply->redirectAllowed();
                             return;
                         }
                         if (const auto shared = weak.lock())
                             shared->refusedRedirect = target.toString().toStdString();
                         reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [weak, reply, maxAnswer = maxAnswer_](qint64 received, qint64) {
                         // The limit itself is allowed: with the default, 16777216 bytes pass and
                         // 16777217 abort.
                         if (received <= maxAnswer) return;
                         if (const auto shared = weak.lock()) shared->tooLong = true;
                         reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [weak, reply, deadline, timeout = timeout_, maxAnswer = maxAnswer_] {
                         // The reply lives on until the event loop deletes it, so its timer must
                         // be stopped here.
                         deadline->stop();
                         reply->deleteLater();
                         const auto shared = weak.lock();
                         // The handle was dropped, and its destructor's own abort also ends here.
                         if (!shared) return;
                         deliver(weak, responseOf(*reply, *shared, timeout, maxAnswer));
                     });
    // Covers the whole exchange, redirects and body included, and is not restarted when data
    // arrives.
    deadline->start(timeout_);
    // Moving the pointer leaves the handle as the only strong owner.
    return std::make_unique<QtHttpRequest>(std::move(exchange), reply);
}

// Reports a request that was never sent, with status and body left at their defaults.
std::unique_ptr<HttpRequest> QtHttpClient::refuse(const std::string& error, HttpDone done) {
    auto exchange = std::make_shared<Exchange>(Exchange{std::move(done), false, {}, false});
    HttpResponse response;
    response.error = error;
    const std::weak_ptr<Exchange> weak = exchange;
    // Runs on a later pass of the event loop, so the caller has its handle before the completion
    // comes and can still cancel by dropping it. Destroying the client first cancels it as well,
    // since the manager is the timer's context.
    QTimer::singleShot(0, manager_.get(), [weak, response] { deliver(weak, response); });
    return std::make_unique<QtHttpRequest>(std::move(exchange), nullptr);
}
