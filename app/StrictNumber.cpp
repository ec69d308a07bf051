/*
 * Reads a number in three steps: screen the characters, parse, then check the range. Any step that
 * fails gives nullopt.
 */
#include "app/StrictNumber.h"

#include <charconv>
#include <cmath>

namespace {

template <typename T> std::optional<T> readAll(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // "12x" parses as 12 but stops at the x, so it is refused.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

} // namespace

std::optional<long> wholeNumber(std::string_view text, long most) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const auto value = readAll<long>(text);
    if (!value || *value > most) return std::nullopt;
    return value;
}

std::optional<double> finiteNumber(std::string_view text, double most) {
    // std::from_chars takes no leading plus, so it is dropped here; "+-5" must not then pass as
    // -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    // Keeps out "inf" and "nan", which from_chars would read.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return std::nullopt;
    const auto value = readAll<double>(text);
    if (!value || !std::isfinite(*value) || std::abs(*value) > most) return std::nullopt;
    return value;
}
