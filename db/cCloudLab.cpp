/*
 * Turns an answer of the cloud service into table rows and store records. cLoad sends the
 * database's version, and cAnswer reads the reply and, when it brings an update, puts it in
 * applying_ as a job that applySlice carries through its steps in order: read, put, hand, write,
 * writing. The store's callback fills the job's written flag, and only then does finish tell the
 * outcome and drop the job. iSetPan has to come before cLoad, as no request is sent without a
 * database.
 */
#include "db/cCloudLab.h"

#include "db/NewItemsBadge.h"
#include "db/cDb.h"

namespace {

// Every slash at the end goes, since kUpdatePath starts with one; an address of slashes alone
// becomes empty, which cLoad takes as no service.
std::string withoutTrailingSlash(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

} // namespace

// An answer being applied, and who hears the outcome.
struct cCloudLab::Applying {
    // rows is built from the member answer, because read is already moved from; members are
    // initialised in declaration order, so answer has to stay declared before rows.
    Applying(CloudAnswer read, const cDb& db, std::function<void(const CloudUpdate&)> done)
        : answer(std::move(read)), rows(answer, db), finished(std::move(done)) {}

    enum class Step { read, put, hand, write, writing };

    CloudAnswer answer;
    CloudRowBatch rows;
    std::function<void(const CloudUpdate&)> finished;
    Step step = Step::read;
    CloudUpdate update; // what the read rows bring
    size_t handed = 0;  // rows handed to the store so far
    // Whether the store wrote the rows, once it has told; shared with the store's callback,
    // which may outlive the job.
    std::shared_ptr<std::optional<bool>> written = std::make_shared<std::optional<bool>>();
};

cCloudLab::cCloudLab(HttpClient& http, std::string serviceBase, std::ostream& messages)
    : http_(http), base_(withoutTrailingSlash(std::move(serviceBase))), messages_(messages) {}

// Defaulted here, where Applying is complete, as its unique_ptr needs to destroy it.
cCloudLab::~cCloudLab() = default;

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
        if (response.ok) cAnswer(response.body, tell);
        else
            tell(CloudUpdate::failure(response.error));
    });
}

void cCloudLab::cAnswer(const std::string& text, std::function<void(const CloudUpdate&)> finished) {
    CloudAnswer answer = CloudAnswer::read(text);
    // Refers to the parameter, which moves into the job further down, so tell is for the early
    // returns only.
    auto tell = [&finished](const CloudUpdate& update) {
        if (finished) finished(update);
    };
    if (!answer.refusal.empty()) {
        messages_ << "corvane: the cloud update is refused: " << answer.refusal << "\n";
        tell(CloudUpdate::failure("refused: " + answer.refusal));
        return;
    }
    // One job at a time: an update that arrives while another is being applied has its status told
    // and its rows left out.
    if (!answer.bringsUpdate() || !cDbs || applying_) {
        CloudUpdate update;
        update.status = answer.status;
        tell(update);
        return;
    }
    applying_ = std::make_unique<Applying>(std::move(answer), *cDbs, std::move(finished));
    if (runSlices) runSlices([this] { return applySlice(); });
    else
        while (!applySlice()) {
        }
}

bool cCloudLab::applySlice() {
    if (!applying_) return true;
    Applying& job = *applying_;
    switch (job.step) {
    case Applying::Step::read:
        if (job.rows.read(kSliceBudget)) {
            // Before the put step, because cPutUpdate moves the rows away and empties the batch.
            noteRows(job);
            job.step = Applying::Step::put;
        }
        return false;
    case Applying::Step::put:
        cDbs->cPutUpdate(job.rows);
        job.step = Applying::Step::hand;
        return false;
    case Applying::Step::hand:
        // job.handed carries the position from slice to slice, so each one goes on where the last
        // stopped.
        if (cDbs->cKeepUpdateRows(job.update, job.handed, kSliceBudget))
            job.step = Applying::Step::write;
        return false;
    case Applying::Step::write:
        cDbs->cKeepUpdate(job.answer.version, [written = job.written](bool ok) { *written = ok; });
        job.step = Applying::Step::writing;
        // Leaves the switch instead of returning, so that an outcome told at once, as happens
        // without a store, ends the job in this same slice.
        break;
    case Applying::Step::writing:
        // Slices run back to back wait for the write; slices a frame apart look in on it.
        cDbs->cFinishWrites(!runSlices);
        break;
    }
    if (!job.written->has_value()) return false;
    finish(job);
    return true;
}

void cCloudLab::finish(Applying& job) {
    CloudUpdate update = std::move(job.update);
    if (**job.written) {
        if (iPan) iPan->iShowNewNum(update.announced);
    } else {
        update.error = "the update cannot be saved now; it is kept for this run and saved at "
                       "the next write";
    }
    // Taken out before reset destroys the job and called after it, so that applying_ is free again
    // when the listener runs.
    const auto finished = std::move(job.finished);
    applying_.reset();
    if (finished) finished(update);
}

void cCloudLab::noteRows(Applying& job) {
    CloudUpdate& update = job.update;
    update.status = job.answer.status;
    update.version = job.answer.version;
    update.announced = job.answer.announced;
    // cKeepUpdateRows later finds the rows by these names alone, so they have to be the keys that
    // cPutUpdate files them under: nm for a substance, key for a reaction.
    for (const auto& s : job.rows.substances) update.substances.push_back(s.row.at("nm"));
    for (const auto& r : job.rows.reactions) update.reactions.push_back(r.key);
    for (const auto& refused : job.rows.refused) {
        messages_ << "corvane: the cloud row " << refused.key << " is refused: " << refused.why
                  << "\n";
        update.refused.push_back(refused.key);
    }
}
