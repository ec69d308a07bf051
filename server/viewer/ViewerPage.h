#pragma once

#include "labfile/LabText.h"

#include <string>

class cDb;

// Where a viewer page is served: the service's public address ("https://host:port", no
// slash at the end) and the shared lab's id.
struct ViewerAddress {
    std::string base;
    std::string id;

    std::string page() const { return base + "/viewer?id=" + id; }
    std::string picture() const { return base + "/viewer/" + id + ".png"; }
};

// The web pages of the viewer of shared labs.
namespace ViewerPage {

// The page of a shared lab: its bench's picture, the apparatus with their contents, the
// equations of the formula strip and the four settings, with the link preview's tags. Every
// text of the lab is escaped.
std::string lab(const LabText& lab, const cDb& tables, const ViewerAddress& address);
// The page for an id that names no shared lab.
std::string notFound();
// The plain page sent when the bench's picture cannot be made now.
std::string pictureUnavailable();

} // namespace ViewerPage
