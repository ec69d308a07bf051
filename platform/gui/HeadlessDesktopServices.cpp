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
    qCInfo(desktopLog, "Not opened in a headless run: %s", qPrintable(url));
    return true;
}

QString HeadlessDesktopServices::addToAlbum(const QImage& picture, const QString& baseName) {
    return saveStamped(picture, pictures_, baseName);
}
