/*
 * Splits an answer at '|' into status, version, count, substance rows and reaction rows, the last
 * two split again at '*'. Size is checked before anything is split, then status and version, and
 * the row total last. A status other than "A" returns early without being a refusal.
 */
#include "db/CloudAnswer.h"

#include "db/CloudRowFormat.h"
#include "db/TextSplit.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A whole, non-negative count.
int countOf(const std::string& text) {
    // Text that is no number counts as 0 and "2.7" as 2. The cap comes before the cast, because
    // casting a double beyond int's range is undefined.
    const double n = cloudNumber(text).value_or(0);
    return n < 0 ? 0 : static_cast<int>(std::min(std::floor(n), double(INT_MAX)));
}

bool isShortNumber(const std::string& text) {
    return !text.empty() && text.size() <= CloudAnswer::kMaxVersionDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> nonEmptyRows(const std::string& field) {
    auto rows = splitText(field, '*');
    std::erase_if(rows, [](const std::string& row) { return row.empty(); });
    return rows;
}

} // namespace

CloudAnswer CloudAnswer::read(const std::string& text) {
    CloudAnswer answer;
    if (text.size() > kMaxBytes) {
        answer.refusal = "the answer of " + std::to_string(text.size()) + " bytes is over " +
                         std::to_string(kMaxBytes) + " bytes";
        return answer;
    }
    const auto fields = splitText(text, '|');
    answer.status = text.empty() ? "N" : fields[0];
    if (answer.status != "A") return answer;
    answer.version = pieceAt(fields, 1);
    if (!isShortNumber(answer.version)) {
        answer.refusal =
            "the version is not a number of 1 to " + std::to_string(kMaxVersionDigits) + " digits";
        return answer;
    }
    answer.announced = countOf(pieceAt(fields, 2));
    answer.substanceRows = nonEmptyRows(pieceAt(fields, 3));
    answer.reactionRows = nonEmptyRows(pieceAt(fields, 4));
    const size_t rows = answer.substanceRows.size() + answer.reactionRows.size();
    if (rows > kMaxRows) {
        answer.refusal =
            "the answer has " + std::to_string(rows) + " rows, over " + std::to_string(kMaxRows);
        // The status is still "A" here, so the refusal text and the emptied lists are what mark
        // this answer as unusable.
        answer.substanceRows.clear();
        answer.reactionRows.clear();
    }
    return answer;
}
