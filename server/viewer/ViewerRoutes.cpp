#include "server/viewer/ViewerRoutes.h"

#include "server/WebService.h"
#include "server/viewer/BenchPicture.h"
#include "server/viewer/Viewer.h"
#include "server/viewer/ViewerTables.h"

#include <algorithm>
#include <cctype>

namespace {

// A host name or address with an optional port, and nothing else.
bool isHost(const std::string& text) {
    return !text.empty() && text.size() <= 255 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
               c == '[' || c == ']';
    });
}

Viewer viewerOver(LabStore& store, const cDb& tables, BenchPicture& pictures) {
    return Viewer([&store](const std::string& id) { return store.lab(id); }, tables, pictures);
}

WebResponse asResponse(ViewerReply reply) {
    WebResponse response{reply.status, std::move(reply.contentType), std::move(reply.body), {}, {}};
    // A shared lab never changes, so neither does its picture; a failed one is tried again.
    if (response.status == 200 && response.contentType == "image/png")
        response.headers.emplace_back("Cache-Control", "public, max-age=31536000, immutable");
    if (response.status == 503) response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

} // namespace

std::string publicBase(const WebRequest& request) {
    const auto host = request.headers.find("host");
    return "http://" + (host != request.headers.end() && isHost(host->second)
                            ? host->second
                            : std::string("127.0.0.1"));
}

void addViewerRoutes(WebService& service, ViewerTables& tables, BenchPicture& pictures) {
    service.route("/viewer", [&](const WebRequest& request, LabStore& store) {
        const std::string id = request.queryValue("id").value_or("");
        tables.catchUp(store);
        return asResponse(
            viewerOver(store, tables.tables(), pictures).page(id, publicBase(request)));
    });
    service.routeUnder("/viewer/", [&](const WebRequest& request, LabStore& store) {
        const std::string file = request.path.substr(std::string("/viewer/").size());
        auto lab = viewerOver(store, tables.tables(), pictures).pictureLab(file);
        if (!lab) return asResponse(Viewer::notFound());
        if (!pictures.kept(lab->id)) lab->published = store.updatesAfter(0);
        // Drawing a picture the app has not drawn yet takes seconds: it is drawn while the
        // service answers other requests.
        WebResponse drawn;
        drawn.later = [&pictures, lab = *lab] {
            return asResponse(Viewer::picture(pictures, lab));
        };
        return drawn;
    });
}
