#pragma once

#include "platform/http/HttpClient.h"

#include <QUrl>
#include <optional>
#include <string>
#include <vector>

// The address of a request: url with the query items appended, names and values
// percent-encoded (every byte but A-Z a-z 0-9 - . _ ~). None when url is no http(s) address.
std::optional<QUrl> requestUrl(const std::string& url, const std::vector<QueryItem>& query);

// Why the credentials may not be sent to the address (RFC 7617 and plain-http rules), or
// nothing when they may. The reason never holds the credentials.
std::optional<std::string> credentialsRefusal(const QUrl& url, const BasicCredentials& credentials);

// The Authorization header value for the credentials.
QByteArray basicAuthorization(const BasicCredentials& credentials);

// Whether a redirect from one address to the other keeps its scheme, host and port.
bool sameOrigin(const QUrl& from, const QUrl& to);

// The text with the user name and password of every address in it shown as "***".
std::string withoutCredentials(const std::string& text);
