#pragma once

#include <nlohmann/json.hpp>
#include <optional>

// A field of a table row read as a type; none when it is absent, null or of another type
// (rows from the store or the cloud are not trusted to be well formed).
template <typename T> std::optional<T> rowField(const nlohmann::json& row, const char* name) {
    if (!row.is_object()) return std::nullopt;
    auto it = row.find(name);
    if (it == row.end() || it->is_null()) return std::nullopt;
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

template <typename T> T rowFieldOr(const nlohmann::json& row, const char* name, T fallback) {
    return rowField<T>(row, name).value_or(std::move(fallback));
}
