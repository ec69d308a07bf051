#include "platform/gui/DesktopServices.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

bool DesktopServices::openUrl(const QString& url) {
    return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

QString DesktopServices::addToAlbum(const QImage& picture, const QString& baseName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return saveStamped(picture, folder, baseName);
}

QString DesktopServices::saveStamped(const QImage& picture, const QString& folder,
                                     const QString& baseName) {
    QDir().mkpath(folder);
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    const QString path = QDir(folder).filePath(baseName + "-" + stamp + ".png");
    return picture.save(path, "PNG") ? path : QString();
}
