#pragma once

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

// A field of a table row read as a type; none when it is absent, null or of another type
// (rows from the store or the cloud are not trusted to be well formed).
template <typename T> std::optional<T> rowField(const nlohmann::json& row, const char* name) {
    if (!row.is_object()) return std::nullopt;
    auto it = row.find(name);
    if (it == row.end() || it->is_null()) return std::nullopt;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // A fraction is cut to a whole number; one out of the type's range is no value.
        if (it->is_number_float()) {
            const double value = it->get<double>();
            if (!(value > double(std::numeric_limits<T>::min()) - 1.0 &&
                  value < double(std::numeric_limits<T>::max()) + 1.0))
                return std::nullopt;
            return static_cast<T>(value);
        }
    }
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

template <typename T> T rowFieldOr(const nlohmann::json& row, const char* name, T fallback) {
    return rowField<T>(row, name).value_or(std::move(fallback));
}
