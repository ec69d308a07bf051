#pragma once

#include "platform/gui/DesktopServices.h"

// The system services for a run with no window: links are written to the log instead of
// opened, and pictures are kept in the run's own data folder, never in the user's.
class HeadlessDesktopServices : public DesktopServices {
  public:
    explicit HeadlessDesktopServices(const QString& dataFolder);

    bool openUrl(const QString& url) override;
    QString addToAlbum(const BandedPicture& picture, const QString& baseName) override;

  private:
    QString pictures_; // the folder the album saves into
};
