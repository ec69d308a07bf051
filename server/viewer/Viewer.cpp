/*
 * Turns a lab id or a picture's file name into a reply: the id is checked, its text looked up, and
 * a page or PNG made from it. A malformed id and an unknown one give the same 404 page.
 */
#include "server/viewer/Viewer.h"

#include "labfile/LabText.h"
#include "server/LabUpload.h"
#include "server/viewer/BenchPicture.h"
#include "server/viewer/ViewerPage.h"

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";

} // namespace

ViewerReply Viewer::notFound() {
    return {404, kHtml, ViewerPage::notFound()};
}

Viewer::Viewer(LabLookup labs, const cDb& tables, BenchPicture& pictures)
    : labs_(std::move(labs)), tables_(tables), pictures_(pictures) {}

std::optional<std::string> Viewer::storedLab(const std::string& id) const {
    // The shape is checked first, so text that is no lab id never reaches the store.
    if (!LabUpload::isLabId(id)) return std::nullopt;
    return labs_(id);
}

ViewerReply Viewer::page(const std::string& id, const std::string& base) const {
    const auto text = storedLab(id);
    if (!text) return notFound();
    return {200, kHtml, ViewerPage::lab(LabTextFormat::read(*text), tables_, {base, id})};
}

ViewerReply Viewer::picture(const std::string& fileName) const {
    const auto lab = pictureLab(fileName);
    return lab ? picture(pictures_, *lab) : notFound();
}

std::optional<Viewer::PictureLab> Viewer::pictureLab(const std::string& fileName) const {
    constexpr std::string_view suffix = ".png";
    // A bare ".png" holds no id and is refused; "ab.png", 6 characters less the suffix's 4, leaves
    // "ab".
    if (fileName.size() <= suffix.size() || !fileName.ends_with(suffix)) return std::nullopt;
    const std::string id = fileName.substr(0, fileName.size() - suffix.size());
    auto text = storedLab(id);
    if (!text) return std::nullopt;
    // The updates stay empty here; the route fills them in when the picture must be drawn.
    return PictureLab{id, std::move(*text), {}};
}

ViewerReply Viewer::picture(BenchPicture& pictures, const PictureLab& lab) {
    auto png = pictures.png(lab.id, lab.text, lab.published);
    // The lab exists, so this is a passing 503 and not a 404.
    if (!png) return {503, kHtml, ViewerPage::pictureUnavailable()};
    return {200, "image/png", std::move(*png)};
}
