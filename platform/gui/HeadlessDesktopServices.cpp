#include "platform/gui/HeadlessDesktopServices.h"

#include <QDir>
#include <QLoggingCategory>

namespace {

// What the desktop would have done: quiet unless QT_LOGGING_RULES asks for it.
Q_LOGGING_CATEGORY(desktopLog, "corvane.desktop", QtWarningMsg)

} // namespace

HeadlessDesktopServices::HeadlessDesktopServices(const QString& dataFolder)
    : pictures_(QDir(dataFolder).filePath("pictures")) {}

bool HeadlessDesktopServices::openUrl(const QString& url) {
    constexpr int kShown = 300; // characters of a long link written out: a share link whole
    const QString shown = url.size() <= kShown
                              ? url
                              : url.left(kShown) + QString("... (%1 characters)").arg(url.size());
    qCInfo(desktopLog, "Not opened in a headless run: %s", qPrintable(shown));
    return true;
}

QString HeadlessDesktopServices::addToAlbum(const BandedPicture& picture, const QString& baseName) {
    return saveStamped(picture, pictures_, baseName);
}
