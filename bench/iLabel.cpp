/*
 * Keeps a column of lines in step with a container's stack and paints it as one cached picture. On
 * each iProg the lines reread their records, ended lines are dropped, new ones are made and all
 * are given their heights. A difference raises revision_, which paint compares with the number its
 * picture was made from. iBox finds a line by stack index and iBg holds it for drawing, so an
 * ended line has to leave both.
 */
#include "bench/iLabel.h"

#include "bench/iLabelBg.h"
#include "platform/gui/CrispBlit.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

iLabel::iLabel(const LabelHost& container) : DisplayObject("iLabel"), iDv(&container) {
    touchEnabled = false;
    touchChildren = false;
    iBg = std::make_shared<DisplayObject>("iBg");
    iBg->touchEnabled = false;
    iBg->visible = false; // the column draws its lines itself
    addChild(iBg);
    visible = false;
}

void iLabel::iProg() {
    const bool wanted = iDv->labelsShown();
    if (wanted != isShow) {
        isShow = wanted;
        visible = wanted;
    }
    if (!isShow) return;
    bool changed = false;
    // A line whose record is gone has already detached itself from iBg within its own iProg; the
    // erase lets go of the other reference.
    for (auto it = iBox.begin(); it != iBox.end();) {
        changed |= it->second->iProg();
        it = it->second->iLife ? std::next(it) : iBox.erase(it);
    }
    const auto& stack = iDv->contents().cG();
    double h = 0;
    // The last record lies at y 0 and earlier ones climb in steps of 15, the height of 20 less an
    // overlap of 5: three records with mass sit at 0, -15 and -30.
    for (size_t k = stack.size(); k-- > 0;) {
        if (!(stack[k]->cMass > 0)) continue;
        const std::string key = "iBg" + std::to_string(k);
        auto& line = iBox[key];
        if (!line) {
            line = std::make_shared<iLabelBg>(*iDv, k);
            line->iProg();
            iBg->addChild(line);
            changed = true;
        }
        changed |= line->y != -h;
        line->y = -h;
        h += iLabelBg::kHeight - 5;
    }
    if (changed) ++revision_;
}

std::vector<const iLabelBg*> iLabel::lines() const {
    std::vector<const iLabelBg*> out;
    for (const auto& c : iBg->children())
        if (const auto* line = dynamic_cast<const iLabelBg*>(c.get())) out.push_back(line);
    std::sort(out.begin(), out.end(),
              [](const iLabelBg* a, const iLabelBg* b) { return a->y < b->y; });
    return out;
}

// Lines at 0, -15 and -30 give a box from -30 down to 20, 50 high. Without lines the box is null
// and paint stops there.
QRectF iLabel::ownBounds() const {
    double top = 0;
    for (const auto& c : iBg->children()) top = std::min(top, c->y);
    return iBg->children().empty() ? QRectF()
                                   : QRectF(0, top, iLabelBg::kWidth, -top + iLabelBg::kHeight);
}

void iLabel::paint(QPainter& p) const {
    const QRectF box = ownBounds();
    if (box.isNull()) return;
    const double scale = deviceScale(p);
    if (picture_.isNull() || revision_ != pictureRevision_ ||
        std::abs(scale - pictureScale_) > 0.01) {
        pictureRevision_ = revision_;
        pictureScale_ = scale;
        picture_ = clearPicture(box.size(), scale);
        QPainter lp(&picture_);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.setRenderHint(QPainter::TextAntialiasing);
        lp.scale(scale, scale);
        // The column reaches into negative y, so its top is moved to the picture's first row.
        lp.translate(-box.topLeft());
        for (const iLabelBg* line : lines()) line->draw(lp);
    }
    drawCrisp(p, box, picture_);
}
