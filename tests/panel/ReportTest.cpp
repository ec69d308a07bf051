/*
 * Checks the lab report from the text of one line up to the window that shows, pictures and mails
 * it. The plain tests call reportLine, iReport and the minus sign helpers directly, while the
 * fixture tests run the whole application on a stage. There, actions enter through NewAction,
 * root->Report() or the settings button opens the window on the text built so far, and its share
 * pane leads on to a desktop that records what it is given. Because the window takes its text when
 * it opens, a test has to add its actions first.
 */
#include "tests/fixtures/AppFixture.h"

#include "bench/ActionType.h"
#include "bench/ReportLine.h"
#include "bench/iReport.h"
#include "panel/SharePane.h"
#include "panel/ShownNumber.h"
#include "panel/iBtnCo.h"
#include "panel/iReporter.h"
#include "panel/movSetting.h"
#include "platform/gui/TextField.h"
#include "sim/cDomain.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// The expected lines are compared character by character, so the spacing inside these tags
// matters. G1 and G2 are the same grey and differ only in the space before the equals sign. The
// lines for ADDEQUIP and ADDLID return to grey with G1, the other marked lines with G2.
const std::string B = "<font color= '#000000'>";
const std::string G1 = "<font color = '#666666'>";
const std::string G2 = "<font color= '#666666'>";

// Fills a, b, c and d in order through an array of pointers to them. A field without an argument
// stays an empty optional, which is not the same as an empty string: {"10g", "Water_Gas", "",
// "F1"} sets c to "". A fifth argument would be dropped.
iReportQuery action(const char* code, const std::vector<std::string>& args = {}) {
    iReportQuery q{code, {}, {}, {}, {}};
    std::optional<std::string>* fields[] = {&q.a, &q.b, &q.c, &q.d};
    for (size_t i = 0; i < args.size() && i < 4; ++i) *fields[i] = args[i];
    return q;
}

} // namespace

// Runs reportLine once for each table entry. The lines for EXPLODE, SUCK, LEAK and REACTION carry
// no number; the others start with one.
TEST(ReportLineTest, EveryActionHasItsLine) {
    using namespace ActionType;
    struct Case {
        iReportQuery action;
        std::string line;
    };
    // Argument order differs between actions. PUT names the support first and the thing placed on
    // it second, and REACTION takes the equation before the vessel although the line prints the
    // vessel first. For ADDSUB the third argument picks the state mark: "1" gives (s), "2" gives
    // (l), "3" gives (g), and an empty one gives none. SETLAB with atmosphere 9, which has no
    // name, leaves two spaces before "and".
    const Case cases[] = {
        {action(ADDEQUIP, {"Beaker(250mL)1"}),
         "1. Place a " + B + "Beaker(250mL)1" + G1 + " on the table."},
        {action(ADDLID, {"TT1"}), "1. Add lid to " + B + "TT1" + G1 + "."},
        {action(LINKTUBE, {"F1", "F2"}),
         "1. Connect " + B + "F1" + G2 + " to " + B + "F2" + G2 + " with Glass tube."},
        {action(PUT, {"Tripod1", "F1"}),
         "1. Place " + B + "F1" + G2 + " to " + B + "Tripod1" + G2 + "."},
        {action(CLEARSUB, {"F1"}), "1. Remove all substances in " + B + "F1" + G2 + "."},
        {action(TESTPH, {"F1"}), "1. Test the pH value in " + B + "F1" + G2 + "."},
        {action(STIR, {"F1"}), "1. Mix the substances in " + B + "F1" + G2 + "."},
        {action(BURN, {"F1"}), "1. Burn the substances in " + B + "F1" + G2 + "."},
        {action(FREEZE, {"F1"}), "1. Freeze the substances in " + B + "F1" + G2 + "."},
        {action(TESTDT, {"F1"}), "1. Test the temperature in " + B + "F1" + G2 + "."},
        {action(CLEAN), "1. Clear explosion debris."},
        {action(DELETE, {"F1"}), "1. Remove " + B + "F1" + G2 + " from table."},
        {action(EXPLODE, {"F1"}), B + "F1" + G2 + " explodes."},
        {action(SUCK, {"F1"}), "Draw up substances from " + B + "F1" + G2 + " to Pipette."},
        {action(LEAK, {"F1"}), "Dispense substances to " + B + "F1" + G2 + " from Pipette."},
        {action(POUR, {"F1", "F2"}),
         "1. Pour substances from " + B + "F1" + G2 + " to " + B + "F2" + G2 + "."},
        {action(REACTION, {"Zn + 2HCl = ZnCl\u2082 + H\u2082", "F1"}),
         "Reaction in " + B + "F1: Zn + 2HCl = ZnCl\u2082 + H\u2082" + G2 + "."},
        {action(IGNITE, {"Alcohol lamp1"}), "1. Light up " + B + "Alcohol lamp1" + G2 + "."},
        {action(DISIGNITE, {"Alcohol lamp1"}), "1. Put off " + B + "Alcohol lamp1" + G2 + "."},
        {action(ADDSUB, {"10g", "NaCl", "1", "F1"}),
         "1. Add " + B + "10g NaCl(s)" + G2 + " to " + B + "F1" + G2 + "."},
        {action(ADDSUB, {"5mL", "H\u2082O", "2", "F1"}),
         "1. Add " + B + "5mL H\u2082O(l)" + G2 + " to " + B + "F1" + G2 + "."},
        {action(ADDSUB, {"1mol", "O\u2082", "3", "F1"}),
         "1. Add " + B + "1mol O\u2082(g)" + G2 + " to " + B + "F1" + G2 + "."},
        {action(ADDSUB, {"10g", "Water_Gas", "", "F1"}),
         "1. Add " + B + "10g Water_Gas" + G2 + " to " + B + "F1" + G2 + "."},
        {action(SETLAB, {"25", "4", "0.5"}), "1. Set lab to 25\u2103 Natural Air and 0.5x speed."},
        {action(SETLAB, {"-90", "7", "1"}), "1. Set lab to -90\u2103 Carbon dioxide and 1x speed."},
        {action(SETLAB, {"25", "9", "1"}), "1. Set lab to 25\u2103  and 1x speed."},
    };
    for (const Case& c : cases) {
        // Starting each case from 0 lets every numbered line expect "1." whatever its place in the
        // table.
        int step = 0;
        EXPECT_EQ(reportLine(c.action, step), c.line) << c.action.iAction;
    }
}

// Of the five actions, placing, clearing and stirring take the numbers 1, 2 and 3. The explosion
// and the reaction stand between them without using up a number.
TEST(ReportTest, NumbersItsNumberedLinesFromOneAtEveryBuild) {
    cDomain world;
    iReport report({world.sTemp, world.sAtmN, world.cSpeed});
    report.NewAction(ActionType::ADDEQUIP, "Beaker(250mL)1");
    report.NewAction(ActionType::EXPLODE, "Beaker(250mL)1");
    report.NewAction(ActionType::CLEAN);
    report.NewAction(ActionType::REACTION, "2H\u2082 + O\u2082 = 2H\u2082O", "Flask1");
    report.NewAction(ActionType::STIR, "Flask1");
    // The text opens with the grey tag, so that words outside a black mark are grey from the first
    // line on. Each line ends with a newline, the last one too.
    const std::string expected = G1 + "1. Place a " + B + "Beaker(250mL)1" + G1 +
                                 " on the table.\n" + B + "Beaker(250mL)1" + G2 + " explodes.\n" +
                                 "2. Clear explosion debris.\n" + "Reaction in " + B +
                                 "Flask1: 2H\u2082 + O\u2082 = 2H\u2082O" + G2 + ".\n" +
                                 "3. Mix the substances in " + B + "Flask1" + G2 + ".\n";
    EXPECT_EQ(report.DoReport(), expected);
    EXPECT_EQ(report.Step, 3);
    EXPECT_EQ(report.DoReport(), expected) << "built again, the numbers start again";
    // PlainTxt puts a heading and the date before the report but still holds the font tags. The
    // mail test further down expects a body without them.
    EXPECT_EQ(report.PlainTxt, "Lab Report\n" + report.ddate + "\n\n" + expected);

    // MainTxt acts as a prefix: it comes before the opening tag, and the numbering after it still
    // starts at 1.
    report.MainTxt = "Earlier.\n";
    EXPECT_EQ(report.DoReport(), "Earlier.\n" + expected);
}

TEST(ReportTest, IsDatedDayMonthYearWithoutLeadingZeros) {
    // Neither day nor month may begin with 0, and the alternatives limit them to 1 to 31 and 1 to
    // 12. Only the form is checked, so day 31 in month 2 would match as well.
    const QRegularExpression date("^([1-9]|[12][0-9]|3[01])/([1-9]|1[0-2])/[0-9]{4}$");
    EXPECT_TRUE(date.match(QString::fromStdString(iReport::today())).hasMatch())
        << iReport::today();
}

// The application with a desktop that keeps the pictures and addresses it is given.
class ReportAppTest : public AppFixture {
  protected:
    // Notes its arguments instead of opening a mail program or writing a picture, so a test can
    // look at exactly what the share pane sent out.
    struct RecordingDesktop : DesktopServices {
        std::vector<QString> urls;
        std::vector<QImage> pictures;
        bool openUrl(const QString& url) override {
            urls.push_back(url);
            return true;
        }
        QString addToAlbum(const BandedPicture& picture, const QString&) override {
            // The picture arrives in bands, and whole() joins them into the one image that the
            // pixel checks need.
            pictures.push_back(picture.whole());
            return "album/LabReport.png";
        }
    };

    // The welcome is marked as passed in the store before the root is built. The root is made here
    // so that the recorder can be handed over in AppServices, and the frames then run past the
    // intro, with ten to spare.
    void SetUp() override {
        store.set(AppRoot::kWelcomeStore, "pass", 1);
        stage = std::make_shared<Stage>();
        root = std::make_shared<AppRoot>(
            AppServices{*stage, store, sound, tilt, recorder, nullptr, ""});
        stage->addChild(root);
        frames(AppRoot::kIntroFrames + 10);
    }

    iReport& report() { return *root->myLab->myReport; }
    iReporter& window() { return *root->myReporter; }
    // Takes the user's way to the report: the menu button, then the report button on the main
    // settings page.
    void openFromSettings() {
        tap(*panel().pMenu);
        tap(*panel().movSet->child("main")->find("btnReport"));
    }
    // Runs the fade to its end, so that the caller's next tap meets a fully shown pane.
    void openSharePane() {
        tap(*window().btnShare);
        frames(SharePane::kFadeFrames);
    }

    RecordingDesktop recorder;
};

// Both the placed beaker and the atmosphere change must be gone from the report after d_ac(). What
// remains is one line numbered 1 with the conditions now in force, hydrogen included.
TEST_F(ReportAppTest, ClearingTheBenchLeavesOneSetLabLine) {
    report().NewAction(ActionType::ADDEQUIP, "Beaker(250mL)1");
    root->pPan->movSet->SetAtm(5);
    panel().d_ac();
    EXPECT_EQ(report().DoReport(), G1 + "1. Set lab to 25\u2103 Hydrogen and 1x speed.\n");
}

TEST_F(ReportAppTest, EveryActionKeepsTheReportAndTheCounters) {
    panel().iRollingAdd("Beaker1");
    report().NewAction(ActionType::ADDEQUIP, "Beaker(250mL)1");
    // This copy is what the store would hold if the program stopped now. It is taken before
    // DoReport() is called below, so the text and the counters must have been written by the
    // actions themselves.
    const MemoryStore kept = store.afterCrash();
    EXPECT_EQ(kept.value(iReport::kStore, "Main"), report().DoReport());
    EXPECT_EQ(kept.value(iReport::kStore, "Step"), 1);
    EXPECT_EQ(kept.value(iReport::kStore, "Beaker1"), 1);
}

TEST_F(ReportAppTest, TheSettingsButtonOpensTheReportAndClosesTheMenu) {
    EXPECT_FALSE(window().visible);
    report().NewAction(ActionType::ADDEQUIP, "Beaker(250mL)1");
    openFromSettings();
    EXPECT_TRUE(window().isShown());
    EXPECT_TRUE(window().MainTxt->text().contains("1. Place a "));
    EXPECT_EQ(window().datetxt->text().toStdString(), report().ddate);
    // The menu needs some frames to close; an empty page name means that none is open.
    frames(11);
    EXPECT_EQ(panel().menuPage(), "");

    // An action recorded while the window is open goes into the report but not into the text
    // already shown.
    report().NewAction(ActionType::STIR, "Beaker(250mL)1");
    EXPECT_FALSE(window().MainTxt->text().contains("Mix"))
        << "the window keeps the report it opened with";
    tap(*window().btnBack);
    EXPECT_FALSE(window().visible);
}

TEST_F(ReportAppTest, TheSharePaneFadesInAndItsBackButtonHidesIt) {
    root->Report();
    tap(*window().btnShare);
    EXPECT_TRUE(window().pane->visible);
    // Read right after the tap, when the fade has barely begun. A pane that appeared at once would
    // have alpha 1 here.
    EXPECT_LT(window().pane->alpha, 0.2);
    frames(SharePane::kFadeFrames);
    EXPECT_EQ(window().pane->alpha, 1);
    tap(*window().pane->btnback);
    EXPECT_FALSE(window().pane->visible);
    // Alpha has to return to 0 as well, or the next opening would start from a fully shown pane
    // instead of fading in.
    EXPECT_EQ(window().pane->alpha, 0);
}

TEST_F(ReportAppTest, TheSavedPictureShowsTheSheetWithoutItsControls) {
    report().NewAction(ActionType::ADDEQUIP, "Beaker(250mL)1");
    root->Report();
    openSharePane();
    tap(*window().pane->btnsa);
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(recorder.pictures.size(), 1u);
    const QImage& picture = recorder.pictures[0];
    // The picture has two pixels for each stage unit, so it covers 1024 by 768 units. The helper
    // below doubles its coordinates accordingly: at(700, 612) reads pixel 1400, 1224.
    EXPECT_EQ(picture.size(), QSize(2048, 1536));
    EXPECT_FALSE(picture.hasAlphaChannel());
    auto at = [&picture](double x, double y) {
        return QColor(picture.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2)));
    };
    EXPECT_GT(at(700, 612).lightness(), 235) << "the paper";
    // Teal has far more green than red, so a small difference between the two means that the
    // button was not drawn over the header.
    const QColor header = at(976, 46);
    EXPECT_LT(header.green() - header.red(), 40) << "no teal share button on the header";
    EXPECT_GT(at(512, 612).lightness(), 235) << "no dimmed pane over the sheet";
    EXPECT_FALSE(window().visible);
    // The controls are absent from the picture but must have visible set afterwards. If leaving
    // them out were permanent, the window would open next time without its buttons.
    EXPECT_TRUE(window().btnBack->visible && window().btnShare->visible && window().pane->visible);
}

TEST_F(ReportAppTest, TheMailCarriesTheWholeReportThroughTheLink) {
    report().NewAction(ActionType::ADDEQUIP, "Beaker(250mL)1");
    report().NewAction(ActionType::STIR, "Beaker(250mL)1");
    root->Report();
    openSharePane();
    tap(*window().pane->btnse);
    ASSERT_EQ(recorder.urls.size(), 1u);
    const QString url = recorder.urls[0];
    const QString head = "mailto:?subject=Lab%20Report&body=";
    ASSERT_TRUE(url.startsWith(head)) << url.toStdString();
    // A raw '#' would start the fragment of the address and cut the body off there, and the colour
    // tags of the report contain one. Spaces and line breaks have to be percent-encoded too.
    EXPECT_FALSE(url.contains('#') || url.contains('\n') || url.contains(' '));
    // Only the part after the fixed head is decoded, which the ASSERT above makes valid. Decoding
    // must give back the line breaks and the step numbers.
    const QString body = QUrl::fromPercentEncoding(url.mid(head.size()).toUtf8());
    EXPECT_EQ(body, "Lab Report\n" + QString::fromStdString(report().ddate) +
                        "\n\n1. Place a Beaker(250mL)1 on the table.\n"
                        "2. Mix the substances in Beaker(250mL)1.\n")
        << "the lines and numbers, no marks";
}

TEST_F(ReportAppTest, ALongReportOpensAtItsNewestLinesAndScrollsByDragging) {
    for (int i = 0; i < 40; ++i) report().NewAction(ActionType::STIR, "Beaker(250mL)1");
    root->Report();
    TextField& text = *window().MainTxt;
    const double bottom = text.scrollY;
    EXPECT_GT(bottom, 0) << "the newest lines are in view";
    // A line is 28 units high, so the offset has to be a multiple of that for the text to sit on
    // the ruling. An offset of 560 passes, while 570 would leave 10.
    EXPECT_EQ(std::fmod(bottom, 28), 0) << "whole lines, on the ruling";
    // The drag scrolls the text only if the press lands on the sheet, so the target is checked
    // before the touch begins.
    ASSERT_EQ(stage->targetAt({500, 300})->name, "sheet");
    stage->touchBegin(0, {500, 300});
    // Moving by the whole offset and 200 units more asks for a position above the first line,
    // which must be held at 0.
    stage->touchMove(0, {500, 300 + bottom + 200}); // pulled down past the top
    stage->touchEnd(0, {500, 300 + bottom + 200});
    EXPECT_EQ(text.scrollY, 0);
}

// Guards the end of the scroll range for several report lengths, first by the numbers and then by
// the pixels that were really drawn.
TEST_F(ReportAppTest, AfterScrollingToTheEndTheLastLineIsWhole) {
    TextField& text = *window().MainTxt;
    // How far down the sheet the lowest ink of the report's text lies, in stage units.
    auto lowestInk = [&] {
        const QImage picture = window().picture().whole();
        const QRectF box = text.bounds();
        // Scans upwards from the bottom row of the text box, at two pixels a unit, and stops at
        // the first dark pixel. The grey of the text, 0x66, has lightness 102 and so counts as ink
        // under the limit of 160. Without any ink the top of the box is returned.
        for (int y = static_cast<int>(box.bottom() * 2) - 1; y > box.top() * 2; --y)
            for (int x = static_cast<int>(box.left() * 2); x < box.right() * 2; ++x)
                if (QColor(picture.pixel(x, y)).lightness() < 160) return y / 2.0;
        return box.top();
    };
    struct Case {
        int lines;
        const char* what;
    };
    // The lengths 22 and 23 lie on either side of one screenful, where an end that is a line short
    // would show first.
    for (const Case c : {Case{1, "a short report"}, Case{22, "one screen"}, Case{23, "just over"},
                         Case{24, ""}, Case{40, ""}, Case{61, "three screens"}}) {
        report().NewReport();
        // Both kinds of line get the same four texts, and both print the first one, the equation.
        // Its subscripts hang below the baseline, so they are the first to be cut at the edge.
        // Counting from 1 adds one action fewer than c.lines, 39 for 40.
        for (int i = 1; i < c.lines; ++i)
            report().NewAction(i % 2 ? ActionType::REACTION : ActionType::ADDSUB,
                               "H\u2082SO\u2084 + 2NaOH = Na\u2082SO\u2084 + 2H\u2082O", "10g",
                               "H\u2082SO\u2084", "Beaker(250mL)1");
        root->Report();
        stage->touchBegin(0, {500, 700});
        // A push by the full content height goes past the end whatever the length, so the text
        // must stop at its limit.
        stage->touchMove(0, {500, 700 - text.contentHeight()}); // pushed up past the end
        stage->touchEnd(0, {500, 700 - text.contentHeight()});
        EXPECT_GE(text.scrollY + text.height, text.contentHeight())
            << c.lines << " lines, " << c.what;
        // Two units of blank must remain under the lowest ink. Ink right at the edge would mean
        // that a letter was cut.
        EXPECT_LT(lowestInk(), text.bounds().bottom() - 2)
            << c.lines << " lines: nothing cut at the edge";
        // Hidden again so that the next round opens the window afresh on its own report.
        window().visible = false;
    }
}

// Saving hides the window while the pane still has visible set, so it is the next opening that
// must put the pane away and reset its alpha.
TEST_F(ReportAppTest, TheReportOpensAgainWithoutTheSharePaneLeftOpen) {
    root->Report();
    openSharePane();
    tap(*window().pane->btnsa); // saving the picture hides the window
    ASSERT_FALSE(window().visible);
    root->Report();
    EXPECT_TRUE(window().visible);
    EXPECT_FALSE(window().pane->visible);
    EXPECT_EQ(window().pane->alpha, 0);
}

TEST_F(ReportAppTest, NegativeNumbersAreShownWithTheMinusSign) {
    const QString minus90 = QString::fromUtf8("\u221290");
    root->myDomain->sTemp = -90;
    // sTemp was set directly, without the settings screen, so the Set lab line has to be added by
    // hand from the current conditions.
    report().NewAction(report().labConditions());
    root->Report();
    EXPECT_TRUE(window().MainTxt->text().contains(minus90 + QString::fromUtf8("\u2103")));
    EXPECT_FALSE(window().MainTxt->text().contains("-9"));
    // The sign is exchanged only for display. The report itself keeps the plain hyphen.
    EXPECT_EQ(report().DoReport().find("\u2212"), std::string::npos)
        << "the stored report keeps its text";
    tap(*window().btnBack);
    tap(*panel().pMenu);
    EXPECT_EQ(panel().movSet->txtTemp->text(), minus90);
}

// A hyphen counts as a sign when a digit or a decimal point follows at once and no letter or digit
// stands before it. So "(-.5)" changes, while "x-3", "4-2" and "- 5" stay as they are.
TEST(ShownNumberTest, OnlyTheSignOfANumberBecomesTheMinusSign) {
    struct Case {
        const char* text;
        const char* shown;
    };
    for (const Case c : {Case{"-90", "\u221290"}, Case{"to -0.5x", "to \u22120.5x"},
                         Case{"(-.5)", "(\u2212.5)"}, Case{"line-height:28px", "line-height:28px"},
                         Case{"x-3 and 4-2", "x-3 and 4-2"}, Case{"- 5", "- 5"}})
        EXPECT_EQ(withMinusSigns(c.text).toStdString(), c.shown) << c.text;
    EXPECT_EQ(shownNumber(-17).toStdString(), "\u221217");
    // Negative zero equals zero but can print with a sign, so it has a check of its own.
    EXPECT_EQ(shownNumber(-0.0).toStdString(), "0");
}
