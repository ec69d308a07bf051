#pragma once

#include <optional>
#include <string_view>

// Numbers read from scripts and options: the whole text must be the number, or it is refused.

// Decimal digits alone (no sign, exponent or base prefix), from 0 to `most`.
std::optional<long> wholeNumber(std::string_view text, long most);

// A decimal number, with an optional sign and exponent, finite and at most `most` from 0.
std::optional<double> finiteNumber(std::string_view text, double most);
