#pragma once

#include "net/ShareLinks.h"
#include "net/iPN.h"

#include <functional>
#include <string>

class RemoteNotifier;
class iLab;

// What the online features beyond the database update need: push registration and sharing.
struct OnlineServices {
    RemoteNotifier* notifier = nullptr;        // the push service; none: no push registration
    PushProvider pushProvider;                 // where device tokens go
    ShareAddresses share;                      // the viewer and the share pages
    std::function<std::string(iLab&)> labText; // the bench as a lab text; none: no sharing
};
