/*
 * Builds a three-page clip whose frame scripts show the strip that belongs to the page. The
 * constructor parks it at the hidden height and goes to the closed page, where neither strip is
 * visible.
 */
#include "panel/ChooserTray.h"

#include "platform/gui/SvgArt.h"
#include "platform/gui/TextField.h"

namespace {

std::shared_ptr<DisplayObject> titledStrip(const char* name, const QString& title) {
    auto s = std::make_shared<DisplayObject>(name);
    auto heading = std::make_shared<TextField>("title", 400, 30);
    heading->setText(title);
    heading->fontSize = 18;
    heading->color = QColor(0x9F, 0xB3, 0xC4);
    heading->x = 24;
    heading->y = -8;
    heading->touchEnabled = false;
    s->addChild(heading);
    return s;
}

} // namespace

ChooserTray::ChooserTray() : Clip("iCreator", 3) {
    y = kHidden;
    auto bg = std::make_shared<ArtObject>("trayBg", "panel", "trayBg");
    bg->x = 512;
    bg->y = 85;
    addChild(bg);
    addChild(titledStrip("equipStrip", "Apparatus"));
    addChild(titledStrip("subStrip", "Substances"));
    for (int f = 1; f <= 3; ++f)
        setScript(f, [this, f] {
            // Looked up by name on each run, so these names must match those given in the
            // constructor.
            child("equipStrip")->visible = f == Apparatus;
            child("subStrip")->visible = f == Substances;
        });
    gotoAndStop(Closed);
}
