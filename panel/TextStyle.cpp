#include "panel/TextStyle.h"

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
    return QRectF(centre.x() - width / 2, centre.y() - size * 0.62, width, height);
}
