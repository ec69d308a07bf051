#pragma once

#include "platform/gui/DisplayObject.h"

#include <QImage>
#include <QString>

// Named elements of the SVG files compiled into the program, drawn centred on the origin
// and cached as pictures at the scale they are shown.
class SvgArt {
  public:
    // Size of an element (its bounds in the file); empty when the element is not there.
    static QSizeF size(const QString& file, const QString& element);
    // Draws the element centred on (0, 0) of the painter's space, scaled to fit `size`
    // when one is given.
    static void draw(QPainter& painter, const QString& file, const QString& element,
                     QSizeF size = {}, const ColorTint& tint = {}, double blur = 0);

    // While one lives, art is drawn without keeping its pictures: for a picture made once,
    // at a scale the screen does not show.
    class OneOff {
      public:
        OneOff();
        ~OneOff();
        OneOff(const OneOff&) = delete;
        OneOff& operator=(const OneOff&) = delete;
    };
};

// A display object that shows one SVG element.
class ArtObject : public DisplayObject {
  public:
    ArtObject(std::string name, QString file, QString element, QSizeF size = {});

    QString file, element;
    QSizeF size; // drawn size; the element's own size when empty

    void paint(QPainter& p) const override;
    // The element tinted and blurred, from the picture cache.
    void paintWith(QPainter& p, const ColorTint& tint, double blur) const;
    QRectF ownBounds() const override;
};
