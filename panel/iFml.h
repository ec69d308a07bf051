#pragma once

#include "platform/gui/DisplayObject.h"

#include <string>
#include <vector>

class cDb;
class iReport;

// The formula strip: the equations of the reactions found, newest first.
class iFml : public DisplayObject {
  public:
    iFml(cDb& db, iReport& report);

    // Shows a reaction's equation and records it in the report.
    void iShowFml(const std::string& reactionId, const std::string& container);
    void iClear();
    const std::vector<std::string>& iGetFml() const { return ids_; }
    int iGetFmlN() const { return static_cast<int>(ids_.size()); }
    void iLoad(const std::vector<std::string>& ids, int count);

    void paint(QPainter& p) const override;
    QRectF ownBounds() const override;

  private:
    cDb& db_;
    iReport& report_;
    std::vector<std::string> ids_;
};
