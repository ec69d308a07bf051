/*
 * Builds and paints one substance tile: a card with a swatch, a name fitted to one line where it
 * can be, a letter header and a badge. The constructor makes the children and keeps raw pointers
 * to some of them, which stay valid as long as they remain in the tree. paint draws the card and
 * leaves the swatch to paintSwatch, a free function that needs no tile; what it omits for a
 * mixture, paint adds as drops in the components' colours.
 */
#include "panel/iElement.h"

#include "bench/Palette.h"
#include "platform/gui/TextField.h"

#include <QPainterPath>
#include <cmath>

namespace {

// The press area: the whole tile.
class PressArea : public DisplayObject {
  public:
    explicit PressArea(QRectF box) : DisplayObject("Btn"), box_(box) {}
    // This object draws nothing, so the box it is given is its whole extent.
    QRectF ownBounds() const override { return box_; }

  private:
    QRectF box_;
};

QColor rgb(int colour, double alpha = 1) {
    QColor c((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

} // namespace

void paintSwatch(QPainter& p, const QRectF& box, int state, int colour, double opacity,
                 int pattern) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    if (state == 3) shape.addEllipse(box.adjusted(4, 4, -4, -4));
    else
        shape.addRoundedRect(box, 9, 9);
    // Glass first, then the substance in it: a faint colour still reads as a colour.
    p.fillPath(shape, QColor(255, 255, 255, 26));
    // A mixture gets no colour of its own here, and a faint substance is raised to 0.18 so that it
    // still shows.
    const double shown = state == 0 ? 0.0 : std::max(0.18, opacity);
    p.fillPath(shape, rgb(colour, shown));
    p.setClipPath(shape);
    p.setPen(QPen(rgb(0xFFFFFF, 0.35), 1.4));
    // State and pattern decide together: grains need a solid with pattern 2, ripples go to every
    // liquid and to pattern 3 in other states, and dots to the remaining gases. Anything else
    // stays plain.
    if (state == 1 && pattern == 2) {
        for (int i = 0; i < 14; ++i)
            p.drawEllipse(QPointF(box.left() + 6 + std::fmod(i * 17.3, box.width() - 10),
                                  box.top() + 6 + std::fmod(i * 11.7, box.height() - 10)),
                          1.6, 1.6);
    } else if (state == 2 || pattern == 3) {
        // The ripples begin 35% of the way down and lie 9 units apart, so a swatch 44 high gets
        // four.
        for (double yy = box.top() + box.height() * 0.35; yy < box.bottom(); yy += 9) {
            QPainterPath wave(QPointF(box.left(), yy));
            for (double xx = box.left(); xx <= box.right(); xx += 6)
                wave.lineTo(xx, yy + std::sin(xx * 0.5) * 1.4);
            p.drawPath(wave);
        }
    } else if (state == 3) {
        for (int i = 0; i < 8; ++i)
            p.drawEllipse(QPointF(box.center().x() + std::cos(i * 0.8) * box.width() * 0.25,
                                  box.center().y() + std::sin(i * 1.3) * box.height() * 0.22),
                          2.5, 2.5);
    }
    // The outline is centred on the edge of the shape; with the clip still on, its outer half
    // would be cut away.
    p.setClipping(false);
    QLinearGradient gloss(box.topLeft(), box.bottomLeft());
    gloss.setColorAt(0, QColor(255, 255, 255, 90));
    gloss.setColorAt(0.45, QColor(255, 255, 255, 0));
    p.fillPath(shape, gloss);
    p.setPen(QPen(rgb(0xEEF3F7, 0.8), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();
}

iElement::iElement(const QString& displayName, int state, int colour, int pattern, double opacity,
                   const std::string& key, bool isNew)
    : DisplayObject(key), iRNm(displayName), iNm(key), iSt(state), iPt(pattern), iColor(colour),
      iAlp(opacity) {
    auto press = std::make_shared<PressArea>(ownBounds());
    Btn = press.get();
    addChild(press);
    // The chooser's formula markup is set large; the tile shows it at a little over half, and
    // a formula too long for one line smaller still, so that it stays on one line.
    constexpr double kNameWidth = 112, kNameScale = 0.55, kWidestName = 200;
    auto name = std::make_shared<TextField>("SubName", kNameWidth, 60);
    name->setHtml(displayName);
    name->fontSize = 15;
    name->align = TextField::Align::Center;
    // Measured once and shared by all tiles, which works because they all use the same font size.
    // The probe has a subscript, so a formula with one still counts as a single line.
    static const double oneLine = [fontSize = name->fontSize] {
        TextField probe("", kWidestName, 60);
        probe.setHtml("H<sub>2</sub>");
        probe.fontSize = fontSize;
        return probe.contentHeight();
    }();
    while (name->contentHeight() > oneLine && name->width < kWidestName) name->width += 8;
    // The field was widened by 8 at a time up to 200 until the name fitted, and the scale shrinks
    // to match: 0.55 at a width of 112, about 0.43 at 144. The drawn width is thus 61.6 in every
    // case, and the x below centres it.
    name->scaleX = name->scaleY = kNameScale * kNameWidth / name->width;
    name->x = -kNameWidth * kNameScale / 2;
    name->y = 2;
    name->color = Palette::kText;
    name->touchEnabled = false;
    addChild(name);
    auto header = std::make_shared<DisplayObject>("alphabetSec");
    auto letter = std::make_shared<TextField>("alphabet", kWidth, 30);
    letter->x = -kWidth / 2;
    letter->y = kTop - 34;
    letter->fontSize = 22;
    letter->bold = true;
    letter->color = Palette::kAmber;
    letter->align = TextField::Align::Center;
    letter->touchEnabled = false;
    alphabet = letter.get();
    header->addChild(letter);
    header->visible = false;
    // Header and badge take no touches, so they can't get in the way of a press on the tile.
    header->touchEnabled = false;
    alphabetSec = header.get();
    addChild(header);
    auto badge = std::make_shared<TextField>("iNew", 40, 18);
    badge->x = 0;
    badge->y = kTop - 2;
    badge->setText("new");
    badge->fontSize = 11;
    badge->bold = true;
    badge->color = Palette::kAmber;
    badge->visible = isNew;
    badge->touchEnabled = false;
    iNew = badge.get();
    addChild(badge);
}

void iElement::setLetter(const QString& letter) {
    // Changes the text only; whether it is seen depends on alphabetSec.
    alphabet->setText(letter);
}

void iElement::paint(QPainter& p) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!iEnable) p.setOpacity(0.35);
    const QRectF card(-kWidth / 2, kTop, kWidth, kBottom - kTop);
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, QColor(0x3B, 0x4F, 0x63));
    fill.setColorAt(1, QColor(0x24, 0x32, 0x41));
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(fill);
    p.drawRoundedRect(card, 10, 10);
    // A square of 44 units, 7 in from the sides of the card.
    const QRectF swatch(-kWidth / 2 + 7, kTop + 8, kWidth - 14, kWidth - 14);
    paintSwatch(p, swatch, iSt, iColor, iAlp, iPt);
    if (userMade) {
        // The user's own: a ribbon across the corner.
        QPainterPath ribbon;
        ribbon.moveTo(kWidth / 2 - 18, kTop);
        ribbon.lineTo(kWidth / 2 - 8, kTop);
        ribbon.lineTo(kWidth / 2, kTop + 8);
        ribbon.lineTo(kWidth / 2, kTop + 18);
        ribbon.closeSubpath();
        p.fillPath(ribbon, QColor(0x2E, 0xC4, 0xB6));
    }
    if (iSt == 0) {
        // A mixture: three coloured drops in the glass.
        // A mixture: a drop of each of its first components in the glass.
        const size_t shown = std::min<size_t>(parts.size(), 3);
        for (size_t i = 0; i < shown; ++i) {
            // Centres the row on the swatch: three drops stand at -12, 0 and 12, two at -6 and 6.
            // The second hangs 6 lower.
            const double offset = (static_cast<double>(i) - (shown - 1) / 2.0) * 12;
            p.setPen(QPen(QColor(255, 255, 255, 120), 1));
            p.setBrush(rgb(parts[i]));
            p.drawEllipse(QPointF(swatch.center().x() + offset, swatch.center().y() + (i % 2) * 6),
                          5.5, 5.5);
        }
    }
    p.restore();
}
