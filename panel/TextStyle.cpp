/*
 * Builds the small pieces that panel screens are put together from: touchless text fields, placed
 * SVG art, and pill buttons with an icon and a word. The button builder places its art at the
 * origin, then hands it to the icon-and-text layout, which measures the words, centres the pair
 * and gets its text field from the same maker as plain labels. Nothing is kept between calls; the
 * parent given owns what is added.
 */
#include "panel/TextStyle.h"

#include "panel/iBtnCo.h"

#include <QFontMetricsF>

std::shared_ptr<TextField> makeText(std::string name, const QString& text, QRectF box,
                                    const TextStyle& style) {
    auto field = std::make_shared<TextField>(std::move(name), box.width(), box.height());
    field->x = box.left();
    field->y = box.top();
    field->setText(text);
    field->fontSize = style.size;
    field->color = style.color;
    field->bold = style.bold;
    field->align = style.align;
    field->touchEnabled = false;
    return field;
}

QRectF lineBox(QPointF centre, double width, double size) {
    const double height = size * 1.5;
    // The box reaches 0.62 of the size above the centre and 0.88 below: size 18 gives a height of
    // 27, from -11.16 to 15.84.
    return QRectF(centre.x() - width / 2, centre.y() - size * 0.62, width, height);
}

void addIconAndText(DisplayObject& onto, const std::shared_ptr<DisplayObject>& icon,
                    double iconWidth, const QString& text, const TextStyle& style) {
    constexpr double kGap = 10;
    QFont font("DejaVu Sans");
    font.setPixelSize(static_cast<int>(style.size));
    font.setBold(style.bold);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text) + 2;
    // With a 20 wide icon and 60 of text, left is -45, the icon's middle lands at -35 and the text
    // runs from -15 to 45.
    const double left = -(iconWidth + kGap + textWidth) / 2;
    icon->x = left + iconWidth / 2;
    icon->y = 0;
    icon->touchEnabled = false;
    onto.addChild(icon);
    TextStyle leftAligned = style;
    leftAligned.align = TextField::Align::Left;
    const QRectF line = lineBox(QPointF(0, 0), textWidth, style.size);
    onto.addChild(
        makeText("", text, line.translated(left + iconWidth + kGap - line.left(), 0), leftAligned));
}

std::shared_ptr<ArtObject> placedArt(std::string name, const QString& file, const QString& element,
                                     QPointF at) {
    auto a = std::make_shared<ArtObject>(std::move(name), file, element);
    a->x = at.x();
    a->y = at.y();
    return a;
}

std::shared_ptr<iBtnCo> pillButton(const char* name, const QString& file, const char* element,
                                   const char* icon, const QString& text, QPointF at,
                                   double iconWidth, const TextStyle& style) {
    auto b = std::make_shared<iBtnCo>(name, file, element, at);
    addIconAndText(*b, placedArt("", file, icon, QPointF()), iconWidth, text, style);
    return b;
}
