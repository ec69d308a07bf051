/*
 * Gives notification styles fixed lowercase names.
 */
#include "net/RemoteNotifier.h"

std::string styleName(NotificationStyle style) {
    switch (style) {
    case NotificationStyle::badge:
        return "badge";
    case NotificationStyle::alert:
        return "alert";
    case NotificationStyle::sound:
        return "sound";
    }
    // Reached for a value outside the three enumerators.
    return "unknown";
}
