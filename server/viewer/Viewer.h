#pragma once

#include "server/LabStore.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class BenchPicture;
class cDb;

// An answer of the viewer: HTTP status, content type and body.
struct ViewerReply {
    int status = 200;
    std::string contentType;
    std::string body;
};

// The viewer of shared labs: "/viewer?id=ID", the lab's page, and "/viewer/ID.png", its
// bench's picture.
class Viewer {
  public:
    // The lab text stored under an id; none when no lab is.
    using LabLookup = std::function<std::optional<std::string>(const std::string& id)>;

    Viewer(LabLookup labs, const cDb& tables, BenchPicture& pictures);

    // The page of the lab with the id; `base` is the service's public address, for the link
    // preview's absolute picture address.
    ViewerReply page(const std::string& id, const std::string& base) const;
    // The picture named in the path after "/viewer/", such as "ID.png".
    ViewerReply picture(const std::string& fileName) const;
    // The same in two steps: the lab the name names, looked up in the store (none: 404), and
    // its picture, which may take the app seconds to draw and touches no store.
    struct PictureLab {
        std::string id, text;
        std::vector<PublishedUpdate> published; // the updates the app draws it with
    };
    std::optional<PictureLab> pictureLab(const std::string& fileName) const;
    static ViewerReply picture(BenchPicture& pictures, const PictureLab& lab);
    static ViewerReply notFound();

  private:
    std::optional<std::string> storedLab(const std::string& id) const;

    LabLookup labs_;
    const cDb& tables_;
    BenchPicture& pictures_;
};
