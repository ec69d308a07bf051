/*
 * Builds the share pane once, hidden, and then only shows or hides it. Parts are added from back
 * to front: the dimming layer, the card, then texts and buttons. The pane handles its own close
 * button, while the save and mail buttons are exposed as pointers for the owner to connect.
 */
#include "panel/SharePane.h"

#include "panel/TextStyle.h"
#include "panel/iBtnCo.h"
#include "platform/gui/Tween.h"

namespace {

const QPointF kCentre(512, 400);

std::shared_ptr<iBtnCo> pill(const char* name, const char* element, const char* icon,
                             const QString& text, double y, const QColor& ink) {
    return pillButton(name, "report", element, icon, text, QPointF(kCentre.x(), y), 32,
                      {20, ink, true});
}

std::shared_ptr<ArtObject> art(const char* element, QPointF at) {
    return placedArt("", "report", element, at);
}

} // namespace

SharePane::SharePane(Stage& stage) : DisplayObject("SharePane"), stage_(stage) {
    addChild(art("paneDim", QPointF(512, 384))); // takes the taps meant for the sheet below
    addChild(art("paneCard", kCentre));
    addChild(makeText("", "Share this report", lineBox(kCentre + QPointF(0, -118), 360, 24),
                      {24, Palette::kText, true}));
    auto save = pill("btnsa", "rpPillAmber", "icoCamera", "Save as picture", kCentre.y() - 40,
                     Palette::kInk);
    auto mail = pill("btnse", "rpPillSlate", "icoEnvelope", "Send by mail", kCentre.y() + 40,
                     Palette::kText);
    auto back =
        std::make_shared<iBtnCo>("btnback", "panel", "pClose", kCentre + QPointF(196, -126));
    // Each button is attached to the stage as well as added to the pane.
    for (const auto& b : {save, mail, back}) {
        addChild(b);
        b->attach(stage);
    }
    addChild(makeText("", "The picture goes into your photo album.",
                      lineBox(kCentre + QPointF(0, 112), 400, 14), {14, Palette::kMuted}));
    // These plain pointers stay valid because the pane's child list keeps the buttons alive.
    btnsa = save.get();
    btnse = mail.get();
    btnback = back.get();
    btnback->on(TouchKind::Click, [this](const TouchEvent&) { close(); });
    // The pane starts hidden and transparent.
    close();
}

void SharePane::open() {
    visible = true;
    // The fade can outlast the pane, so it holds a weak pointer and skips its step once the pane
    // is gone. This needs the pane to be owned by a shared pointer.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    Tween::run(
        stage_,
        [self](double a) {
            if (auto pane = self.lock()) pane->alpha = a;
        },
        0, 1, kFadeFrames);
}

void SharePane::close() {
    visible = false;
    alpha = 0;
}
