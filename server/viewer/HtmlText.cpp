/*
 * Builds HTML from plain text in one pass, escaping whatever it copies. Both subscript functions
 * remember whether a sub element is open and write a tag only when that changes, so a run of
 * digits shares one element.
 */
#include "server/viewer/HtmlText.h"

#include <cctype>
#include <optional>

namespace {

void appendEscaped(std::string& out, char c) {
    switch (c) {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    case '"':
        out += "&quot;";
        break;
    case '\'':
        out += "&#39;";
        break;
    default:
        // The bytes of a longer UTF-8 character end up here too and pass unchanged, as each is
        // above 0x7F.
        out += c;
    }
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The digit of a subscript digit (U+2080 to U+2089, E2 82 80 to E2 82 89 in UTF-8) at `at`.
std::optional<char> subscriptDigitAt(std::string_view text, size_t at) {
    if (at + 2 >= text.size()) return std::nullopt;
    const auto b0 = static_cast<unsigned char>(text[at]);
    const auto b1 = static_cast<unsigned char>(text[at + 1]);
    const auto b2 = static_cast<unsigned char>(text[at + 2]);
    if (b0 != 0xE2 || b1 != 0x82 || b2 < 0x80 || b2 > 0x89) return std::nullopt;
    // The last byte carries the digit: E2 82 83 gives 0x83 - 0x80 = 3.
    return static_cast<char>('0' + (b2 - 0x80));
}

} // namespace

namespace HtmlText {

std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) appendEscaped(out, c);
    return out;
}

std::string formula(std::string_view text) {
    std::string out;
    bool inSubscript = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // In 2H2O the first 2 follows nothing and stays on the line, while the second follows a
        // letter and is lowered. A digit after a lowered one is lowered too, so C12 keeps both
        // together.
        const bool subscript =
            isDigit(c) && (inSubscript || (i > 0 && (isLetter(text[i - 1]) || text[i - 1] == ')')));
        if (subscript != inSubscript) out += subscript ? "<sub>" : "</sub>";
        inSubscript = subscript;
        appendEscaped(out, c);
    }
    if (inSubscript) out += "</sub>";
    return out;
}

std::string subscripts(std::string_view text) {
    std::string out;
    bool inSubscript = false;
    for (size_t i = 0; i < text.size();) {
        const auto digit = subscriptDigitAt(text, i);
        if (digit.has_value() != inSubscript) out += digit ? "<sub>" : "</sub>";
        inSubscript = digit.has_value();
        if (digit) {
            out += *digit;
            i += 3;
        } else {
            appendEscaped(out, text[i]);
            ++i;
        }
    }
    // A text that ends in a subscript leaves the element open, so it is closed here.
    if (inSubscript) out += "</sub>";
    return out;
}

} // namespace HtmlText
