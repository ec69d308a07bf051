// Equation texts of reactions.
#include "db/cDb.h"

#include "db/RowField.h"
#include "db/TextSplit.h"
#include "db/iSubscriptor.h"

#include <charconv>

namespace {

// A coefficient as the shortest text that reads back as it: 2, 0, 1.5.
std::string coefficientText(double coefficient) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, coefficient);
    return std::string(text, result.ptr);
}

} // namespace

std::string cDb::iGetFml(const std::string& reactionId) const {
    std::string key = reactionId;
    // A one-substance reaction is identified by its key twice (HgO_HgO).
    if (const auto parts = splitText(key, '_'); parts.size() >= 2 && parts[0] == parts[1])
        key = parts[0];
    const auto reaction = RDb.find(key);
    if (reaction == RDb.end()) return {};
    const ReactionRow& row = reaction->second;

    auto side = [&](const std::vector<std::string>& keys) {
        std::string text;
        for (const auto& k : keys) {
            if (!text.empty()) text += " + ";
            const double coefficient = row.coefficient(k);
            if (coefficient != 1) text += coefficientText(coefficient);
            // A key without a substance row shows as the key itself.
            const auto substance = SDb.find(k);
            text += iSubscriptor::iSub(
                substance == SDb.end() ? k : rowFieldOr(substance->second.row, "htmlnm", k));
        }
        return text;
    };
    return side(row.cA) + " = " + side(row.cP);
}
