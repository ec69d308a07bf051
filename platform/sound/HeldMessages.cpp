/*
 * Swaps in a Qt message handler that collects one thread's messages in a list and forwards the
 * rest to the handler it replaced. The list is shared and cleared only on construction.
 */
#include "platform/sound/HeldMessages.h"

#include <atomic>
#include <thread>

namespace {

std::atomic<QtMessageHandler> passOn = nullptr;
std::atomic<std::thread::id> holdingThread;
QStringList held;

void hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (std::this_thread::get_id() == holdingThread.load()) held.append(message);
    else if (const QtMessageHandler next = passOn.load())
        next(type, context, message);
}

} // namespace

HeldMessages::HeldMessages() {
    held.clear();
    // Set before the handler goes in, so that hold() recognises this thread from its first
    // message.
    holdingThread = std::this_thread::get_id();
    passOn = qInstallMessageHandler(hold);
}

HeldMessages::~HeldMessages() {
    qInstallMessageHandler(passOn.load());
    holdingThread = std::thread::id{};
}

const QStringList& HeldMessages::messages() const {
    return held;
}
