#pragma once

#include "platform/gui/DisplayObject.h"

#include <QString>
#include <string>
#include <vector>

class TextField;

// One substance tile of the substance strip: its name over a swatch in the table's colour
// and pattern, a letter header shown while the strip is scrolled by its knob, and a badge
// for a substance that a cloud update brought.
class iElement : public DisplayObject {
  public:
    static constexpr double kWidth = 58;  // the tile's drawing, stage units
    static constexpr double kTop = -78;   // the drawing's top edge above the tile's origin
    static constexpr double kBottom = 34; // and its bottom edge below it

    // iSt: 0 mixture, 1 solid, 2 liquid, 3 gas.
    iElement(const QString& displayName, int state, int colour, int pattern, double opacity,
             const std::string& key, bool isNew);

    QString iRNm;           // display name, marked up
    std::string iNm;        // database key
    int iSt;                // state
    int iPt;                // pattern frame
    int iColor;             // 24-bit RGB
    double iAlp;            // 0 to 1
    bool iEnable = true;    // false: greyed, cannot be dragged
    bool userMade = false;  // a mixture the user stored
    std::vector<int> parts; // a mixture's components' colours, the first three shown

    DisplayObject* Btn;
    TextField* alphabet;
    DisplayObject* alphabetSec;
    DisplayObject* iNew;

    void setLetter(const QString& letter);
    void paint(QPainter& p) const override;
    QRectF ownBounds() const override { return QRectF(-kWidth / 2, kTop, kWidth, kBottom - kTop); }
};

// Paints a substance swatch: the colour at its opacity, a pattern by its frame (1 plain,
// 2 grains, 3 ripples, others dots) and a glassy highlight.
void paintSwatch(QPainter& p, const QRectF& box, int state, int colour, double opacity,
                 int pattern);
