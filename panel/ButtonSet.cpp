/*
 * Animates three buttons in and out by writing their place and opacity from the frame number, and
 * manages a count badge on the middle one. The constructor builds the tree and gives each frame
 * the same script, layout, which also stops the clip at the two end frames and reports frame 1
 * through onRest.
 */
#include "panel/ButtonSet.h"

#include "panel/iBtnCo.h"
#include "platform/gui/TextField.h"

#include <algorithm>

namespace {

constexpr double kRestY = 698;
constexpr double kDrop = 150;
constexpr double kBadgeFont = 15, kLeastBadgeFont = 5;

} // namespace

ButtonSet::ButtonSet() : Clip("btnSet", kShown) {
    auto equip = std::make_shared<iBtnCo>("btnEquip", "panel", "btnEquip", QPointF(72, kRestY));
    auto sub = std::make_shared<iBtnCo>("btnSub", "panel", "btnSub", QPointF(184, kRestY));
    auto save = std::make_shared<iBtnCo>("btnSave", "panel", "btnSave", QPointF(296, kRestY));
    auto badge = std::make_shared<ArtObject>("NewNum", "panel", "badge");
    // As wide as the inside of the badge's circle.
    constexpr double kTextWidth = 26;
    auto text = std::make_shared<TextField>("txtNum", kTextWidth, 24);
    text->x = -kTextWidth / 2;
    text->y = -12;
    text->fontSize = kBadgeFont;
    text->bold = true;
    text->align = TextField::Align::Center;
    text->color = Qt::white;
    badge->addChild(text);
    badge->x = 34;
    badge->y = -34;
    badge->visible = false;
    badge->touchEnabled = false;
    sub->addChild(badge);
    for (const auto& b : {equip, sub, save}) addChild(b);
    // Plain pointers to objects the display tree holds.
    btnEquip = equip.get();
    btnSub = sub.get();
    btnSave = save.get();
    NewNum = badge.get();
    txtNum = text.get();
    for (int f = 1; f <= kShown; ++f) setScript(f, [this, f] { layout(f); });
}

void ButtonSet::layout(int frame) {
    // How far the buttons have gone toward hidden: 0 at rest, 1 hidden.
    double away = 0;
    // Frame 2 gives 1/13 and frame 14 gives 1; on the way back frame 16 gives 0.8 and frame 20
    // gives 0.
    if (frame >= kHideFrom && frame <= kHidden) away = (frame - 1.0) / (kHidden - 1);
    else if (frame == kHidden + 1)
        away = 1;
    else if (frame >= kShowFrom)
        away = 1 - (frame - kShowFrom + 1.0) / (kShown - kShowFrom + 1);
    const double eased = away * away * (3 - 2 * away);
    int i = 0;
    for (DisplayObject* b : {btnEquip, btnSub, btnSave}) {
        // A small stagger makes the set feel alive.
        const double own = std::clamp(eased * 1.15 - 0.075 * i++, 0.0, 1.0);
        // The factor 1.15 makes up for the largest delay, 2 x 0.075, so the third button also
        // arrives: at eased 0.5 the three stand at 0.575, 0.5 and 0.425.
        b->y = kRestY + own * kDrop;
        b->alpha = 1 - own;
    }
    if (frame == kHidden || frame == kShown) stop();
    if (frame == 1 && onRest) onRest();
}

void ButtonSet::showBadge(int count) {
    NewNum->visible = true;
    txtNum->setText(QString::number(count));
    // A long count is set smaller until it fits on one line.
    TextField digit("", txtNum->width, txtNum->height);
    digit.setText("0");
    digit.bold = true;
    // A wrapped count is taller than one digit of the same size and weight, so height shows
    // whether it fits. If no size fits, 5 stays.
    for (double size = kBadgeFont; size >= kLeastBadgeFont; --size) {
        txtNum->fontSize = digit.fontSize = size;
        if (txtNum->contentHeight() <= digit.contentHeight()) break;
    }
    txtNum->y = -txtNum->contentHeight() / 2;
}

void ButtonSet::hideBadge() {
    NewNum->visible = false;
}
