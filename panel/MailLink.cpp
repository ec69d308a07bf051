#include "panel/MailLink.h"

#include <QUrl>

namespace {

QString queryValue(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

} // namespace

QString mailLink(const QString& subject, const QString& body) {
    return "mailto:?subject=" + queryValue(subject) + "&body=" + queryValue(body);
}
