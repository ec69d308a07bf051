/*
 * Fills a tray page with a scrolling strip of substance tiles, one kind at a time, and puts the
 * chosen substance into a container. The database is read afresh at each rebuild, which replaces
 * the tiles and restores the saved strip position. A press starts on a tile, but the stage's moves
 * and releases decide what it becomes: a tap for details, a sideways drag with a fling, or a pull
 * downwards that takes the substance out. Strip and knob each follow the other, depending on which
 * is dragged.
 */
#include "panel/SubstanceChooser.h"

#include "bench/ActionType.h"
#include "bench/NumberText.h"
#include "bench/Palette.h"
#include "bench/iBase.h"
#include "bench/iLab.h"
#include "bench/iReport.h"
#include "db/CGN.h"
#include "db/cDb.h"
#include "db/iSubscriptor.h"
#include "panel/ChooserTray.h"
#include "panel/eAlpha.h"
#include "panel/iDragger.h"
#include "panel/iElement.h"
#include "panel/iPan.h"
#include "panel/panNote.h"
#include "platform/gui/Stage.h"
#include "platform/gui/TextField.h"
#include "platform/sound/SoundPlayer.h"
#include "sim/cDevice.h"
#include "sim/cDomain.h"
#include "sim/cGroup.h"
#include "sim/cMatter.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kStripY = 112;  // tiles' origin in the tray
constexpr double kScrollY = 164; // the scroll bar in the tray
constexpr double kKnobWidth = 64;
constexpr const char* kTabNames[] = {"Mixtures", "Solids", "Liquids", "Gases"};

// A missing or non-numeric value gives the fallback, and a fractional number loses its fraction.
int intOr(const nlohmann::json& v, int fallback) {
    return v.is_number() ? v.get<int>() : fallback;
}
double numberOr(const nlohmann::json& v, double fallback) {
    return v.is_number() ? v.get<double>() : fallback;
}

// The kind tabs: four pills down the left of the page, the chosen one lit.
std::shared_ptr<Clip> kindTabs() {
    auto tabs = std::make_shared<Clip>("iTS", 4);
    tabs->setPainter(
        [](QPainter& p, int frame) {
            p.setRenderHint(QPainter::Antialiasing);
            // Pills are 34 high and 42 apart, so the four end at 3 * 42 + 34 = 160; the bounds
            // given below leave a margin around that. Frames count from 1, hence i + 1 when
            // looking for the lit one.
            for (int i = 0; i < 4; ++i) {
                const QRectF pill(0, i * 42.0, 100, 34);
                p.setBrush(i + 1 == frame ? QColor(0x2E, 0xC4, 0xB6) : QColor(0x2D, 0x3E, 0x50));
                p.setPen(QPen(QColor(255, 255, 255, i + 1 == frame ? 0 : 30), 1));
                p.drawRoundedRect(pill, 17, 17);
            }
        },
        QRectF(-6, -6, 112, 180));
    for (int i = 0; i < 4; ++i) {
        // The names go1 to go4 are how buildPage finds these children to connect their clicks, so
        // both loops must cover the same numbers.
        auto go = std::make_shared<DisplayObject>("go" + std::to_string(i + 1));
        auto word = std::make_shared<TextField>("", 100, 24);
        word->y = i * 42.0 + 6;
        word->setText(kTabNames[i]);
        word->fontSize = 15;
        word->bold = true;
        word->align = TextField::Align::Center;
        word->color = Palette::kText;
        go->addChild(word);
        tabs->addChild(go);
    }
    return tabs;
}

// The scroll bar's track and knob.
class Track : public DisplayObject {
  public:
    Track() : DisplayObject("scroll") {}
    void paint(QPainter& p) const override {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 22));
        // The track is longer than the knob's travel by one knob width, because the knob's x is
        // its left edge and runs from 0 to kWindow.
        p.drawRoundedRect(QRectF(0, -2, SubstanceChooser::kWindow + kKnobWidth, 4), 2, 2);
    }
    QRectF ownBounds() const override {
        return QRectF(0, -3, SubstanceChooser::kWindow + kKnobWidth, 6);
    }
};

class Knob : public DisplayObject {
  public:
    Knob() : DisplayObject("knob") {}
    void paint(QPainter& p) const override {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0xC4, 0xB6));
        p.drawRoundedRect(QRectF(0, -4, kKnobWidth, 8), 4, 4);
    }
    // A finger-sized grip around the thin knob.
    QRectF ownBounds() const override { return QRectF(-6, -18, kKnobWidth + 12, 36); }
};

// The page's back: covers the tiles that slide out of the window.
class WindowEdges : public DisplayObject {
  public:
    // Touches are off so that this cover does not catch the taps meant for the tiles.
    WindowEdges() : DisplayObject("subEdges") { touchEnabled = false; }
    void paint(QPainter& p) const override {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1E, 0x2A, 0x37));
        // Only the part left of the window is painted, ending 2 units before kLeft. It hides tiles
        // that have scrolled out on that side, and the tabs are added later so that they lie on
        // top.
        p.drawRoundedRect(QRectF(4, 8, SubstanceChooser::kLeft - 6, 170), 16, 16);
    }
    QRectF ownBounds() const override { return QRectF(0, 8, 1024, 170); }
};

// The grams of each component of a stored mixture in an amount of it: the stored proportions
// of its solids and liquids (of its gases only when it has nothing else; the air of the
// container it came from is not part of it).
std::vector<std::pair<std::string, double>> storedShares(const StoredMixture& mixture,
                                                         double amount) {
    // True when at least one component is not a gas. Gases are then left out of both the total and
    // the result.
    const bool condensed = std::any_of(mixture.mix.begin(), mixture.mix.end(),
                                       [](const auto& m) { return m->cState != 3; });
    double total = 0;
    for (const auto& m : mixture.mix)
        if (!condensed || m->cState != 3) total += m->cMass;
    // With 30 g of a solid, 10 g of a liquid and 5 g of a gas stored, the total is 40, so an
    // amount of 20 g gives 15 g and 5 g and no gas. A total of zero gives an empty list, which
    // also avoids dividing by it.
    std::vector<std::pair<std::string, double>> parts;
    if (total <= 0) return parts;
    for (const auto& m : mixture.mix)
        if (!condensed || m->cState != 3) parts.emplace_back(m->cName, m->cMass / total * amount);
    return parts;
}

} // namespace

SubstanceChooser::SubstanceChooser(iPan& pan, DisplayObject& page) : pan_(pan) {
    buildPage(page);
    // The handlers sit on the stage, because a finger soon leaves the tile it pressed, and may
    // outlive this object. They hold a weak token and do nothing once the chooser is gone.
    std::weak_ptr<bool> alive = alive_;
    pan.iStage.on(TouchKind::Move, [this, alive](const TouchEvent& e) {
        if (!alive.expired()) tileMove(e);
    });
    pan.iStage.on(TouchKind::End, [this, alive](const TouchEvent& e) {
        if (!alive.expired() && e.id == 0) tileEnd();
    });
}

SubstanceChooser::~SubstanceChooser() = default;

// The order of adding is the order of drawing: strip, cover, tabs, scroll bar and finally the
// note, which must lie above the rest.
void SubstanceChooser::buildPage(DisplayObject& page) {
    auto window = std::make_shared<DisplayObject>("subWindow");
    // This offset makes a strip x of kStart put the strip's left end at kLeft on the page.
    // showDetail adds the same offset back.
    window->x = kLeft - kStart;
    window->y = kStripY;
    strip = std::make_shared<DisplayObject>("subItems");
    strip->x = elex;
    window->addChild(strip);
    page.addChild(window);
    if (DisplayObject* heading = page.child("title")) heading->visible = false; // the tabs say it
    page.addChild(std::make_shared<WindowEdges>());
    iTS = kindTabs();
    iTS->x = 12;
    iTS->y = 22;
    iTS->gotoAndStop(iRankTp);
    for (int i = 1; i <= 4; ++i)
        iTS->child("go" + std::to_string(i))->on(TouchKind::Click, [this, i](const TouchEvent&) {
            rank(i);
        });
    page.addChild(iTS);
    scroll = std::make_shared<Track>();
    scroll->x = kLeft;
    scroll->y = kScrollY;
    knob = std::make_shared<Knob>();
    knob->alpha = 0.5;
    scroll->addChild(knob);
    knob->on(TouchKind::Begin, [this](const TouchEvent&) { scmd(); });
    // The bar stays hidden until pCD has filled the strip.
    scroll->visible = false;
    page.addChild(scroll);
    movNote = std::make_shared<panNote>(
        pan_.myDb, [this](const std::string& key) { return pan_.getFml(key); });
    movNote->y = 196;
    page.addChild(movNote);
}

double SubstanceChooser::stripWidth() const {
    return static_cast<double>(iEle.size()) * kTileStep;
}

// The lowest and highest x the strip may have. If the tiles are 300 wider than the window, it runs
// from kStart - 300 to kStart; if they fit, both ends are kStart and the strip cannot move.
std::pair<double, double> SubstanceChooser::range() const {
    const double w = stripWidth();
    return w > kWindow ? std::pair{kStart - (w - kWindow), kStart} : std::pair{kStart, kStart};
}

void SubstanceChooser::clampStrip() {
    const auto [low, high] = range();
    strip->x = std::clamp(strip->x, low, high);
}

// Rebuilds the strip for the current tab. The pressed tile is forgotten first, since the pointer
// would otherwise refer to a tile that is being removed.
void SubstanceChooser::pCD() {
    pressed_ = nullptr;
    stripDragged_ = false;
    for (const auto& tile : iEle) strip->removeChild(tile);
    iEle.clear();
    // A rebuild of the same tab keeps its scroll position, because elex holds the last one saved.
    strip->x = elex;
    stopMove();
    iTS->gotoAndStop(iRankTp);
    scroll->visible = true;
    // Cleared so that the first tile gets its letter even if the previous build ended on the same
    // one.
    prealphabet.clear();
    const cDb& db = pan_.myDb;
    std::vector<std::string> keys;
    for (const auto& [key, row] : db.SDb) keys.push_back(key);
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) <
               0;
    });
    for (const std::string& key : keys) {
        const int state = intOr(db.cLoad(key, "cState"), 0);
        // Tab 1 takes state 0 (mixtures), tab 2 state 1 (solids), tab 3 state 2 (liquids) and tab
        // 4 state 3 (gases). A row without a numeric state counts as 0 and appears among the
        // mixtures.
        if (state != iRankTp - 1) continue;
        const auto& row = db.SDb.at(key).row;
        const std::string name = row.value("nm", key);
        const QString shown =
            QString::fromStdString(CGN::markup(CGN::Ch2(row.value("htmlnm", key))));
        // Missing values fall back to white, pattern 1 and full opacity. The pattern is looked up
        // by state, so a liquid reads "ptn2".
        addTile(key, name, shown, state, intOr(db.cLoad(key, "Col"), 0xFFFFFF),
                intOr(db.cLoad(key, "ptn" + std::to_string(state)), 1),
                numberOr(db.cLoad(key, "Alp"), 1), row.contains("isNew"), true);
    }
    if (iRankTp == 1) {
        // The user's stored mixtures follow the preset ones, in the order they were stored.
        std::vector<const StoredMixture*> stored;
        for (const auto& [key, mixture] : db.MDb) stored.push_back(&mixture);
        std::sort(stored.begin(), stored.end(), [](auto* a, auto* b) { return a->id < b->id; });
        // The name is escaped before it becomes markup, so one like "a<b" shows as typed. A
        // mixture with no components gets a disabled tile: it cannot be pulled out, though a tap
        // still opens its note.
        for (const StoredMixture* m : stored)
            addTile(m->nm2, m->nm,
                    QString::fromStdString(
                        CGN::markup({{QString::fromStdString(m->nm).toHtmlEscaped().toStdString(),
                                      CGN::kTextSize}})),
                    0, 0xFFFFFF, 1, 1, false, !m->mix.empty());
    }
    // Only now is the strip's width known, so the restored position is clamped here, and the knob
    // is then set from the result.
    clampStrip();
    iScroll();
}

// A stored mixture takes precedence over a database row with the same key. An unknown key gives an
// empty list, and a database component without a colour counts as white.
std::vector<int> SubstanceChooser::componentColours(const std::string& key) const {
    const cDb& db = pan_.myDb;
    std::vector<int> colours;
    if (const auto stored = db.MDb.find(key); stored != db.MDb.end()) {
        for (const auto& m : stored->second.mix) colours.push_back(m->cColor);
        return colours;
    }
    const auto row = db.SDb.find(key);
    if (row == db.SDb.end()) return colours;
    for (const auto& part : row->second.row.value("mix", nlohmann::json::array()))
        if (part.is_string())
            colours.push_back(intOr(db.cLoad(part.get<std::string>(), "Col"), 0xFFFFFF));
    return colours;
}

void SubstanceChooser::addTile(const std::string& key, const std::string& name,
                               const QString& shown, int state, int colour, int pattern,
                               double opacity, bool isNew, bool enabled) {
    QString display = shown;
    display.remove('_');
    auto tile = std::make_shared<iElement>(display, state, colour, pattern, opacity, key, isNew);
    tile->iEnable = enabled;
    tile->userMade = pan_.myDb.MDb.count(key) != 0;
    if (state == 0) tile->parts = componentColours(key);
    const std::string letter = name.substr(0, 1);
    // Only the first tile of a run gets the letter: Acetone, Alum, Borax give "A", nothing, "B".
    // It is compared with the tile added just before, so tiles must be added in display order.
    tile->setLetter(letter != prealphabet ? QString::fromStdString(letter) : QString());
    prealphabet = letter;
    // The tile is not yet in iEle, so the size is its index: the third tile stands at 2.5 steps,
    // the middle of its slot.
    tile->x = kTileStep * static_cast<double>(iEle.size()) + kTileStep / 2;
    tile->y = -5;
    connectTile(*tile);
    strip->addChild(tile);
    iEle.push_back(tile);
}

void SubstanceChooser::connectTile(iElement& tile) {
    // The tile is captured by reference, which holds because the handler belongs to the tile's own
    // button. Only the first finger counts, and a press also halts a strip that is still gliding.
    tile.Btn->on(TouchKind::Begin, [this, &tile](const TouchEvent& e) {
        if (e.id != 0 || pan_.iTap) return;
        stopMove();
        pressed_ = &tile;
        pressAt_ = e.stagePos;
        lastX_ = e.stagePos.x();
        moves_ = 0;
        movesp = 0;
    });
}

// A drag of the knob comes first, then a strip drag already begun; otherwise the move decides what
// the press turns into.
void SubstanceChooser::tileMove(const TouchEvent& e) {
    if (e.id != 0) return;
    if (knobDragged_) {
        // Half a knob width is taken off so that the knob's middle follows the finger: 132 units
        // right of the bar's start gives a knob x of 100.
        scmm(e.stagePos.x() - scroll->x - kKnobWidth / 2);
        return;
    }
    if (!pressed_) return;
    ++moves_;
    // The last step is kept because it becomes the speed of the fling on release.
    movesp = e.stagePos.x() - lastX_;
    lastX_ = e.stagePos.x();
    if (stripDragged_) {
        strip->x += movesp;
        clampStrip();
        iScroll();
        return;
    }
    const double away = std::abs(e.stagePos.x() - pressAt_.x());
    const double origin = pressed_->localToStage(QPointF()).y();
    if (away < 50) {
        // While the finger is less than 50 units to the side, going more than 20 below the tile's
        // origin pulls the substance out. At 50 or more the press becomes a strip drag, and the
        // strip starts to follow from the next move.
        if (e.stagePos.y() > origin + 20 && pressed_->iEnable) {
            iElement& tile = *pressed_;
            // The press is cleared before the tile is handed on, so the release that follows
            // neither opens the note nor starts a fling.
            pressed_ = nullptr;
            pRel(0);
            closeNote();
            pan_.cCreateTap(tile);
        }
    } else {
        pDrag();
    }
}

// A press without any move is a tap and opens the note. One that moved but became neither a drag
// nor a pull ends with no effect.
void SubstanceChooser::tileEnd() {
    if (knobDragged_) scmu();
    if (!pressed_) return;
    iElement& tile = *pressed_;
    pressed_ = nullptr;
    if (stripDragged_) pRel(movesp);
    else if (moves_ == 0)
        showDetail(tile);
}

void SubstanceChooser::pDrag() {
    stopMove();
    closeNote();
    stripDragged_ = true;
}

// Saves the position, then lets the strip glide on if the last step was larger than 2. The speed
// is limited to 60 units a frame either way, and a speed of 0 only ends the drag.
void SubstanceChooser::pRel(double speed) {
    stripDragged_ = false;
    elex = strip->x;
    if (std::abs(speed) <= 2) return;
    gomovesp = std::clamp(speed, -60.0, 60.0);
    fling_ = pan_.iStage.runUntil([this] {
        double& s = gomovesp;
        if (std::abs(s) <= 0.3) {
            fling_ = 0;
            return true;
        }
        strip->x += s;
        // Each frame takes off a twentieth of the speed plus a fixed 0.05, so 20 becomes 18.95.
        // The fixed part makes slow glides end soon, and below about 0.3 the glide stops.
        s -= s > 0 ? (s + 1) / 20 : (s - 1) / 20;
        const auto [low, high] = range();
        // This is tested before clamping, which would hide that the strip had passed its end.
        // Reaching an end stops the glide at once.
        const bool out = strip->x < low || strip->x > high;
        clampStrip();
        iScroll();
        elex = strip->x;
        if (!out) return false;
        s = 0;
        // The handler ends by returning true, so its number is cleared here and stopMove will not
        // try to remove it again.
        fling_ = 0;
        return true;
    });
}

// With no glide running this only zeroes the speed, so callers need not check first.
void SubstanceChooser::stopMove() {
    if (fling_) pan_.iStage.removeFrameHandler(fling_);
    fling_ = 0;
    gomovesp = 0;
}

// Sets the knob from the strip. With tiles 300 wider than the window and the strip moved 75 to the
// left, the knob stands at a quarter of kWindow; if all tiles fit, it stays at 0.
void SubstanceChooser::iScroll() {
    const double w = stripWidth();
    knob->x = w > kWindow ? kWindow * (kStart - strip->x) / (w - kWindow) : 0;
}

void SubstanceChooser::scmd() {
    closeNote();
    stopMove();
    knobDragged_ = true;
    // While the knob is held, the letters are shown on those tiles that begin a new one, as a
    // guide for fast scrolling.
    for (const auto& tile : iEle) tile->alphabetSec->visible = !tile->alphabet->text().isEmpty();
    eAlpha::iAlpha(pan_.iStage, iTS, 1);
    knob->alpha = 1;
}

// The reverse of iScroll: sets the strip from the knob. Clamping the knob to 0..kWindow already
// keeps the strip within its range, so it is not clamped again.
void SubstanceChooser::scmm(double knobX) {
    const double w = stripWidth();
    knob->x = std::clamp(knobX, 0.0, kWindow);
    if (w > kWindow) strip->x = kStart - knob->x / kWindow * (w - kWindow);
    elex = strip->x;
}

void SubstanceChooser::scmu() {
    knobDragged_ = false;
    for (const auto& tile : iEle) tile->alphabetSec->visible = false;
    eAlpha::iAlpha(pan_.iStage, iTS, 2);
    knob->alpha = 0.5;
}

// The position is reset before pCD runs, because pCD puts the strip at elex; the new tab thus
// opens at its first tile.
void SubstanceChooser::rank(int tab) {
    iRankTp = tab;
    elex = kStart;
    closeNote();
    pCD();
}

void SubstanceChooser::showDetail(const iElement& tile) {
    noteName = tile.iRNm.toStdString();
    noteName2 = tile.iNm;
    // Adds the tile's place in the strip, the strip's own x and the window's offset to get a page
    // position, then keeps it between 160 and 864, the same distance from both sides of a 1024
    // wide page.
    movNote->x = tile.x + 48 + strip->x + kLeft - kStart;
    movNote->x = std::clamp(movNote->x, 160.0, 864.0);
    movNote->open(noteName, noteName2);
}

void SubstanceChooser::closeNote() {
    movNote->close();
}

void SubstanceChooser::ReportSub(const std::string& amount, const std::string& name,
                                 const std::string& state, const std::string& container) {
    pan_.myLab.myReport->NewAction(ActionType::ADDSUB, amount, name, state, container);
}

// The key is tried as a stored mixture, then as a database mixture, and last as a single
// substance. Without a device or contents to fill, nothing is added or reported.
void SubstanceChooser::AddChem(iBase& o, double amount, const iElement& tile) {
    auto* device = dynamic_cast<cDevice*>(o.cDv.get());
    if (!device || !device->cMt) return;
    cDomain& world = *pan_.myLab.cDm;
    cGroup& contents = *device->cMt;
    const cDb& db = pan_.myDb;
    const std::string& key = tile.iNm;
    if (const auto stored = db.MDb.find(key); stored != db.MDb.end()) {
        contents.cAddMixture(storedShares(stored->second, amount), world.sTemp, 1);
        ReportSub(numberText(amount) + "g", stored->second.nm, "", o.iUID);
    } else if (const auto row = db.SDb.find(key); row != db.SDb.end() && row->second.isMixture) {
        contents.cAddMixture(row->second.mixtureParts(amount), world.sTemp, 1);
        ReportSub(numberText(amount) + "g", iSubscriptor::iSub(key), "", o.iUID);
    } else {
        auto m = world.cCreatMatter(key, amount, world.sTemp);
        // If no matter could be made, this leaves before the sound, the report and the redraw.
        if (!m) return;
        contents.cAddSub(m, 1, true);
        if (m->cState == 1) pan_.myLab.sound->play("Solid");
        if (m->cState == 2) pan_.myLab.sound->play("Liquid");
        // Liquids are reported by volume, mass divided by density: 50 g at a density of 1.25 gives
        // "40ml". Other states are reported in grams.
        const std::string text =
            m->cState == 2 ? numberText(amount / m->cDensity) + "ml" : numberText(amount) + "g";
        ReportSub(text, iSubscriptor::iSub(key), std::to_string(m->cState), o.iUID);
    }
    // The redraw comes last, once the contents have changed.
    o.iSubRefresh();
}
