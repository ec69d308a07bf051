/*
 * Replaces ASCII digits with UTF-8 subscript digits and copies other bytes unchanged.
 */
#include "db/iSubscriptor.h"

std::string iSubscriptor::iSub(const std::string& text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        if (c < '0' || c > '9') {
            out += c;
            continue;
        }
        // U+2080 SUBSCRIPT ZERO onward, in UTF-8.
        out += "\xE2\x82";
        // For '3' the last byte is 0x83, which gives U+2083.
        out += static_cast<char>(0x80 + (c - '0'));
    }
    return out;
}
