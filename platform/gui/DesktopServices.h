#pragma once

#include <QString>

class BandedPicture;

// The system services the app hands work to: the browser or mail program, and the photo
// album (on a desktop, the user's pictures folder).
class DesktopServices {
  public:
    virtual ~DesktopServices() = default;
    virtual bool openUrl(const QString& url);
    // Saves the picture as a new PNG in the album; the path written, or empty on failure.
    virtual QString addToAlbum(const BandedPicture& picture, const QString& baseName);

  protected:
    // Saves the picture in the folder (made when missing) under the name and the time.
    static QString saveStamped(const BandedPicture& picture, const QString& folder,
                               const QString& baseName);
};
