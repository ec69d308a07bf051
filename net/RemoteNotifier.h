#pragma once

#include <functional>
#include <string>
#include <vector>

enum class NotificationStyle { badge, alert, sound };

// The platform's remote (push) notification service.
class RemoteNotifier {
  public:
    // A status event of the service: its code, kind and severity, as the platform names them.
    struct Status {
        int code = 0;
        std::string type;
        std::string level;
    };
    using StatusHandler = std::function<void(const Status&)>;
    using TokenHandler = std::function<void(const std::string& token)>;

    virtual ~RemoteNotifier() = default;
    // The styles this platform can show; none when it has no push service.
    virtual std::vector<NotificationStyle> supportedStyles() const = 0;
    // Replaces the handlers of the status and token events.
    virtual void listen(StatusHandler onStatus, TokenHandler onToken) = 0;
    // Asks the service for a device token for the styles; it answers with a token event.
    virtual void subscribe(const std::vector<NotificationStyle>& styles) = 0;
};

// The style's name for the log.
std::string styleName(NotificationStyle style);
