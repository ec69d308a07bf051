/*
 * Answers two request paths from a LabStore: one gives the updates above the client's version, the
 * other checks an uploaded lab and stores it.
 */
#include "server/CloudLabRoutes.h"

#include "server/LabUpload.h"
#include "server/UpdateAnswer.h"
#include "server/WebService.h"

namespace {

WebResponse answerUpdate(const WebRequest& request, LabStore& store) {
    const auto version = clientVersion(request.queryValue("v"));
    if (!version) return WebResponse::text(400, "malformed version\n");
    return WebResponse::text(200, updateAnswer(store.updatesAfter(*version)));
}

WebResponse storeLab(const WebRequest& request, LabStore& store) {
    const auto id = request.queryValue("object");
    const auto content = request.queryValue("content");
    // No refusal means that id and content are both present, so they can be dereferenced below.
    if (const auto refusal = LabUpload::refusal(request.queryValue("act"), id, content))
        return WebResponse::text(refusal->status, refusal->why + "\n");
    // A lab already stored with the same content is answered like a new one, so an upload can be
    // repeated.
    if (store.putLab(*id, *content) == LabPut::conflict)
        return WebResponse::text(409, "the id holds another lab\n");
    return WebResponse::text(200, "OK");
}

} // namespace

void addCloudLabRoutes(WebService& service) {
    service.route("/CloudLab/DDbRequest.aspx", answerUpdate);
    service.route("/CloudLab/LabSend.aspx", storeLab);
}
