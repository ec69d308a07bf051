#pragma once

#include <QtGlobal>

#include <QString>
#include <QStringList>

// While alive, holds back the Qt messages logged on the thread that made it (other threads'
// pass through), so a noisy probe can be summed up in a line of one's own. One at a time.
class HeldMessages {
  public:
    HeldMessages();
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    const QStringList& messages() const;
};
