/*
 * Moves one lab text between memory and disk and gives the reason for a failure in `problem`.
 * Reading checks the size, loads the bytes, strips trailing line ends and puts the rest through
 * problemOf, so a returned text has met the UTF-8 and section tests. Writing adds one final line
 * break, which reading strips again.
 */
#include "labfile/LabFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

constexpr std::uintmax_t kLargestFile = 64u << 20; // bytes; a lab text is far smaller
constexpr long kSections = 7;

// Whether the text is well-formed UTF-8 without control characters.
bool plainUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        // A stray continuation byte or a lead of 0xF8 and up has length 0; the second test keeps
        // the loop below inside the text.
        if (length == 0 || i + length > text.size()) return false;
        if (length == 1 && (lead < 0x20 || lead == 0x7F)) return false;
        // Keeps the lead's payload bits: for length 3 the mask is 0x0F, so 0xE2 gives 2.
        unsigned code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) return false;
            code = code << 6 | (next & 0x3F);
        }
        // Smallest code each length may carry: C0 80 decodes to 0, below 0x80, and is refused as
        // overlong.
        const unsigned lowest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < lowest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

namespace LabFile {

std::string problemOf(const std::string& text) {
    if (!plainUtf8(text)) return "it is not one line of UTF-8 text";
    // Six '$' make seven sections.
    if (std::count(text.begin(), text.end(), '$') + 1 < kSections)
        return "it holds no lab (a lab text has seven sections)";
    return {};
}

std::optional<std::string> read(const std::filesystem::path& file, std::string& problem) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        problem = error.message();
        return std::nullopt;
    }
    if (size > kLargestFile) {
        problem = "it is too large for a lab file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail state of `text`, not of `in`, and is refused by problemOf
    // instead.
    if (!in) {
        problem = "it cannot be read";
        return std::nullopt;
    }
    std::string lab = text.str();
    while (!lab.empty() && (lab.back() == '\n' || lab.back() == '\r')) lab.pop_back();
    problem = problemOf(lab);
    if (!problem.empty()) return std::nullopt;
    return lab;
}

bool write(const std::filesystem::path& file, const std::string& text, std::string& problem) {
    // Written beside the file and moved over it, so a failed save leaves the old file whole.
    auto temporary = file;
    temporary += ".part";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        // Pushes buffered bytes out so that a write error shows in the test below.
        out.flush();
        if (!out) {
            problem = "it cannot be written";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (!error) return true;
    problem = error.message();
    std::filesystem::remove(temporary, error);
    return false;
}

} // namespace LabFile
