/*
 * Builds a mail link from plain text and turns marked-up text into plain text.
 */
#include "panel/MailLink.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

QString queryValue(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString mailLink(const QString& subject, const QString& body) {
    return "mailto:?subject=" + queryValue(subject) + "&body=" + queryValue(body);
}

QString withoutMarkup(const QString& markup) {
    static const QRegularExpression tag("<[^>]*>");
    QString text = markup;
    text.remove(tag);
    // Tags are already gone, so an escaped "&lt;b&gt;" survives as the visible text "<b>".
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
    // "&amp;" goes last: "&amp;lt;" must become "&lt;" and not be decoded a second time into "<".
    text.replace("&#39;", "'").replace("&nbsp;", " ").replace("&amp;", "&");
    return text;
}
