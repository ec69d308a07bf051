#include "db/cCloudLab.h"

#include "db/CloudRowFormat.h"
#include "db/NewItemsBadge.h"
#include "db/TextSplit.h"
#include "db/cDb.h"

#include <climits>
#include <cmath>

namespace {

// A whole, non-negative count.
int countOf(const std::string& text) {
    const double n = cloudNumber(text).value_or(0);
    return n < 0 ? 0 : static_cast<int>(std::min(std::floor(n), double(INT_MAX)));
}

// Each non-empty "*"-separated row of a field, split into its "~"-separated columns.
template <typename Add> void eachRow(const std::string& rows, Add&& add) {
    for (const auto& row : splitText(rows, '*'))
        if (!row.empty()) add(splitText(row, '~'));
}

std::string withoutTrailingSlash(std::string address) {
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

} // namespace

cCloudLab::cCloudLab(HttpClient& http, std::string serviceBase)
    : http_(http), base_(withoutTrailingSlash(std::move(serviceBase))) {}

void cCloudLab::iSetPan(NewItemsBadge* panel, cDb& db) {
    iPan = panel;
    cDbs = &db;
}

void cCloudLab::cLoad(std::function<void(const CloudUpdate&)> finished) {
    auto tell = [finished = std::move(finished)](const CloudUpdate& update) {
        if (finished) finished(update);
    };
    if (base_.empty() || !cDbs) {
        tell(CloudUpdate::failure(base_.empty() ? "no cloud service address is set"
                                                : "no database"));
        return;
    }
    const std::vector<QueryItem> query{{"v", cDbs->cCloudVersion.value_or("null")}};
    request_ = http_.get(base_ + kUpdatePath, query, [this, tell](const HttpResponse& response) {
        // A failed request changes nothing; the next start asks again.
        tell(response.ok ? cAnswer(response.body) : CloudUpdate::failure(response.error));
    });
}

CloudUpdate cCloudLab::cAnswer(const std::string& answer) {
    const auto fields = splitText(answer, '|');
    CloudUpdate update;
    update.status = answer.empty() ? "N" : fields[0];
    if (update.status != "A" || !cDbs) return update;

    // The version first, so an answer whose rows fail is not asked for again.
    update.version = pieceAt(fields, 1);
    cDbs->cSaveVersion(*update.version);
    update.announced = countOf(pieceAt(fields, 2));
    if (iPan) iPan->iShowNewNum(update.announced);
    // Substance rows before reaction rows, which name them.
    eachRow(pieceAt(fields, 3), [&](const std::vector<std::string>& columns) {
        (cDbs->cAddReq(columns) ? update.substances : update.refused).push_back(columns[0]);
    });
    eachRow(pieceAt(fields, 4), [&](const std::vector<std::string>& columns) {
        (cDbs->cAddReqR(columns) ? update.reactions : update.refused).push_back(columns[0]);
    });
    return update;
}
