/*
 * Builds the addresses used to share a lab and escapes text in two different ways. escapeForLink
 * decodes UTF-8 and escapes by code point, so é becomes %E9; shareTarget uses it to put the viewer
 * link inside another page's query. addressForOpening works on the bytes of a whole address, so é
 * becomes %C3%A9.
 */
#include "net/ShareLinks.h"

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// Needs a code below 0x80, since the cast to char would fold larger ones onto other characters;
// escapeForLink tests that first.
bool keptAsIs(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("@*_+-./").find(static_cast<char>(c)) != std::string_view::npos;
}

// The code points of UTF-8 text; a broken byte stands for itself.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // The mask drops the length marker: with two extra bytes it is 0x0F, so 0xE2 gives 2.
        char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
        bool whole = i + extra < text.size();
        for (int k = 1; whole && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        // Only the lead is used up, so the bytes after it are decoded afresh; a lone 0xC3 at the
        // end of the text yields 0xC3.
        if (!whole) point = lead;
        points.push_back(point);
        i += whole ? extra + 1 : 1;
    }
    return points;
}

std::string hex(unsigned value, int digits) {
    // Room for seven digits and the terminator; callers here pass values of at most four.
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// The web address of a share page on host, which may lack its scheme.
std::string pageAddress(const std::string& host, const std::string& pathAndQuery) {
    const bool hasScheme = host.find("://") != std::string::npos;
    return (hasScheme ? host : "https://" + host) + pathAndQuery;
}

} // namespace

std::string escapeForLink(const std::string& text) {
    std::string escaped;
    for (const char32_t c : codePoints(text)) {
        if (c < 0x80 && keptAsIs(c)) escaped += static_cast<char>(c);
        else if (c <= 0xFF)
            escaped += "%" + hex(c, 2);
        else if (c <= 0xFFFF)
            escaped += "%u" + hex(c, 4);
        else {
            // Splits the code into a UTF-16 surrogate pair: U+1F600 leaves 0xF600, whose upper
            // bits 0x3D and lower bits 0x200 give %uD83D%uDE00.
            const char32_t rest = c - 0x10000;
            escaped +=
                "%u" + hex(0xD800 + (rest >> 10), 4) + "%u" + hex(0xDC00 + (rest & 0x3FF), 4);
        }
    }
    return escaped;
}

std::string viewerLink(const std::string& viewer, const std::string& id) {
    return viewer + "?id=" + id;
}

std::optional<std::string> shareTarget(const std::string& updir, const ShareAddresses& addresses,
                                       const std::string& link) {
    if (updir == "fb")
        return pageAddress(addresses.facebook,
                           "/sharer/sharer.php?t=My Experiment&u=" + escapeForLink(link));
    if (updir == "tt")
        return pageAddress(addresses.twitter,
                           "/intent/tweet?source=webclient&text=My+Experiment+by+ZARN+Corvane+" +
                               escapeForLink(link));
    // Spaces and line breaks stay raw in this address; addressForOpening turns them into %20 and
    // %0A.
    if (updir == "em")
        return "mailto:?subject=My Experiment&body=\nMy Experiment by Corvane\nLink: " + link;
    return std::nullopt;
}

std::string addressForOpening(const std::string& address) {
    std::string strict;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        // '%' is not among the unfit characters, so escapes already in the address are not escaped
        // twice.
        const bool unfit = byte <= 0x20 || byte >= 0x7F ||
                           std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos;
        strict += unfit ? "%" + hex(byte, 2) : std::string(1, c);
    }
    return strict;
}
