/*
 * Shows one stack record as a name, coloured by state, and a chosen quantity. iProg turns the
 * record into name_, value_ and nameColor_ and reports whether any of them differs, which tells
 * the column to renew its picture. It also marks the line's own picture stale, and the next draw
 * takes that mark and repaints through drawLine. The line is bound to a stack index, not to a
 * matter, so it shows whatever record moves into that place.
 */
#include "bench/iLabelBg.h"

#include "bench/iLabel.h"
#include "db/iSubscriptor.h"
#include "platform/gui/SvgArt.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <QFont>
#include <cmath>
#include <utility>

namespace {

constexpr double kPill = 14; // height of the drawn line, stage units

} // namespace

iLabelBg::iLabelBg(const LabelHost& container, size_t stackIndex)
    : DisplayObject("iBg" + std::to_string(stackIndex)), iDv(&container), ids(stackIndex) {
    touchEnabled = false;
    const cDomain& world = container.world();
    // The colours are copied once: a later change of the world's colours does not reach a line
    // that already exists.
    sCol1 = world.sCol1;
    sCol2 = world.sCol2;
    sCol3 = world.sCol3;
    sCol4 = world.sCol4;
}

bool iLabelBg::iProg() {
    const cGroup& contents = iDv->contents();
    const auto& stack = contents.cG();
    // The line ends itself when the stack has shrunk to its index or below, or the mass is
    // negative. It returns true so that the column redraws without it; the owner still has to drop
    // its reference, told by iLife.
    if (ids >= stack.size() || stack[ids]->cMass < 0) {
        iLife = false;
        removeFromParent();
        return true;
    }
    const cMatter& m = *stack[ids];
    const int state = contents.cShow(ids, "cState").get<int>();
    // States 1 to 4 pick their own colour; index 0 is white, and the clamp below keeps a state
    // outside 0 to 4 from reading past the array.
    const std::array<int, 5> colours{0xFFFFFF, sCol1, sCol2, sCol3, sCol4};
    const auto& fields = iDv->world().sLbAry;
    // A negative type counts as 0, and one past the last field leaves the field empty, so the line
    // shows a name without a value.
    const size_t type = static_cast<size_t>(std::max(0, iDv->labelType()));
    const std::string field = type < fields.size() ? fields[type] : "";
    const std::string& recordName = m.cRName.empty() ? m.cName : m.cRName;
    // The subscripted name is made again only for a new record name, so the comparison has to come
    // before shownName_ is overwritten.
    const QString name =
        recordName == shownName_ ? name_ : QString::fromStdString(iSubscriptor::iSub(recordName));
    shownName_ = recordName;
    const QString value = field.empty() ? QString() : formatted(contents.cShow(ids, field));
    const QRgb colour = static_cast<QRgb>(colours[static_cast<size_t>(std::clamp(state, 0, 4))]);
    if (name == name_ && value == value_ && colour == nameColor_) return false;
    name_ = name;
    value_ = value;
    nameColor_ = colour;
    pictureStale_ = true;
    return true;
}

QString iLabelBg::formatted(const nlohmann::json& shown) {
    if (shown.is_string()) {
        // The text to be shown no longer comes from shownNumber_; clearing the flag makes a later
        // number be formatted even if it equals the old one.
        valueIsNumber_ = false;
        return QString::fromStdString(shown.get<std::string>());
    }
    if (!shown.is_number()) {
        valueIsNumber_ = false;
        return {};
    }
    const double number = shown.get<double>();
    if (valueIsNumber_ && number == shownNumber_) return value_;
    valueIsNumber_ = true;
    shownNumber_ = number;
    // Twelve significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    return QString::number(number, 'g', 12);
}

void iLabelBg::draw(QPainter& p) const {
    const bool changed = std::exchange(pictureStale_, false);
    picture_.draw(p, QRectF(x, y, kWidth, kHeight), changed, [this](QPainter& lp) {
        lp.translate(x, y);
        drawLine(lp);
    });
}

void iLabelBg::drawLine(QPainter& lp) const {
    // Lines overlap by 5 in the column: the pill keeps to the upper part of the box.
    lp.translate(kWidth / 2, kPill / 2);
    // The art is drawn about the origin, hence the shift to (59, 7) and back: it covers 0 to 118
    // across and 0 to 14 down.
    SvgArt::draw(lp, "vessels", "labelBg", QSizeF(kWidth, kPill));
    lp.translate(-kWidth / 2, -kPill / 2);
    QFont font("DejaVu Sans");
    font.setPixelSize(10);
    font.setBold(true);
    lp.setFont(font);
    lp.setPen(QColor::fromRgb(nameColor_));
    lp.drawText(QRectF(8, 0, 66, kPill), Qt::AlignVCenter | Qt::AlignLeft, name_);
    font.setBold(false);
    lp.setFont(font);
    lp.setPen(QColor(0xEE, 0xF3, 0xF7));
    lp.drawText(QRectF(60, 0, kWidth - 68, kPill), Qt::AlignVCenter | Qt::AlignRight, value_);
}
