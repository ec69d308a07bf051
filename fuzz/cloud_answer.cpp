// The cloud answer reader on any bytes: the answer is taken apart and each row turned into a
// table row and checked against the built-in tables, as an update does before the rows go in.
#include "db/CloudAnswer.h"
#include "db/CloudRowBatch.h"
#include "db/cDb.h"
#include "sim/cDomain.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const cDb& builtInTables() {
    static cDomain domain;
    static const cDb db(domain);
    return db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const cDb& db = builtInTables();
    const CloudAnswer answer =
        CloudAnswer::read(std::string(reinterpret_cast<const char*>(data), size));
    if (!answer.bringsUpdate()) return 0;
    const size_t rowCount = answer.substanceRows.size() + answer.reactionRows.size();
    if (answer.version.size() > CloudAnswer::kMaxVersionDigits || rowCount > CloudAnswer::kMaxRows)
        std::abort();
    CloudRowBatch rows(answer, db);
    rows.readAll();
    // Every row is either taken or refused with a reason.
    if (rows.substances.size() + rows.reactions.size() + rows.refused.size() != rowCount)
        std::abort();
    for (const auto& refused : rows.refused)
        if (refused.why.empty()) std::abort();
    return 0;
}
