/*
 * Builds a card of art, texts and a button over a dimmed stage, and fades it out once closed. The
 * button and outside callers both go through close(), which starts the frames whose scripts do the
 * fading.
 */
#include "app/iWelcome.h"

#include "panel/iBtnCo.h"
#include "platform/gui/TextField.h"

#include <utility>

namespace {

std::shared_ptr<TextField> text(const QString& content, double size, double y, bool bold = false) {
    auto t = std::make_shared<TextField>("", 680, size * 3.2);
    t->setText(content);
    t->fontSize = size;
    t->bold = bold;
    t->align = TextField::Align::Center;
    // Half of the 680 width, so the text is centred on the card's origin.
    t->x = -340;
    t->y = y;
    t->touchEnabled = false;
    return t;
}

} // namespace

iWelcome::iWelcome(std::function<void()> done) : Clip("iWc", kFrames) {
    x = 512;
    y = 384;
    addChild(std::make_shared<ArtObject>("welcomeCard", "intro", "welcomeCard"));
    addChild(text("Welcome to your lab", 30, 30, true));
    addChild(text("Take glassware from the apparatus tray, drag substances into it, then heat, "
                  "mix and test. Every reaction you find lands on the formula board.",
                  17, 80));
    auto button = std::make_shared<iBtnCo>("btnDone", "intro", "btnDone", QPointF(0, 190));
    button->addChild(text("Start", 22, -18, true));
    addChild(button);
    button->on(TouchKind::Click, [this](const TouchEvent&) { close(); });
    setPainter(
        [](QPainter& p, int) { p.fillRect(QRectF(-512, -384, 1024, 768), QColor(5, 8, 11, 150)); },
        QRectF(-512, -384, 1024, 768));
    // Frame 21 gives t = 20/39, about 0.51: alpha 0.49 and scale 1.03.
    for (int f = 2; f <= kFrames; ++f)
        setScript(f, [this, f] {
            const double t = (f - 1.0) / (kFrames - 1);
            alpha = 1 - t;
            scaleX = scaleY = 1 + 0.06 * t;
        });
    setScript(kFrames, [this, done = std::move(done)] {
        // Stops first so that the clip does not play on; removal comes last, after done has run.
        stop();
        done();
        removeFromParent();
    });
}

bool iWelcome::close() {
    // Past frame 1 the card is already closing; without a parent it is gone.
    if (currentFrame() != 1 || !parent()) return false;
    play();
    return true;
}
