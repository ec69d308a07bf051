/*
 * Converts an update written as JSON into the "~"-separated row texts that are stored and sent to
 * clients. read() checks the top-level fields, and readRows() passes each list through a RowReader
 * of its own, which checks and joins the columns. Faults are gathered as text instead of thrown,
 * and reading goes on after a bad row, so one pass tells the problems of many rows. Rows may be
 * filled even when there are problems, so a caller must look at the problems first.
 */
#include "server/UpdateFile.h"

#include <set>

namespace {

using nlohmann::json;

// Columns of a reaction row that hold "_"-separated lists.
const std::set<size_t> kListColumns{1, 2, 3, 4, 5, 6};

// Characters that separate the answer's fields, rows and columns.
constexpr std::string_view kSeparators = "|*~";

// Null becomes an empty column, and a number takes its JSON form, so 1.50 becomes "1.5". Booleans,
// objects and lists give none.
std::optional<std::string> scalarText(const json& value) {
    if (value.is_null()) return "";
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return value.dump();
    return std::nullopt;
}

// Serves one list only, because keys_ carries over from row to row to find duplicates. A substance
// and a reaction may therefore share a key. The problems list is held by reference and must
// outlive the reader.
class RowReader {
  public:
    RowReader(const char* kind, size_t columns, std::vector<std::string>& problems)
        : kind_(kind), columns_(columns), problems_(problems) {}

    // The row text, or none (with its problems told) when it cannot be one.
    std::optional<std::string> read(const json& row, size_t index) {
        // Rows are counted from 1 in messages. Once the first column proves to be a text, that
        // text names the row instead.
        name_ = std::string(kind_) + " row " + std::to_string(index + 1);
        if (!row.is_array() || row.empty()) return problem("is no list of columns");
        if (row.size() > columns_)
            return problem("has " + std::to_string(row.size()) + " columns, at most " +
                           std::to_string(columns_) + " are read");
        if (row[0].is_string()) name_ = std::string(kind_) + " " + row[0].get<std::string>();
        std::string text;
        for (size_t c = 0; c < columns_; ++c) {
            // A short row is filled up with empty columns: two values a and b where four columns
            // are read give "a~b~~".
            const auto column = c < row.size() ? columnText(row[c], c) : std::string();
            if (!column) return std::nullopt;
            if (c > 0) text += '~';
            text += *column;
        }
        // The key is the text before the first "~", which is the whole first column because
        // columnText() lets no "~" through. It is recorded only after every column passed, so a
        // faulty row does not claim its key.
        if (!keys_.insert(text.substr(0, text.find('~'))).second)
            return problem("comes twice in the update");
        return text;
    }

  private:
    std::optional<std::string> columnText(const json& value, size_t column) {
        // The column count tells reactions from substances, so the two counts must differ. In a
        // substance row a list falls through to scalarText() and is refused.
        const bool isList =
            columns_ == UpdateFile::kReactionColumns && kListColumns.contains(column);
        std::string text;
        if (isList && value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) {
                const auto item = scalarText(value[i]);
                // An empty item or one holding "_" would read back as a different list. The items
                // "a" and 2 become "a_2"; an empty list gives an empty column.
                if (!item || item->empty() || item->find('_') != std::string::npos)
                    return columnProblem(column, "holds an item that is no text or number "
                                                 "without \"_\"");
                text += (i > 0 ? "_" : "") + *item;
            }
        } else if (const auto scalar = scalarText(value)) {
            text = *scalar;
        } else {
            return columnProblem(column, "is no text, number or null");
        }
        // Runs on the joined text, so it covers list items as well. A separator inside a column
        // would shift the columns, rows or fields after it.
        if (text.find_first_of(kSeparators) != std::string::npos)
            return columnProblem(column, R"(holds one of "|", "*", "~")");
        // Through the cast, UTF-8 bytes above 127 do not turn negative and pass as no control
        // character.
        for (const char c : text)
            if (static_cast<unsigned char>(c) < 0x20)
                return columnProblem(column, "holds a control character");
        return text;
    }

    // Columns are numbered from 0 here, unlike rows.
    std::nullopt_t columnProblem(size_t column, const std::string& why) {
        return problem("column " + std::to_string(column) + " " + why);
    }

    // Returns nullopt so that a caller can record the problem and give up the row in one return
    // statement.
    std::nullopt_t problem(const std::string& why) {
        problems_.push_back(name_ + ": " + why);
        return std::nullopt;
    }

    const char* kind_;
    size_t columns_;
    std::vector<std::string>& problems_;
    std::string name_;           // of the row being read, for its problems
    std::set<std::string> keys_; // of the rows read
};

void readRows(const json& file, const char* field, const char* kind, size_t columns,
              std::vector<std::string>& rows, std::vector<std::string>& problems) {
    // A missing field is no fault in itself; an update with neither list is caught at the end of
    // read().
    if (!file.contains(field)) return;
    const json& list = file.at(field);
    if (!list.is_array()) {
        problems.push_back(std::string("\"") + field + "\" is no list of rows");
        return;
    }
    RowReader reader(kind, columns, problems);
    for (size_t i = 0; i < list.size(); ++i)
        if (auto text = reader.read(list[i], i)) rows.push_back(std::move(*text));
}

} // namespace

UpdateFile UpdateFile::read(const json& file) {
    UpdateFile update;
    if (!file.is_object()) {
        update.problems.emplace_back("the update is no JSON object");
        return update;
    }
    // Naming unknown fields keeps a misspelt "reaction" from being dropped without a word.
    for (const auto& [field, value] : file.items())
        if (field != "substances" && field != "reactions")
            update.problems.push_back("unknown field \"" + field + "\"");
    readRows(file, "substances", "substance", kSubstanceColumns, update.rows.substanceRows,
             update.problems);
    readRows(file, "reactions", "reaction", kReactionColumns, update.rows.reactionRows,
             update.problems);
    // Said only when nothing else is wrong, so a file whose rows all failed is not also called
    // empty.
    if (update.problems.empty() && update.rows.substanceRows.empty() &&
        update.rows.reactionRows.empty())
        update.problems.emplace_back("the update has no rows");
    return update;
}
