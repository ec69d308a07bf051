/*
 * Keeps the ids of the reactions shown, oldest first, and paints the equation of the last one in a
 * rounded strip. Equations are looked up in the database by id when needed, so only ids are
 * stored.
 */
#include "panel/iFml.h"

#include "db/cDb.h"
#include "panel/ActionType.h"
#include "panel/iReport.h"

#include <QFont>
#include <QString>

namespace {

constexpr double kWidth = 560, kHeight = 46;

} // namespace

iFml::iFml(cDb& db, iReport& report) : DisplayObject("iFmls"), db_(db), report_(report) {
    touchEnabled = false;
}

void iFml::iShowFml(const std::string& reactionId, const std::string& container) {
    ids_.push_back(reactionId);
    // Only a newly shown reaction is reported; iLoad fills the list without adding to the report.
    report_.NewAction(ActionType::REACTION, db_.iGetFml(reactionId), container);
}

void iFml::iClear() { ids_.clear(); }

void iFml::iLoad(const std::vector<std::string>& ids, int count) {
    // A count beyond the end of the list takes all of it.
    ids_.assign(ids.begin(), ids.begin() + std::min<size_t>(ids.size(), static_cast<size_t>(count)));
}

QRectF iFml::ownBounds() const { return QRectF(-kWidth / 2, -kHeight / 2, kWidth, kHeight); }

void iFml::paint(QPainter& p) const {
    // With no reaction there is no strip, and back() below needs at least one id.
    if (ids_.empty()) return;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x18, 0x22, 200));
    p.drawRoundedRect(ownBounds(), kHeight / 2, kHeight / 2);
    p.setPen(QColor(0xEE, 0xF3, 0xF7));
    QFont font("DejaVu Sans");
    font.setPixelSize(22);
    p.setFont(font);
    p.drawText(ownBounds(), Qt::AlignCenter, QString::fromStdString(db_.iGetFml(ids_.back())));
    p.restore();
}
