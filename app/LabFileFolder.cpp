#include "app/LabFileFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString LabFileFolder::current() const {
    if (!last_.isEmpty()) return last_;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents); // a folder that cannot be made leaves the dialog where it is
    return documents;
}

void LabFileFolder::remember(const QString& file) {
    if (!file.isEmpty()) last_ = QFileInfo(file).absolutePath();
}
