/*
 * Builds the text that answers a client's update request and parses the version the client sends.
 * Updates must come in ascending version order, because the last one's version is announced as the
 * newest.
 */
#include "server/UpdateAnswer.h"

#include "db/TextSplit.h"

#include <charconv>
#include <set>

namespace {

void appendRows(std::string& field, const std::vector<std::string>& rows) {
    for (const auto& row : rows) {
        // Testing the field, not the row's index, keeps the separator right across updates: rows
        // a, b and then c give "a*b*c".
        if (!field.empty()) field += '*';
        field += row;
    }
}

} // namespace

std::string updateAnswer(const std::vector<PublishedUpdate>& newer) {
    if (newer.empty()) return "N";
    std::string substances, reactions;
    std::set<std::string> newKeys; // a key sent twice is one new substance
    for (const auto& update : newer) {
        appendRows(substances, update.substanceRows);
        appendRows(reactions, update.reactionRows);
        for (const auto& row : update.substanceRows) newKeys.insert(splitText(row, '~')[0]);
    }
    // Versions 2 and 3 with the substance rows "k~1" and "k~2" and no reactions give
    // "A|3|1|k~1*k~2|": both rows are sent, but k counts once.
    return "A|" + std::to_string(newer.back().version) + "|" + std::to_string(newKeys.size()) +
           "|" + substances + "|" + reactions;
}

std::optional<std::int64_t> clientVersion(const std::optional<std::string>& text) {
    if (!text || text->empty() || *text == "null") return 0;
    std::int64_t version = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), version);
    // from_chars stops at the first character that is no digit, so "12x" leaves `end` short and is
    // refused. A number too large for 64 bits sets `error`.
    if (error != std::errc() || end != text->data() + text->size() || version < 0)
        return std::nullopt;
    return version;
}
