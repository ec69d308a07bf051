/*
 * Lays text out through a QTextDocument built from HTML and draws it clipped to its box. Measuring
 * and painting share one cached document, rebuilt when an input to its look has changed. The input
 * field edits its text at a caret while focused, and paints through a temporary field.
 */
#include "platform/gui/TextField.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>

namespace {

// Font sizes in markup are point sizes at the stage's scale.
QString htmlFor(const TextField& field) {
    const QString alignment = field.align == TextField::Align::Center  ? "center"
                              : field.align == TextField::Align::Right ? "right"
                                                                       : "left";
    QString body = field.isRich() ? field.text() : field.text().toHtmlEscaped();
    // <font size='N'> means N units here, not the old HTML size steps.
    body.replace(QRegularExpression(R"(<font([^>]*)size\s*=\s*'(\d+)')"),
                 "<font\\1style='font-size:\\2px'");
    // The body goes in last, since a %1 or %4 inside the text would otherwise be filled by a later
    // arg call.
    return QString("<div align='%1' style='color:%2; font-size:%3px; font-weight:%4'>%5</div>")
        .arg(alignment, field.color.name(QColor::HexArgb))
        .arg(field.fontSize)
        .arg(field.bold ? 700 : 400)
        .arg(body);
}

} // namespace

TextField::TextField(std::string name, double width, double height)
    : DisplayObject(std::move(name)), width(width), height(height) {}

QTextDocument& TextField::laidOut() const {
    // Color, size and width are public and changed without a setter, so a change is found by
    // comparing the whole look.
    const Look look{text_, rich_, color, fontSize, width, bold, align};
    if (doc_ && look == docLook_) return *doc_;
    doc_ = std::make_shared<QTextDocument>();
    doc_->setDocumentMargin(0);
    doc_->setDefaultFont(QFont("DejaVu Sans"));
    doc_->setHtml(htmlFor(*this));
    doc_->setTextWidth(width);
    docLook_ = look;
    return *doc_;
}

double TextField::contentHeight() const {
    return laidOut().size().height();
}

double TextField::contentWidth() const {
    return laidOut().idealWidth();
}

void TextField::paint(QPainter& p) const {
    QTextDocument& doc = laidOut();
    p.save();
    p.setClipRect(ownBounds(), Qt::IntersectClip);
    // Shifted after the clip is set, so the box stays put while the text scrolls.
    p.translate(0, -scrollY);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, color);
    doc.documentLayout()->draw(&p, context);
    p.restore();
}

InputField::InputField(std::string name, double width, double height, int maxLength)
    : TextField(std::move(name), width, height), maxLength(maxLength) {}

void InputField::setText(const QString& text) {
    TextField::setText(text.left(maxLength));
    caret_ = static_cast<int>(text_.size());
}

void InputField::setCaret(int at) {
    caret_ = std::clamp(at, 0, static_cast<int>(text_.size()));
}

void InputField::typeText(const QString& typed) {
    if (!focused) return;
    // With a limit of 40 and 38 characters present, typing five keeps the first two.
    const QString fits = typed.left(maxLength - static_cast<int>(text_.size()));
    text_.insert(caret_, fits);
    caret_ += static_cast<int>(fits.size());
}

void InputField::backspace() {
    if (!focused || caret_ == 0) return;
    // The caret steps back first, so with caret 2 in "abc" index 1 goes and "ac" is left with
    // caret 1.
    text_.remove(--caret_, 1);
}

void InputField::deleteForward() {
    if (focused) text_.remove(caret_, 1);
}

void InputField::paint(QPainter& p) const {
    p.save();
    p.setPen(QPen(QColor(0x2E, 0xC4, 0xB6), focused ? 2 : 1));
    p.setBrush(QColor(0x10, 0x18, 0x20, 200));
    p.drawRoundedRect(ownBounds(), 8, 8);
    p.restore();
    p.save();
    // Centres one line taken as 1.3 font sizes high: height 40 and size 18 give 8.3.
    p.translate(10, (height - fontSize * 1.3) / 2);
    TextField inner("", width - 20, height);
    inner.color = color;
    inner.fontSize = fontSize;
    // The bar goes into a copy, so it never counts as text.
    inner.setText(focused ? QString(text_).insert(caret_, '|') : text_);
    inner.paint(p);
    p.restore();
}
