/*
 * Builds the six settings pages as trees of display objects and hands each one back unconnected.
 * Buttons get names but no handlers, and values that change while the lab runs are empty named
 * text fields for the caller to fill. Each page starts from one helper that sets the title, and
 * smaller helpers add the rows, tiles, pills and notes. The atmosphere and speed pages share a
 * single builder, which keeps the tiles and the frames of the selector ring in the same order.
 * Nothing is kept between calls, so each call gives a new tree.
 */
#include "panel/SettingsPages.h"

#include "db/Atmospheres.h"
#include "db/iSubscriptor.h"
#include "panel/CheckBox.h"
#include "panel/TextStyle.h"
#include "panel/iBtnCo.h"
#include "panel/iNumberSlider.h"
#include "panel/movSetting.h"
#include "platform/gui/Clip.h"

#include <QStringList>

namespace {

// Positions in these pages are measured from the page's own origin, so a negative y lies above the
// middle and a negative x to its left.
constexpr double kTitleY = -178;
const QPointF kBackAt(-284, -184);

const TextStyle kTitle{26, Palette::kText, true};
const TextStyle kLabel{19, Palette::kText, true, TextField::Align::Left};
const TextStyle kHint{13, Palette::kMuted, false, TextField::Align::Left};
const TextStyle kCaption{15, Palette::kMuted};
const TextStyle kNote{14, Palette::kMuted};

using Ptr = std::shared_ptr<DisplayObject>;

// The title is a child named "title", so it can be found by that name on every page built here.
Ptr page(const char* name, const QString& title) {
    auto p = std::make_shared<DisplayObject>(name);
    p->touchEnabled = false;
    p->addChild(makeText("title", title, lineBox(QPointF(0, kTitleY), 460, kTitle.size), kTitle));
    return p;
}

// A picture that takes no touches.
Ptr art(const char* name, const char* element, QPointF at) {
    // Touches are switched off because these pictures lie on tiles and rows that have to receive
    // the tap themselves.
    auto a = placedArt(name, "settings", element, at);
    a->touchEnabled = false;
    return a;
}

std::shared_ptr<iBtnCo> button(const char* name, const char* element, QPointF at) {
    return std::make_shared<iBtnCo>(name, "settings", element, at);
}

// The text box begins 10 units above `y` and is 44 high, so a note at 150 fills 140 to 184.
void addNote(DisplayObject& onto, const QString& text, double y) {
    onto.addChild(makeText("", text, QRectF(-280, y - 10, 560, 44), kNote));
}

// A number with its unit beside it, the pair centred on `centre`.
void addValue(DisplayObject& onto, const char* name, const QString& unit, QPointF centre,
              const TextStyle& style) {
    // The split lies right of the centre by 0.45 of the font size, as the number is usually wider
    // than its unit. With size 20 centred on 0 the split is 9: the number's box ends at 5, the
    // unit's begins at 11, and the gap of 6 stays the same however long the number grows.
    const double split = centre.x() + style.size * 0.45;
    TextStyle number = style;
    number.align = TextField::Align::Right;
    // The number starts empty and carries the name; the unit beside it has no name because its
    // text stays fixed. Right alignment makes longer numbers grow to the left, away from the unit.
    onto.addChild(makeText(
        name, "", QRectF(split - 120, centre.y() - style.size * 0.62, 116, style.size * 1.5),
        number));
    TextStyle unitStyle = style;
    unitStyle.align = TextField::Align::Left;
    // The unit is drawn in plain weight even when the caller's style is bold, so that the number
    // stands out.
    unitStyle.bold = false;
    onto.addChild(makeText("", unit,
                           QRectF(split + 2, centre.y() - style.size * 0.62, 60, style.size * 1.5),
                           unitStyle));
}

// A switch row: a recessed strip with a label, a hint and the switch at its right.
void addSwitchRow(DisplayObject& onto, const char* name, const QString& label, const QString& hint,
                  double centreX) {
    constexpr double y = -106;
    onto.addChild(art("", "rowCard", QPointF(centreX, y)));
    onto.addChild(makeText("", label, QRectF(centreX - 128, y - 24, 160, 28), kLabel));
    onto.addChild(makeText("", hint, QRectF(centreX - 128, y + 2, 170, 22), kHint));
    auto box = std::make_shared<CheckBox>(name);
    // The offsets add up to 79, and taking away kMiddle puts that point of the switch, not its
    // origin, 79 units right of the row's centre. For the row at -150 it falls at x = -71.
    box->x = centreX + 145 - 16 - 50 - CheckBox::kMiddle;
    box->y = y;
    onto.addChild(box);
}

// A lab-condition tile: icon, caption and a light chip that holds the value.
std::shared_ptr<iBtnCo> conditionTile(const char* name, const char* icon, const QString& caption,
                                      double x) {
    // The children are placed relative to the tile, so moving the tile moves icon, caption and
    // chip together. The chip's centre (0, 32) is also where mainPage puts the value; change both
    // together.
    auto tile = button(name, "condTile", QPointF(x, 24));
    tile->addChild(art("", icon, QPointF(0, -36)));
    tile->addChild(makeText("", caption, lineBox(QPointF(0, -8), 170, kCaption.size), kCaption));
    tile->addChild(art("", "valueChip", QPointF(0, 32)));
    return tile;
}

// `ink` colours the label, so it must contrast with the pill picture named by `element`.
std::shared_ptr<iBtnCo> pill(const char* name, const char* element, const char* icon,
                             const QString& text, QPointF at, const QColor& ink) {
    return pillButton(name, "settings", element, icon, text, at, 28, {18, ink, true});
}

// A selector: a ring that stands on the tile of its frame.
std::shared_ptr<Clip> selector(const char* element, const std::vector<QPointF>& places) {
    // The clip has one frame for each place, and frames count from 1: frame n moves the ring to
    // places[n - 1]. Choosing a tile therefore only takes a jump to its frame.
    auto sel = std::make_shared<Clip>("Sel", static_cast<int>(places.size()));
    sel->touchEnabled = false;
    sel->addChild(art("ring", element, QPointF()));
    // The script captures a plain pointer because the clip itself holds the script; a shared
    // pointer here would make the clip own itself and never be freed.
    for (size_t i = 0; i < places.size(); ++i)
        sel->setScript(static_cast<int>(i) + 1, [raw = sel.get(), at = places[i]] {
            raw->x = at.x();
            raw->y = at.y();
        });
    // This comes after the scripts are set, so that frame 1 already has its script when the ring
    // is sent there.
    sel->gotoAndStop(1);
    return sel;
}

// The names are joined with two spaces, and an empty list gives an empty string.
QString gasList(const std::vector<std::string>& gases) {
    QStringList names;
    for (const auto& g : gases) names << QString::fromStdString(iSubscriptor::iSub(g));
    return names.join("  ");
}

// The order matters: place i belongs to preset i + 1. The upper row holds four tiles 150 apart,
// and the lower row holds three, shifted by half a step so that it is centred too.
std::vector<QPointF> presetPlaces() {
    return {{-225, -70}, {-75, -70}, {75, -70}, {225, -70}, {-150, 48}, {0, 48}, {150, 48}};
}

// One tile of a page to choose from: its button, a title and a detail line.
struct Choice {
    // Only the pointer is kept, so the name must live at least until choicePage has built the
    // button from it.
    const char* button;
    QString title, detail;
    QPointF at;
};

// Both rectangles are relative to the tile's own origin, so one layout serves every tile of a
// page.
struct TileLayout {
    const char *tile, *ring;
    QRectF title;
    TextStyle titleStyle;
    QRectF detail;
    TextStyle detailStyle;
};

// A page of tiles to choose one from, the selector ring on the chosen one, a note below.
Ptr choicePage(const char* name, const QString& title, const TileLayout& layout,
               const std::vector<Choice>& choices, const QString& note, double noteY) {
    auto p = page(name, title);
    p->addChild(button("btnBack", "backButton", kBackAt));
    // The places are gathered in the order of the choices, which makes selector frame n stand on
    // the n-th choice. Reordering the choices reorders the frames as well.
    std::vector<QPointF> places;
    for (const Choice& c : choices) {
        auto tile = button(c.button, layout.tile, c.at);
        tile->addChild(makeText("", c.title, layout.title, layout.titleStyle));
        tile->addChild(makeText("", c.detail, layout.detail, layout.detailStyle));
        p->addChild(tile);
        places.push_back(c.at);
    }
    // The selector is added after the tiles so that its ring is drawn over them; it takes no
    // touches, so the tile below still gets the tap.
    p->addChild(selector(layout.ring, places));
    addNote(*p, note, noteY);
    return p;
}

} // namespace

namespace SettingsPages {

// The texts txtTemp, txtGas and txtSpeed are children of their tiles, not of the page, and stay
// empty until they are filled from outside.
std::shared_ptr<DisplayObject> mainPage() {
    auto p = page("main", "Settings");
    addSwitchRow(*p, "sExp", "Explosions", "Vessels may burst", -150);
    addSwitchRow(*p, "sSound", "Sound", "Every effect and chime", 150);

    auto temp = conditionTile("btnTemp", "icoTemp", "Temperature", -204);
    addValue(*temp, "txtTemp", "\u2103", QPointF(0, 32), {20, Palette::kInk, true});
    auto gas = conditionTile("btnGas", "icoGas", "Atmosphere", 0);
    gas->addChild(
        makeText("txtGas", "", lineBox(QPointF(0, 32), 150, 16), {16, Palette::kInk, true}));
    auto speed = conditionTile("btnSpeed", "icoSpeed", "Speed", 204);
    speed->addChild(
        makeText("txtSpeed", "", lineBox(QPointF(0, 32), 150, 20), {20, Palette::kInk, true}));
    for (const auto& tile : {temp, gas, speed}) p->addChild(tile);

    p->addChild(pill("btnAbout", "pillSlate", "icoInfo", "About", {-204, 150}, Palette::kText));
    p->addChild(pill("btnShare", "pillSlate", "icoShare", "Share", {0, 150}, Palette::kText));
    p->addChild(
        pill("btnReport", "pillAmber", "icoReport", "Lab report", {204, 150}, Palette::kInk));

    return p;
}

// The slider shows degrees Celsius, and the window on the right shows the same temperature in
// kelvins through the text txtK.
std::shared_ptr<DisplayObject> temperaturePage() {
    auto p = page("temp", "Room temperature");
    p->addChild(button("btnBack", "backButton", kBackAt));
    auto slider = std::make_shared<iNumberSlider>("iNTemp");
    slider->x = -80;
    slider->y = 20;
    p->addChild(slider);
    p->addChild(makeText("", "\u2103", QRectF(-28, 2, 36, 30),
                         {20, Palette::kMuted, false, TextField::Align::Left}));
    p->addChild(makeText("", "Kelvin", lineBox(QPointF(170, -30), 170, kCaption.size), kCaption));
    p->addChild(art("", "kelvinWindow", QPointF(170, 20)));
    // The value is centred on the same point as the window's picture, (170, 20), so the two have
    // to move together.
    addValue(*p, "txtK", "K", QPointF(170, 20), {30, Palette::kTeal, true});
    // The limits in this note are plain text and are not handed to the slider here, so a change of
    // range means changing the words too.
    addNote(*p, "\u221290 \u2103 to 200 \u2103: tap an arrow for one degree, drag it for more.",
            174);
    return p;
}

// Preset numbers start at 1 while the places and button names start at 0, hence i + 1. The preset
// is used without a test, so each number from 1 to 7 must have one, and kPresetButtons needs a
// name for each place.
std::shared_ptr<DisplayObject> atmospherePage() {
    std::vector<Choice> presets;
    const auto places = presetPlaces();
    for (size_t i = 0; i < places.size(); ++i) {
        const auto preset = atmospherePreset(static_cast<int>(i) + 1);
        presets.push_back({movSetting::kPresetButtons[i], QString::fromStdString(preset->name),
                           gasList(preset->gases), places[i]});
    }
    const TileLayout layout{"presetTile",
                            "presetSel",
                            QRectF(-60, -38, 120, 44),
                            {15, Palette::kText, true},
                            QRectF(-60, 6, 120, 40),
                            {13, Palette::kMuted}};
    return choicePage("gas", "Atmosphere", layout, presets,
                      "New air fills every vessel from now on; the air already inside one stays.",
                      152);
}

// Speeds, button names and captions are matched by index, so a sixth speed would also need a sixth
// button name and caption. Tiles stand 116 apart from -232, which puts five of them at -232, -116,
// 0, 116 and 232, centred on the page.
std::shared_ptr<DisplayObject> speedPage() {
    const QStringList captions{"Paused", "Slow", "Normal", "Fast", "Fastest"};
    std::vector<Choice> speeds;
    for (size_t i = 0; i < movSetting::kSpeeds.size(); ++i)
        speeds.push_back(
            {movSetting::kSpeedButtons[i], QString::number(movSetting::kSpeeds[i]) + "x",
             captions[static_cast<int>(i)], QPointF(-232 + static_cast<double>(i) * 116, -20)});
    const TileLayout layout{"speedTile",
                            "speedSel",
                            lineBox(QPointF(0, -10), 96, 26),
                            {26, Palette::kText, true},
                            lineBox(QPointF(0, 24), 96, 13),
                            {13, Palette::kMuted}};
    // The note's "0x" is the label that a speed of zero gets from the number and the "x" joined to
    // it.
    return choicePage("speed", "Simulation speed", layout, speeds,
                      "Every rate of the simulation runs at this speed; 0x holds the lab still.",
                      118);
}

// The back button is named btnBack2 here and btnBack3 on the share page, while the temperature,
// atmosphere and speed pages use btnBack. A lookup has to use the name that belongs to its page.
std::shared_ptr<DisplayObject> aboutPage() {
    auto p = page("about", "About Corvane");
    p->addChild(button("btnBack2", "backButton", kBackAt));
    p->addChild(art("", "aboutLogo", QPointF(0, -86)));
    p->addChild(
        makeText("",
                 "Corvane is a virtual chemistry lab. Set glassware, heaters and stands on "
                 "the bench, add substances, then pour, heat, mix and test them, and watch "
                 "them melt, boil, dissolve and react. Every reaction you find goes onto the "
                 "formula board, and every step you take into your lab report.",
                 QRectF(-270, -12, 540, 150), {16, Palette::kText}));
    p->addChild(
        makeText("", "Version 0.1", lineBox(QPointF(0, 176), 300, 13), {13, Palette::kMuted}));
    return p;
}

// The share tiles and the two file pills are found by their names, so renaming one breaks whoever
// looks it up.
std::shared_ptr<DisplayObject> sharePage() {
    auto p = page("share", "Share your lab");
    p->addChild(button("btnBack3", "backButton", kBackAt));
    struct Target {
        const char *name, *icon;
        QString caption;
    };
    const Target targets[] = {{"btnFb", "icoFb", "Facebook"},
                              {"btnTt", "icoTt", "Twitter"},
                              {"btnEmail", "icoMail", "Mail"}};
    // The three tiles land at -190, 0 and 190. A fourth would fall at 380, so adding one means
    // choosing a new start and step.
    double x = -190;
    for (const Target& t : targets) {
        auto tile = button(t.name, "shareTile", QPointF(x, -40));
        tile->addChild(art("", t.icon, QPointF(0, -16)));
        tile->addChild(
            makeText("", t.caption, lineBox(QPointF(0, 36), 140, 17), {17, Palette::kText, true}));
        p->addChild(tile);
        x += 190;
    }
    p->addChild(pill("btnSaveLab", "pillWide", "icoSave", "Save lab to file", {-140, 90},
                     Palette::kText));
    p->addChild(
        pill("btnOpenLab", "pillWide", "icoOpen", "Open lab file", {140, 90}, Palette::kText));
    addNote(*p,
            "The tiles upload your bench and open a link to it where you chose; a lab file holds "
            "it for a class.",
            150);
    return p;
}

} // namespace SettingsPages
