#pragma once

#include "platform/gui/DisplayObject.h"

#include "platform/gui/BandedPicture.h"

#include <optional>

class DesktopServices;
class SharePane;
class Stage;
class TextField;
class iBtnCo;
class iReport;

// The report window: the lab report on a ruled sheet with its date, a back button and a
// share button that opens the share pane (save as picture, send by mail).
class iReporter : public DisplayObject {
  public:
    static constexpr int kPictureWidth = 2048, kPictureHeight = 1536;
    static constexpr double kPictureScale = 2;

    iReporter(Stage& stage, DesktopServices& desktop, iReport& report);

    TextField* MainTxt;
    TextField* datetxt;
    iBtnCo* btnBack;
    iBtnCo* btnShare;
    std::shared_ptr<SharePane> pane;

    // Shows a report built by the recorder (lines broken by "\n") and its date.
    void showReport(const std::string& text, const std::string& date);
    // The window drawn on white at twice its size, its top-left corner at the origin; it is
    // drawn while it is written, so its controls must stay as they are until then.
    BandedPicture picture() const;

  private:
    void scrollTo(double y);
    void savePicture();
    void sendMail();

    DesktopServices& desktop_;
    iReport& report_;
    struct Drag {
        std::optional<double> grabY; // where a drag of the sheet began
        double grabScroll = 0;
    };
    std::shared_ptr<Drag> drag_ = std::make_shared<Drag>();
};
