#pragma once

#include "bench/Palette.h"
#include "platform/gui/SvgArt.h"
#include "platform/gui/TextField.h"

class iBtnCo;

#include <memory>
#include <string>

// How a word or a line of the panel's screens is set.
struct TextStyle {
    double size = 18;
    QColor color = Palette::kText;
    bool bold = false;
    TextField::Align align = TextField::Align::Center;
};

// A text that takes no touches, laid out in `box` (in its parent's space).
std::shared_ptr<TextField> makeText(std::string name, const QString& text, QRectF box,
                                    const TextStyle& style);

// An icon and a line of text beside it, the pair centred on the origin of `onto`.
void addIconAndText(DisplayObject& onto, const std::shared_ptr<DisplayObject>& icon,
                    double iconWidth, const QString& text, const TextStyle& style);

// A picture of an SVG element placed at `at` (in its parent's space).
std::shared_ptr<ArtObject> placedArt(std::string name, const QString& file, const QString& element,
                                     QPointF at);

// A pill-shaped button with an icon and a word on it.
std::shared_ptr<iBtnCo> pillButton(const char* name, const QString& file, const char* element,
                                   const char* icon, const QString& text, QPointF at,
                                   double iconWidth, const TextStyle& style);

// The box of one line of text of that size, `width` wide, centred on `centre`.
QRectF lineBox(QPointF centre, double width, double size);
