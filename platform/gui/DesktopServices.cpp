/*
 * Hands links to the desktop and saves pictures as time-stamped PNG files: addToAlbum picks the
 * folder, saveStamped builds the name and leaves the writing to PngBandWriter.
 */
#include "platform/gui/DesktopServices.h"

#include "platform/gui/PngBandWriter.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

bool DesktopServices::openUrl(const QString& url) {
    return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

QString DesktopServices::addToAlbum(const BandedPicture& picture, const QString& baseName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Qt returns an empty string when it cannot determine the location.
    if (folder.isEmpty()) folder = QDir::homePath();
    return saveStamped(picture, folder, baseName);
}

QString DesktopServices::saveStamped(const BandedPicture& picture, const QString& folder,
                                     const QString& baseName) {
    QDir().mkpath(folder);
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    const QString path = QDir(folder).filePath(baseName + "-" + stamp + ".png");
    // The result of mkpath is not needed: without the folder the save fails here.
    return PngBandWriter::save(picture, path) ? path : QString();
}
