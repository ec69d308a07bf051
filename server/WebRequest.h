#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One HTTP request as the service's routes see it.
struct WebRequest {
    std::string method;                                     // "GET", "HEAD", ...
    std::string path;                                       // as sent, without the query
    std::vector<std::pair<std::string, std::string>> query; // decoded, in the order sent
    std::map<std::string, std::string> headers;             // names in lower case

    // The first value of a query key; none when the key was not sent.
    std::optional<std::string> queryValue(const std::string& name) const {
        for (const auto& [key, value] : query)
            if (key == name) return value;
        return std::nullopt;
    }
};
