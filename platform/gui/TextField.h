#pragma once

#include "platform/gui/DisplayObject.h"

#include <QColor>
#include <QString>
#include <memory>

class QTextDocument;

// Text with simple markup (<font color='#666666' size='17'>, <b>, <br>), laid out in a box
// whose top-left corner is the origin.
class TextField : public DisplayObject {
  public:
    enum class Align { Left, Center, Right };

    TextField(std::string name, double width, double height);

    QString text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    void setHtml(const QString& html) {
        text_ = html;
        rich_ = true;
    }
    bool isRich() const { return rich_; }

    double width, height;
    QColor color = QColor(0xEE, 0xF3, 0xF7);
    double fontSize = 18;
    bool bold = false;
    Align align = Align::Left;
    double scrollY = 0; // how far the text is moved up inside its box

    // The height of the whole text laid out in the box's width, and the width of its widest
    // line.
    double contentHeight() const;
    double contentWidth() const;
    void paint(QPainter& p) const override;
    QRectF ownBounds() const override { return QRectF(0, 0, width, height); }

  protected:
    QString text_;
    bool rich_ = false;

  private:
    // The text laid out for its markup and width; laid out again only when either changes,
    // not on every frame it is drawn.
    QTextDocument& laidOut() const;

    // What the laid-out text was made from.
    struct Look {
        QString text;
        bool rich;
        QColor color;
        double fontSize, width;
        bool bold;
        Align align;
        bool operator==(const Look&) const = default;
    };
    mutable std::shared_ptr<QTextDocument> doc_;
    mutable Look docLook_{};
};

// A text field the user types into while it has the focus.
class InputField : public TextField {
  public:
    InputField(std::string name, double width, double height, int maxLength = 40);

    bool focused = false;
    int maxLength;
    std::function<void()> onEnter;

    // Sets the text with the caret at its end.
    void setText(const QString& text);
    // Characters before the caret, where typing goes.
    int caret() const { return caret_; }
    void setCaret(int at);
    // Typing goes in at the caret; Backspace takes the character before it, Delete the one
    // after it.
    void typeText(const QString& typed);
    void backspace();
    void deleteForward();
    void paint(QPainter& p) const override;

  private:
    int caret_ = 0;
};
