#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>

class DisplayObject;

// Paints a display tree with QPainter: each object in its place, at its opacity, with its
// colour tint and blur applied to it and its children together.
class Renderer {
  public:
    static void paint(QPainter& painter, const DisplayObject& root);
    // Redraws a region of a device that shows the stage through `stageToDevice` (the
    // painter's own units, pixels), over a background, in one pass over the tree.
    static void paintRegion(QPainter& painter, const DisplayObject& root, const QRegion& region,
                            const QTransform& stageToDevice, QColor background = Qt::black);
    // The tree drawn into a picture of the stage's size, scaled by `scale`.
    static QImage picture(const DisplayObject& root, double scale = 1,
                          QColor background = Qt::black);
};
