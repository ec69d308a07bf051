/*
 * Shows a card of facts about one substance that grows out of a tile and shrinks back over 20
 * frames. open stores the name and key and starts playing; fill looks the texts up once the clip
 * stops on kOpened, and from there two buttons switch between the value rows and the reactions. An
 * entry with state 0 gets a composition list instead, without buttons. Children are hidden on the
 * other frames, so fill and the page methods turn on what their page needs.
 */
#include "panel/panNote.h"

#include "bench/NumberText.h"
#include "bench/Palette.h"
#include "db/cDb.h"
#include "panel/TextStyle.h"
#include "platform/gui/TextField.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kFrames = 20;
constexpr double kWidth = 340, kHeight = 270;
// Spans 52 to 218, the same area as the five value rows, so a page shows either the body or the
// rows.
constexpr double kBodyTop = 52, kBodyHeight = kHeight - 104; // the reactions' box

std::shared_ptr<TextField> words(const char* shown, QRectF box, double size, QColor colour,
                                 TextField::Align align = TextField::Align::Left) {
    return makeText("", shown, box, {size, colour, false, align});
}

// A small flat button with a word on it.
class NoteButton : public DisplayObject {
  public:
    NoteButton(std::string name, QRectF box) : DisplayObject(std::move(name)), box_(box) {}
    bool selected = false;
    QRectF ownBounds() const override { return box_; }
    void paint(QPainter& p) const override {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x2E, 0xC4, 0xB6), 1.5));
        p.setBrush(selected ? QColor(0x2E, 0xC4, 0xB6) : QColor(0x1C, 0x27, 0x33));
        p.drawRoundedRect(box_, box_.height() / 2, box_.height() / 2);
    }

  private:
    QRectF box_;
};

const char* const kRowNames[] = {"Molar mass", "Density", "Melting point", "Boiling point",
                                 "Solubility"};
const char* const kRowUnits[] = {"g/mol", "g/mL", "", "", "g/100g"};

// A value that is not a number, or is 10000 or more, gives an empty text.
std::string temperatureText(const nlohmann::json& v) {
    if (!v.is_number() || v.get<double>() >= 10000) return "";
    return numberText(v.get<double>()) + "\u2103";
}

} // namespace

panNote::panNote(const cDb& db, std::function<std::string(const std::string&)> reactionsOf)
    : Clip("movNote", kFrames), db_(db), reactionsOf_(std::move(reactionsOf)) {
    auto t = makeText("title", "", QRectF(-kWidth / 2 + 18, 14, kWidth - 80, 28),
                      {19, Palette::kText, true, TextField::Align::Left});
    title = t.get();
    addChild(t);
    // rows, names, kRowNames and kRowUnits run in parallel: entry i of each belongs to the same
    // row. Labels and units are made with an empty name, which is how fill tells them from the
    // other children.
    TextField** rows[] = {&txtMm, &txtDensity, &txtMp, &txtBp, &txtSolu};
    const char* names[] = {"txtMm", "txtDensity", "txtMp", "txtBp", "txtSolu"};
    for (int i = 0; i < 5; ++i) {
        const double y = 58 + i * 34;
        addChild(words(kRowNames[i], QRectF(-kWidth / 2 + 18, y, 130, 24), 14, Palette::kMuted));
        auto value = makeText(names[i], "", QRectF(0, y - 2, 100, 26),
                              {17, Palette::kText, true, TextField::Align::Right});
        *rows[i] = value.get();
        addChild(value);
        addChild(words(kRowUnits[i], QRectF(104, y + 1, 60, 22), 12, Palette::kMuted));
    }
    auto body =
        makeText("txtBody", "", QRectF(-kWidth / 2 + 18, kBodyTop, kWidth - 36, kBodyHeight),
                 {13.5, Palette::kText, false, TextField::Align::Left});
    txtBody = body.get();
    // A long list scrolls under the finger.
    body->touchEnabled = true;
    body->on(TouchKind::Begin, [this](const TouchEvent& e) {
        // Finger position plus scroll stays constant during a drag: a grab at 200 with a scroll of
        // 30 stores 230, and moving up to 180 gives a scroll of 50.
        scrollFrom_ = e.stagePos.y() + txtBody->scrollY;
        scrolling_ = true;
    });
    body->on(TouchKind::Move, [this](const TouchEvent& e) {
        if (!scrolling_) return;
        // Content of 250 in the box of 166 can scroll by 84. Shorter content gives 0, as
        // std::clamp needs an upper bound that is not below the lower one.
        const double most = std::max(0.0, txtBody->contentHeight() - kBodyHeight);
        txtBody->scrollY = std::clamp(scrollFrom_ - e.stagePos.y(), 0.0, most);
    });
    body->on(TouchKind::End, [this](const TouchEvent&) { scrolling_ = false; });
    addChild(body);
    auto data = std::make_shared<NoteButton>("btnData", QRectF(-130, kHeight - 42, 120, 30));
    auto fml = std::make_shared<NoteButton>("btnFml", QRectF(10, kHeight - 42, 120, 30));
    data->addChild(words("Data", QRectF(-130, kHeight - 36, 120, 24), 14, Palette::kText,
                         TextField::Align::Center));
    fml->addChild(words("Reactions", QRectF(10, kHeight - 36, 120, 24), 14, Palette::kText,
                        TextField::Align::Center));
    data->on(TouchKind::Press, [this](const TouchEvent&) { showData(); });
    fml->on(TouchKind::Press, [this](const TouchEvent&) { showReactions(); });
    addChild(data);
    addChild(fml);
    for (int f = 1; f <= kFrames; ++f) setScript(f, [this, f] { layoutFor(f); });
    // The frames before this one have hidden the children, and fill turns them on again. fill must
    // run while the clip is on kOpened, because showData and showReactions return early on any
    // other frame.
    setScript(kOpened, [this] {
        stop();
        layoutFor(kOpened);
        fill();
    });
    setScript(kFrames, [this] { gotoAndStop(1); });
    visible = false;
    gotoAndStop(1);
}

// t runs from 0 to 1 while opening and is back at 0 on frame 20. The easing is quick at first: t =
// 0.5 gives 0.75, hence an alpha of 0.75 and a scale of 0.9. The origin is the middle of the
// card's top edge, so the card grows down and sideways from there.
void panNote::layoutFor(int frame) {
    // Opening grows the card out of the tile; closing shrinks it back.
    const double t = frame == 1         ? 0
                     : frame <= kOpened ? (frame - 1) / 10.0
                                        : (kFrames - frame) / 8.0;
    const double eased = 1 - (1 - t) * (1 - t);
    visible = frame != 1;
    alpha = eased;
    scaleX = scaleY = 0.6 + 0.4 * eased;
    // Can only turn children off; on kOpened they stay as they are.
    for (const auto& c : children()) c->visible = frame == kOpened && c->visible;
}

void panNote::open(const std::string& name, const std::string& key) {
    noteName = name;
    noteName2 = key;
    page_ = "data";
    gotoAndPlay(2);
}

void panNote::close() {
    // A second call during the closing frames is ignored, so the shrinking does not start over.
    if (isOpen() && currentFrame() < kClosing) gotoAndPlay(kClosing);
}

void panNote::fill() {
    const nlohmann::json state = db_.cLoad(noteName2, "cState");
    // A missing or non-numeric state counts as 0 and so leads to the composition page.
    state_ = state.is_number() ? state.get<int>() : 0;
    for (const auto& c : children()) c->visible = true;
    if (state_ == 0) {
        page_ = "composition";
        QString name = QString::fromStdString(noteName);
        name.remove('_');
        title->setHtml(name);
        const auto it = db_.SDb.find(noteName2);
        std::string lines;
        if (it != db_.SDb.end()) {
            // mix and mixr run in parallel: "O2", "N2" with 21, 79 gives the lines "O2 21%" and
            // "N2 79%". A key that is not in SDb leaves the list empty.
            const auto mix = it->second.row.value("mix", nlohmann::json::array());
            const auto ratio = it->second.row.value("mixr", nlohmann::json::array());
            for (size_t i = 0; i < mix.size(); ++i)
                lines +=
                    mix[i].get<std::string>() + " " +
                    (i < ratio.size() && ratio[i].is_number() ? numberText(ratio[i].get<double>())
                                                              : "") +
                    "%<br>";
        }
        txtBody->setHtml(QString::fromStdString(lines));
        for (TextField* row : {txtMm, txtDensity, txtMp, txtBp, txtSolu}) row->visible = false;
        for (const auto& c : children())
            if (c->name.empty()) c->visible = false;
        find("btnData")->visible = find("btnFml")->visible = false;
        return;
    }
    const nlohmann::json aname = db_.cLoad(noteName2, "aname");
    title->setText(aname.is_string() ? QString::fromStdString(aname.get<std::string>())
                                     : QString::fromStdString(noteName2));
    const nlohmann::json mm = db_.cLoad(noteName2, "mm");
    txtMm->setText(mm.is_number() ? QString::fromStdString(numberText(mm.get<double>())) : "");
    const nlohmann::json density = db_.cLoad(noteName2, "cDensity");
    txtDensity->setText(
        density.is_number() ? QString::fromStdString(numberText(density.get<double>())) : "");
    txtMp->setText(QString::fromStdString(temperatureText(db_.cLoad(noteName2, "mp"))));
    txtBp->setText(QString::fromStdString(temperatureText(db_.cLoad(noteName2, "bp"))));
    const nlohmann::json solu = db_.cLoad(noteName2, "solu");
    // A number below 10000 is shown as it is; a larger one, or none, reads as miscible. H2O gets a
    // dash whatever is stored for it.
    std::string solubility = solu.is_number() && solu.get<double>() < 10000
                                 ? numberText(solu.get<double>())
                                 : "miscible";
    if (noteName2 == "H2O") solubility = "-";
    txtSolu->setText(QString::fromStdString(solubility));
    // One equation a line.
    txtBody->setHtml(
        QString::fromStdString(reactionsOf_(noteName2)).toHtmlEscaped().replace("\n", "<br>"));
    // A scroll left from the previous note would otherwise open this list part of the way down.
    txtBody->scrollY = 0;
    if (page_ == "reactions") showReactions();
    else
        showData();
}

// Does nothing on the composition page, or while the card is moving or shut, when its children
// have to stay hidden.
void panNote::showData() {
    if (state_ == 0 || currentFrame() != kOpened) return;
    page_ = "data";
    for (const auto& c : children()) c->visible = true;
    txtBody->visible = false;
    static_cast<NoteButton*>(find("btnData"))->selected = true;
    static_cast<NoteButton*>(find("btnFml"))->selected = false;
}

void panNote::showReactions() {
    if (state_ == 0 || currentFrame() != kOpened) return;
    page_ = "reactions";
    // Choosing by name hides the five values together with their unnamed labels and units.
    for (const auto& c : children())
        c->visible = c->name == "txtBody" || c->name == "title" || c->name == "btnData" ||
                     c->name == "btnFml";
    static_cast<NoteButton*>(find("btnData"))->selected = false;
    static_cast<NoteButton*>(find("btnFml"))->selected = true;
}

void panNote::paint(QPainter& p) const {
    if (currentFrame() == 1) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(-kWidth / 2, 0, kWidth, kHeight);
    // Six faint layers, widest first, lie over one another, so the shadow is darkest next to the
    // card; the shift of 4 moves it downwards.
    for (int i = 6; i > 0; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawRoundedRect(card.adjusted(-i, -i + 4, i, i + 4), 18 + i, 18 + i);
    }
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, QColor(0x3B, 0x4F, 0x63));
    fill.setColorAt(1, QColor(0x22, 0x2E, 0x3B));
    p.setBrush(fill);
    p.setPen(QPen(QColor(255, 255, 255, 50), 1.2));
    p.drawRoundedRect(card, 18, 18);
    // The pointer towards the tile.
    QPainterPath tip;
    // Stands on the card's top edge and takes the gradient's first colour, so that the two join
    // without a visible edge.
    tip.moveTo(-10, 0);
    tip.lineTo(0, -12);
    tip.lineTo(10, 0);
    p.fillPath(tip, QColor(0x3B, 0x4F, 0x63));
    // The title's box ends at x = 108, which leaves room for this picture around x = 136.
    if (currentFrame() == kOpened && state_ >= 1 && page_ == "data") {
        // The state picture: a crystal, a drop or a cloud.
        const QPointF at(kWidth / 2 - 34, 30);
        p.setPen(QPen(QColor(0x2E, 0xC4, 0xB6), 2));
        p.setBrush(QColor(0x2E, 0xC4, 0xB6, 60));
        if (state_ == 1) p.drawRect(QRectF(at - QPointF(10, 10), QSizeF(20, 20)));
        else if (state_ == 2) {
            // Two mirrored curves: from the point 13 above the middle down to 12 below it, and
            // back up the other side.
            QPainterPath drop(at + QPointF(0, -13));
            drop.cubicTo(at + QPointF(12, 2), at + QPointF(8, 12), at + QPointF(0, 12));
            drop.cubicTo(at + QPointF(-8, 12), at + QPointF(-12, 2), at + QPointF(0, -13));
            p.drawPath(drop);
        } else {
            // The centres lie at -9, 0 and 9 from the middle, and i % 2 lifts the second puff by
            // 5.
            for (int i = 0; i < 3; ++i)
                p.drawEllipse(at + QPointF((i - 1) * 9, (i % 2) * -5), 8, 8);
        }
    }
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.drawLine(QPointF(-kWidth / 2 + 16, 46), QPointF(kWidth / 2 - 16, 46));
    p.restore();
}
