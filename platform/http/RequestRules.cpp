/*
 * Decides which addresses and credentials a request may use, judging parsed parts of the address
 * rather than its text. The functions share no state and report a refusal as an empty optional or
 * a reason. The credential and redirect checks take a QUrl, so an address given as text goes
 * through requestUrl first. Masking works on plain text, since messages can also quote addresses
 * that failed to parse.
 */
#include "platform/http/RequestRules.h"

#include <QByteArray>
#include <QHostAddress>
#include <algorithm>

namespace {

QByteArray encoded(const std::string& text) {
    return QByteArray::fromStdString(text).toPercentEncoding();
}

bool hasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes of UTF-8 letters are negative and would pass for control
        // characters: 0xC3 would be -61.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

bool isLoopback(const QUrl& url) {
    const QString host = url.host();
    if (host.compare("localhost", Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

std::optional<QUrl> requestUrl(const std::string& url, const std::vector<QueryItem>& query) {
    QUrl target(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || target.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return std::nullopt;
    // A query already in the address is kept: "a=1" with the item q = "x y" becomes "a=1&q=x%20y".
    QByteArray text = target.query(QUrl::FullyEncoded).toLatin1();
    for (const auto& item : query) {
        if (!text.isEmpty()) text += '&';
        text += encoded(item.name) + '=' + encoded(item.value);
    }
    if (!text.isEmpty()) target.setQuery(QString::fromLatin1(text), QUrl::StrictMode);
    return target;
}

std::optional<std::string> credentialsRefusal(const QUrl& url,
                                              const BasicCredentials& credentials) {
    // The receiver splits at the first colon, so user "a:b" with password "c" would be read as
    // user "a" with password "b:c".
    if (credentials.user.find(':') != std::string::npos)
        return "the user name holds a colon, which basic authentication cannot carry";
    if (hasControlCharacter(credentials.user) || hasControlCharacter(credentials.password))
        return "the user name or password holds a control character";
    if (url.scheme().toLower() != "https" && !isLoopback(url))
        return "credentials are sent only over https (or plain http to this machine)";
    return std::nullopt;
}

QByteArray basicAuthorization(const BasicCredentials& credentials) {
    const QByteArray pair =
        QByteArray::fromStdString(credentials.user + ":" + credentials.password);
    return "Basic " + pair.toBase64();
}

bool sameOrigin(const QUrl& from, const QUrl& to) {
    const auto defaultPort = [](const QUrl& url) {
        return url.port(url.scheme().toLower() == "https" ? 443 : 80);
    };
    return from.scheme().compare(to.scheme(), Qt::CaseInsensitive) == 0 &&
           from.host().compare(to.host(), Qt::CaseInsensitive) == 0 &&
           defaultPort(from) == defaultPort(to);
}

std::string withoutCredentials(const std::string& text) {
    std::string shown;
    size_t from = 0;
    for (size_t scheme = text.find("://"); scheme != std::string::npos;
         scheme = text.find("://", from)) {
        const size_t start = scheme + 3;
        const size_t end = std::min(text.find_first_of("/?# \t\r\n\"'<>", start), text.size());
        // The last "@" before the host's end is taken, so a password holding "@" is hidden whole.
        // The search can run back past start, hence the range test below.
        const size_t at = text.rfind('@', end == start ? start : end - 1);
        shown += text.substr(from, start - from);
        if (at != std::string::npos && at >= start && at < end) {
            shown += "***";
            from = at;
        } else {
            from = start;
        }
    }
    return shown + text.substr(from);
}
