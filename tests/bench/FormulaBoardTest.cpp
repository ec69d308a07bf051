/*
 * Drives the equation board, first alone on a bench and then inside the running application. The
 * bench tests hand equations straight to the board and then tick the stage, because the slide, the
 * idle wait and the glide advance with the frames. The application tests go in one step earlier,
 * through the domain's announcement, and read the result from the board, the report and the panel.
 * Positions are in the board's own units, with y growing downwards, so a board that has gone up
 * has the smaller value.
 */
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/BenchFixture.h"

#include "bench/iFml.h"
#include "bench/iReport.h"
#include "sim/cDomain.h"

namespace {

// The board hangs at (512, 220) on the bench: the stage's top is 220 above it.
constexpr double kStageTop = -220;
constexpr double kShownEdge = kStageTop + 140;
constexpr double kLine = 30;

// Moves on by one character after a hit, so overlapping matches count too: "aa" is found twice in
// "aaa".
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace

class FormulaBoardTest : public BenchFixture {
  protected:
    iFml& board() { return *lab->iFmls; }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) stage->tick();
    }
};

TEST_F(FormulaBoardTest, ANewEquationSlidesInAndTheBoardGoesUpWhenIdle) {
    board().iShowFml("HCl_NaOH", "Beaker(250mL)1");
    EXPECT_EQ(board().iText, db.iGetFml("HCl_NaOH"));
    EXPECT_FALSE(board().arrowShown());
    ticks(20);
    EXPECT_EQ(board().boardY(), kShownEdge);
    EXPECT_EQ(board().textY(), -kLine) << "the last line sits at the lower edge";
    EXPECT_TRUE(board().iHide);
    EXPECT_TRUE(board().arrowShown()) << "after its first slide-in";

    // Together with the 20 ticks above this makes exactly kIdleFrames, the last moment at which
    // the board must still be down; the next 20 ticks leave it time to slide up.
    ticks(iFml::kIdleFrames - 20);
    EXPECT_EQ(board().boardY(), kShownEdge);
    ticks(20);
    EXPECT_EQ(board().boardY(), kStageTop) << "only the lower edge shows";
}

TEST_F(FormulaBoardTest, ArrowBarShowsFromTheSecondEquationUntilCleared) {
    board().iShowFml("HCl_NaOH", "");
    EXPECT_FALSE(board().arrowShown());
    board().iShowFml("C_O2", "");
    EXPECT_TRUE(board().arrowShown());
    EXPECT_EQ(board().iText, db.iGetFml("HCl_NaOH") + "\n" + db.iGetFml("C_O2"));
    EXPECT_EQ(board().iGetFml(), (std::vector<std::string>{"HCl_NaOH", "C_O2"}));
    EXPECT_EQ(board().iGetFmlN(), 2);

    board().iClear();
    ticks(1);
    EXPECT_TRUE(board().iGetFml().empty());
    EXPECT_EQ(board().iGetFmlN(), 0);
    EXPECT_EQ(board().iText, "");
    EXPECT_FALSE(board().iHide);
    EXPECT_FALSE(board().arrowShown());
    EXPECT_FALSE(board().child("board")->visible);
}

TEST_F(FormulaBoardTest, ALoadedLabShowsItsEquationsWithTheBoardUp) {
    struct Case {
        std::vector<std::string> ids;
        int count;
        size_t lines;
        bool arrow;
    };
    // The count is handed over separately from the ids and comes back unchanged from iGetFmlN. A
    // single empty id stands for no equation, so it adds no line and the text stays at 0, while
    // three equations put it at -90.
    for (const Case& c : {Case{{"HCl_NaOH", "C_O2", "HgO"}, 3, 3, true},
                          Case{{"HCl_NaOH"}, 1, 1, false}, Case{{""}, 0, 0, false}}) {
        board().iClear();
        board().iLoad(c.ids, c.count);
        EXPECT_EQ(board().iGetFml().size(), c.lines) << c.count;
        EXPECT_EQ(board().iGetFmlN(), c.count);
        EXPECT_EQ(board().arrowShown(), c.arrow) << c.count;
        EXPECT_EQ(board().boardY(), kStageTop);
        EXPECT_EQ(board().textY(), -kLine * static_cast<double>(c.lines));
    }
}

TEST_F(FormulaBoardTest, PullingStopsWhenTheWholeListShowsAndAFlingGlidesOn) {
    // Three equations come twice on purpose: given directly to the board, repeats are kept, so
    // there are eight lines and the text rests at -240.
    for (const char* id : {"HCl_NaOH", "C_O2", "HgO", "HCl_Zn", "H2_O2", "HCl_NaOH", "C_O2", "HgO"})
        board().iShowFml(id, "");
    ticks(30);
    const double rest = -8 * kLine;
    // Works out as -220 + 12 + 80 = -128, which is 112 below the resting place. The five moves of
    // 40 add up to 200, so the pull has to be cut short there.
    const double whole = kStageTop + 12 - kShownEdge; // the first line just below the top
    ASSERT_EQ(board().textY(), rest);
    EXPECT_FALSE(board().arrowPointsUp());

    QPointF at(512, 100);
    stage->touchBegin(0, at);
    for (int i = 0; i < 5; ++i) {
        at.ry() += 40;
        stage->touchMove(0, at);
        ticks(1);
    }
    EXPECT_EQ(board().textY(), whole);
    EXPECT_TRUE(board().arrowPointsUp());
    stage->touchEnd(0, at);
    ticks(5);
    EXPECT_EQ(board().textY(), whole) << "a glide stops at the end";

    at = QPointF(512, 200);
    stage->touchBegin(0, at);
    at.ry() -= 30;
    stage->touchMove(0, at);
    ticks(1);
    // The last move before the release sets the speed of the glide. At 6 a frame, three frames
    // could bring 18 at most, and asking for more than 12 leaves room for slowing down.
    at.ry() -= 6;
    stage->touchMove(0, at);
    ticks(1);
    const double released = board().textY();
    stage->touchEnd(0, at);
    ticks(3);
    EXPECT_LT(board().textY(), released - 6 * 2) << "it glides on at the last speed";
    ticks(40);
    const double stopped = board().textY();
    ticks(5);
    EXPECT_EQ(board().textY(), stopped) << "and comes to rest";
    EXPECT_GT(stopped, rest);
    EXPECT_FALSE(board().arrowPointsUp());
}

// The board and the panel's reaction list in the running application.
class FormulaAppTest : public AppFixture {
  protected:
    void SetUp() override {
        // Must be stored before start(), so that the application finds it while starting; the
        // frames afterwards carry the lab past the intro.
        store.set(AppRoot::kWelcomeStore, "pass", 1);
        start();
        frames(AppRoot::kIntroFrames + 1);
    }
};

TEST_F(FormulaAppTest, AnAnnouncedReactionIsShownOnceAndReportedOnce) {
    for (int i = 0; i < 3; ++i) {
        // The same reaction is announced three times with frames in between, as when it keeps
        // running in one vessel. Board and report must each hold it once, although the board alone
        // would keep repeats.
        root->myDomain->cNoteFml("HCl_NaOH", "id0");
        frames(20);
    }
    EXPECT_EQ(root->myLab->iFmls->iGetFml(), std::vector<std::string>{"HCl_NaOH"});
    const std::string report = root->myLab->myReport->DoReport();
    EXPECT_EQ(count(report, "Reaction in"), 1u);
    EXPECT_NE(report.find("Reaction in <font color= '#000000'>id0: " +
                          root->myDb->iGetFml("HCl_NaOH") + "<font color= '#666666'>."),
              std::string::npos);
}

TEST_F(FormulaAppTest, ReactionsOfASubstanceMarkBurningAndHeatedOnes) {
    const cDb& db = *root->myDb;
    EXPECT_NE(panel().getFml("HgO").find(db.iGetFml("HgO") + "\u25b3\n"), std::string::npos);
    EXPECT_NE(panel().getFml("C").find(db.iGetFml("C_O2") + "*\n"), std::string::npos);
    // The line break directly after the equation is what proves that no mark was added.
    EXPECT_NE(panel().getFml("NaCl").find(db.iGetFml("HCl_NaOH") + "\n"), std::string::npos)
        << "a product counts, and a reaction at room temperature has no mark";
    EXPECT_EQ(panel().getFml("NoSuchKey"), "");
}
