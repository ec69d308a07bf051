#pragma once

#include "platform/gui/DisplayObject.h"

#include <QImage>
#include <map>
#include <memory>
#include <string>

class cDomain;
class cGroup;
class iLabelBg;

// What a label column reads of its container and of the panel's label settings.
class LabelHost {
  public:
    virtual ~LabelHost() = default;
    virtual const cGroup& contents() const = 0;
    virtual cDomain& world() const = 0;
    virtual bool labelsShown() const = 0;
    virtual int labelType() const = 0; // index into the world's label fields
};

// The label column above a container: one line per record of its contents with a mass,
// stacked from the bottom record upwards.
class iLabel : public DisplayObject {
  public:
    explicit iLabel(const LabelHost& container);

    const LabelHost* iDv;
    std::shared_ptr<DisplayObject> iBg;                    // holds the lines
    std::map<std::string, std::shared_ptr<iLabelBg>> iBox; // "iBg" + stack index to line
    bool isShow = false;

    void iProg();
    // The lines from the top of the column down.
    std::vector<const iLabelBg*> lines() const;

    // The lines are drawn as one picture, made again only when one of them changes.
    void paint(QPainter& p) const override;
    QRectF ownBounds() const override;

  private:
    int revision_ = 0; // counts the changes to what the lines show and where
    mutable QImage picture_;
    mutable int pictureRevision_ = -1;
    mutable double pictureScale_ = 0;
};
