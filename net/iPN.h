#pragma once

#include "net/RemoteNotifier.h"
#include "platform/http/HttpClient.h"

#include <functional>
#include <memory>
#include <string>

// Where device tokens go: the push provider's web interface and its credentials.
struct PushProvider {
    std::string address; // scheme and host
    BasicCredentials credentials;
};

// Registers the device for push notifications and hands each token the platform gives to
// the push provider. Nothing is kept between registrations.
class iPN {
  public:
    using DebugLog = std::function<void(const std::string& line)>;

    // Without http or a provider address, tokens are logged and not sent.
    iPN(RemoteNotifier& notifier, HttpClient* http, PushProvider provider, DebugLog log);

    // Starts or repeats the registration: a new subscription, and a token request for the
    // token it brings.
    void iStart();

  private:
    // The service's events: a status is logged; a token is logged and sent to the provider.
    void status(const RemoteNotifier::Status& status);
    void token(const std::string& token);

    RemoteNotifier& notifier_;
    HttpClient* http_;
    PushProvider provider_;
    DebugLog log_;
    // The styles subscribed to.
    std::vector<NotificationStyle> preferred_;
    std::unique_ptr<HttpRequest> loader_; // the token request in flight
};
