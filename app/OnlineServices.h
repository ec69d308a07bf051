#pragma once

#include "net/ShareLinks.h"
#include "net/iPN.h"

class RemoteNotifier;

// What the online features beyond the database update need: push registration and sharing.
struct OnlineServices {
    RemoteNotifier* notifier = nullptr; // the push service; none: no push registration
    PushProvider pushProvider;          // where device tokens go
    ShareAddresses share;               // the viewer and the share pages
};
