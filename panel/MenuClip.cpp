/*
 * Builds the menu's cards once and then shows at most one of them, chosen by the clip's frame.
 * Frame 1 is the closed menu and each page in kPages has the frame two above its index; the frame
 * scripts set what is visible. Cards are laid out around the clip's origin, so their coordinates
 * are relative to the card's centre. Other code finds pages, buttons and marks by their names,
 * which have to stay in step with the arrays used here.
 */
#include "panel/MenuClip.h"

#include "panel/iBtnCo.h"
#include "platform/gui/TextField.h"

namespace {

constexpr double kCardHalfWidth = 320, kCardHalfHeight = 220;

// Takes the middle of the text's top edge and converts it to the field's left edge. The height
// allows 1.6 times the font size per line: two lines at 18 make 57.6 units.
std::shared_ptr<TextField> caption(const QString& text, double width, double size,
                                   QPointF centreTop, int lines = 1) {
    auto t = std::make_shared<TextField>("", width, size * 1.6 * lines);
    t->setText(text);
    t->fontSize = size;
    t->align = TextField::Align::Center;
    t->x = centreTop.x() - width / 2;
    t->y = centreTop.y();
    t->touchEnabled = false;
    return t;
}

// Makes the frame common to the pages: background, bold heading and a close button 36 units in
// from the top right corner, at (284, -184).
std::shared_ptr<DisplayObject> card(const char* label, const QString& title) {
    auto page = std::make_shared<DisplayObject>(label);
    auto bg = std::make_shared<ArtObject>("menuCard", "panel", "menuCard");
    page->addChild(bg);
    auto heading = caption(title, 500, 26, QPointF(0, -kCardHalfHeight + 26));
    heading->bold = true;
    page->addChild(heading);
    page->addChild(std::make_shared<iBtnCo>("pClose", "panel", "pClose",
                                            QPointF(kCardHalfWidth - 36, -kCardHalfHeight + 36)));
    return page;
}

std::shared_ptr<DisplayObject> toolPage() {
    auto page = card("Tool", "Tools");
    const QStringList names{"Ignite", "Freeze", "pH test", "Glass rod", "Thermometer", "Dropper"};
    for (int i = 0; i < 6; ++i) {
        // Three columns and two rows: i = 4 gives column 1 and row 1, so the point (0, 100).
        const QPointF at(-200 + (i % 3) * 200, -60 + (i / 3) * 160);
        auto button =
            std::make_shared<iBtnCo>(MenuClip::kTools[i], "panel", MenuClip::kTools[i], at);
        page->addChild(button);
        page->addChild(caption(names[i], 180, 17, at + QPointF(0, 54)));
        // HandTool::showMark looks this mark up by name on the "Tool" page and sets its
        // visibility, so it starts hidden. It overlaps the button's corner and takes no touches of
        // its own.
        auto marker = std::make_shared<ArtObject>(MenuClip::kToolMarkers[i], "panel", "toolMarker");
        marker->x = at.x() + 40;
        marker->y = at.y() - 40;
        marker->visible = false;
        marker->touchEnabled = false;
        page->addChild(marker);
    }
    return page;
}

std::shared_ptr<DisplayObject> resetPage() {
    auto page = card("Reset", "Clear the bench");
    // Room for the sentence's second line.
    page->addChild(caption("Every apparatus and substance on the bench will be removed.", 580, 18,
                           QPointF(0, -80), 2));
    auto button = std::make_shared<iBtnCo>("btnReset", "panel", "pillButton", QPointF(0, 70));
    // Positioned relative to the button. At size 22 the field is 35.2 high, so a top of -17
    // centres it on the button's origin.
    auto text = caption("Clear bench", 240, 22, QPointF(0, -17));
    text->bold = true;
    button->addChild(text);
    page->addChild(button);
    return page;
}

std::shared_ptr<DisplayObject> labelPage() {
    auto page = card("Label", "Labels");
    const QStringList names{"None", "Mass", "Volume", "Moles", "Temperature", "mol/L"};
    // One frame for each of the six tiles; selectLabel picks the frame and moves the ring.
    auto selector = std::make_shared<Clip>("Sel", 6);
    selector->touchEnabled = false;
    selector->addChild(std::make_shared<ArtObject>("ring", "panel", "labelSel"));
    page->addChild(selector);
    for (int i = 0; i < 6; ++i) {
        // Tiles stand 100 apart from x = -250 to 250. selectLabel repeats these numbers, so both
        // places must change together.
        const QPointF at(-250 + i * 100, 10);
        auto tile = std::make_shared<iBtnCo>(MenuClip::kLabelButtons[i], "panel", "labelTile", at);
        auto icon = std::make_shared<ArtObject>("icon", "panel", QString("iconLabel%1").arg(i + 1));
        tile->addChild(icon);
        page->addChild(tile);
        page->addChild(caption(names[i], 100, 15, at + QPointF(0, 52)));
    }
    return page;
}

// The dimmed stage behind an open card. It takes every tap that misses the card, so nothing
// beneath the card is reached while it is open.
std::shared_ptr<Clip> backdrop(QPointF clipAt) {
    auto dim = std::make_shared<Clip>("menuDim", 1);
    // The stage's rectangle in the clip's own coordinates: with the clip at (512, 400) it starts
    // at (-512, -400).
    const QRectF stage(-clipAt.x(), -clipAt.y(), 1024, 768);
    dim->setPainter([stage](QPainter& p, int) { p.fillRect(stage, QColor(5, 8, 11, 120)); }, stage);
    return dim;
}

} // namespace

MenuClip::MenuClip() : Clip("iMenu", 1 + static_cast<int>(kPages.size())) {
    x = 512;
    y = 400;
    // Needs x and y set first, since the backdrop works out its rectangle from them.
    addChild(backdrop(QPointF(x, y)));
    addChild(card("StSet1", "")); // the settings screen titles its own pages
    addChild(toolPage());
    addChild(resetPage());
    addChild(labelPage());
    for (size_t i = 0; i < kPages.size(); ++i) setLabel(kPages[i], static_cast<int>(i) + 2);
    // Every frame gets its script before gotoAndStop(1), which depends on it to hide the backdrop
    // and the cards. showPageOf looks up each name in kPages without a null check, so every entry
    // needs a card added above.
    for (int f = 1; f <= totalFrames(); ++f) setScript(f, [this, f] { showPageOf(f); });
    gotoAndStop(1);
    selectLabel(0);
}

// Finds a card whether or not it is open, which lets a tool set its mark while the menu is closed.
DisplayObject* MenuClip::page(const std::string& label) const {
    return child(label);
}

DisplayObject* MenuClip::page() const {
    const int f = currentFrame();
    // Frame 1 has no page and gives null; frame 3, for instance, gives kPages[1].
    return f >= 2 ? child(kPages[static_cast<size_t>(f - 2)]) : nullptr;
}

void MenuClip::showPageOf(int frame) {
    child("menuDim")->visible = frame != 1;
    for (size_t i = 0; i < kPages.size(); ++i)
        child(kPages[i])->visible = frame == static_cast<int>(i) + 2;
}

// Expects n from 0 to 5. For n = 3 the ring goes to frame 4 at x = 50, over the fourth tile.
void MenuClip::selectLabel(int n) {
    auto* selector = dynamic_cast<Clip*>(page("Label")->child("Sel"));
    selector->gotoAndStop(n + 1);
    selector->x = -250 + n * 100;
    selector->y = 10;
}
