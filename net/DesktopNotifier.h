#pragma once

#include "net/RemoteNotifier.h"

// A desktop has no push service: no styles, and nothing is ever subscribed.
class DesktopNotifier : public RemoteNotifier {
  public:
    std::vector<NotificationStyle> supportedStyles() const override { return {}; }
    void listen(StatusHandler, TokenHandler) override {}
    void subscribe(const std::vector<NotificationStyle>&) override {}
};
