#include "platform/gui/HeadlessDesktopServices.h"

#include <QDir>

HeadlessDesktopServices::HeadlessDesktopServices(const QString& dataFolder)
    : pictures_(QDir(dataFolder).filePath("pictures")) {}

bool HeadlessDesktopServices::openUrl(const QString& url) {
    qInfo("Not opened in a headless run: %s", qPrintable(url));
    return true;
}

QString HeadlessDesktopServices::addToAlbum(const QImage& picture, const QString& baseName) {
    return saveStamped(picture, pictures_, baseName);
}
