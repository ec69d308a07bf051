#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>

// Drawings that look the same from frame to frame, drawn once into a picture at the painter's
// scale and then set down pixel for pixel: a view hands over what it draws and a key that
// names everything that changes it. A turned, stretched or mirrored painter draws it
// directly.
class CachedDrawing {
  public:
    using Paint = std::function<void(QPainter&)>;

    // Draws what `paint` draws inside `box` (the painter's units) from the picture kept under
    // `key`, at its place to a quarter pixel. The drawing keeps inside the box: what falls
    // outside may be cut off.
    static void draw(QPainter& painter, const QString& key, const QRectF& box, const Paint& paint);
    // How many bytes the kept pictures hold.
    static qsizetype bytes();
};
