/*
 * Links a push notifier to a provider's web interface. iStart checks that the platform offers some
 * notification style, installs the two listeners and subscribes; later the notifier's token event
 * makes a PUT request whose outcome goes to the log.
 */
#include "net/iPN.h"

#include <utility>

namespace {

constexpr const char* kTokenPath = "/api/device_tokens/";

} // namespace

iPN::iPN(RemoteNotifier& notifier, HttpClient* http, PushProvider provider, DebugLog log)
    : notifier_(notifier), http_(http), provider_(std::move(provider)), log_(std::move(log)) {}

void iPN::iStart() {
    const auto styles = notifier_.supportedStyles();
    if (styles.empty()) {
        log_("push notifications not supported");
        return;
    }
    std::string names;
    for (const auto style : styles) names += (names.empty() ? "" : ", ") + styleName(style);
    log_("push notifications supported");
    log_(names);
    // The listeners go in before the subscription, so an event it brings finds them in place. They
    // hold a bare this, so the object must outlive them.
    notifier_.listen([this](const RemoteNotifier::Status& s) { status(s); },
                     [this](const std::string& t) { token(t); });
    preferred_ = {NotificationStyle::badge, NotificationStyle::alert};
    notifier_.subscribe(preferred_);
    log_("Token requested");
}

void iPN::status(const RemoteNotifier::Status& status) {
    log_(std::to_string(status.code) + " " + status.type + " " + status.level);
}

void iPN::token(const std::string& token) {
    log_(token);
    if (!http_ || provider_.address.empty()) return;
    // Storing the handle replaces that of an earlier token's request.
    loader_ = http_->put(provider_.address + kTokenPath + token, {}, provider_.credentials,
                         [this](const HttpResponse& response) {
                             // Any answer completes the request; its status is not read.
                             if (response.status != 0) log_("COMPLETED");
                             else
                                 log_("ERROR: " + response.error);
                         });
}
