#include "bench/iLabel.h"

#include "bench/iLabelBg.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

iLabel::iLabel(const LabelHost& container) : DisplayObject("iLabel"), iDv(&container) {
    touchEnabled = false;
    touchChildren = false;
    iBg = std::make_shared<DisplayObject>("iBg");
    iBg->touchEnabled = false;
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
    for (auto it = iBox.begin(); it != iBox.end();) {
        it->second->iProg();
        it = it->second->iLife ? std::next(it) : iBox.erase(it);
    }
    const auto& stack = iDv->contents().cG();
    double h = 0;
    for (size_t k = stack.size(); k-- > 0;) {
        if (!(stack[k]->cMass > 0)) continue;
        const std::string key = "iBg" + std::to_string(k);
        auto& line = iBox[key];
        if (!line) {
            line = std::make_shared<iLabelBg>(*iDv, k);
            line->iProg();
            iBg->addChild(line);
        }
        line->y = -h;
        h += iLabelBg::kHeight - 5;
    }
}

std::vector<const iLabelBg*> iLabel::lines() const {
    std::vector<const iLabelBg*> out;
    for (const auto& c : iBg->children())
        if (const auto* line = dynamic_cast<const iLabelBg*>(c.get())) out.push_back(line);
    std::sort(out.begin(), out.end(), [](const iLabelBg* a, const iLabelBg* b) { return a->y < b->y; });
    return out;
}
