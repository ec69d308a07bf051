#include "bench/iLabelBg.h"

#include "bench/CrispBlit.h"
#include "bench/iLabel.h"
#include "db/iSubscriptor.h"
#include "platform/gui/SvgArt.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <QFont>
#include <cmath>

namespace {

constexpr double kPill = 14; // height of the drawn line, stage units

// Keeps the fraction of a pixel a line falls at to a few steps, so few pictures are made.
double steppedFraction(double pixels) {
    return std::round((pixels - std::floor(pixels)) * 64) / 64;
}

} // namespace

iLabelBg::iLabelBg(const LabelHost& container, size_t stackIndex)
    : DisplayObject("iBg" + std::to_string(stackIndex)), iDv(&container), ids(stackIndex) {
    touchEnabled = false;
    const cDomain& world = container.world();
    sCol1 = world.sCol1;
    sCol2 = world.sCol2;
    sCol3 = world.sCol3;
    sCol4 = world.sCol4;
}

bool iLabelBg::iProg() {
    const cGroup& contents = iDv->contents();
    const auto& stack = contents.cG();
    if (ids >= stack.size() || stack[ids]->cMass < 0) {
        iLife = false;
        removeFromParent();
        return true;
    }
    const cMatter& m = *stack[ids];
    const int state = contents.cShow(ids, "cState").get<int>();
    const std::array<int, 5> colours{0xFFFFFF, sCol1, sCol2, sCol3, sCol4};
    const auto& fields = iDv->world().sLbAry;
    const size_t type = static_cast<size_t>(std::max(0, iDv->labelType()));
    const std::string field = type < fields.size() ? fields[type] : "";
    const std::string& recordName = m.cRName.empty() ? m.cName : m.cRName;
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
    return QString::number(number, 'g', 12);
}

void iLabelBg::draw(QPainter& p) const {
    const QTransform t = p.deviceTransform();
    const QPointF corner = t.map(QPointF(x, y));
    const Look look{std::abs(t.m11()),
                    QPointF(steppedFraction(corner.x()), steppedFraction(corner.y()))};
    if (pictureStale_ || !(look == pictureLook_)) {
        pictureStale_ = false;
        pictureLook_ = look;
        picture_ = clearPicture(QSizeF(kWidth + 1, kHeight + 1), look.scale);
        QPainter lp(&picture_);
        lp.setRenderHints(p.renderHints());
        lp.translate(look.fraction);
        lp.scale(look.scale, look.scale);
        drawLine(lp);
    }
    p.save();
    p.resetTransform();
    p.drawImage(QPointF(std::floor(corner.x()), std::floor(corner.y())), picture_);
    p.restore();
}

void iLabelBg::drawLine(QPainter& lp) const {
    // Lines overlap by 5 in the column: the pill keeps to the upper part of the box.
    lp.translate(kWidth / 2, kPill / 2);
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
