/*
 * Sends a lab as the query of one GET request and keeps the request's handle until the next upload
 * replaces it.
 */
#include "net/Uploader.h"

#include <cmath>

Uploader::Uploader(HttpClient& http, std::string cloudBase)
    : http_(http), base_(std::move(cloudBase)) {}

void Uploader::iSend(const std::string& text, const std::string& id,
                     std::function<void()> completed) {
    const double fraction = std::uniform_real_distribution<double>(0, 1)(random_);
    // Rounding includes both ends, so the number runs from 0 to 9999999.
    const auto number = static_cast<long>(std::lround(fraction * kMaxRequestNumber));
    const std::vector<QueryItem> query{{"act", "csend"},
                                       {"object", id},
                                       {"content", text},
                                       {"id", std::to_string(number)}};
    request_ = http_.get(base_ + kPath, query,
                         [completed = std::move(completed)](const HttpResponse& response) {
                             // An empty completed is allowed and is skipped.
                             if (response.ok && completed) completed();
                         });
}
