/*
 * Drives the settings screen by taps and drags and checks that a change reaches the simulated
 * world, the store, the main page and the report. SettingsTest starts the application and opens
 * the menu, and its helpers move between the pages. StoredSettingsTest works the other way round:
 * it fills the store first and checks what the world takes from it at start. LabFileButtonsTest
 * builds on SettingsTest and answers the file dialog itself, to try saving, opening and
 * cancelling.
 */
#include "tests/fixtures/AppFixture.h"

#include "bench/ActionType.h"
#include "bench/iBase.h"
#include "bench/iReport.h"
#include "labfile/LabFile.h"
#include "panel/CheckBox.h"
#include "panel/MenuClip.h"
#include "panel/iBtnCo.h"
#include "panel/iNumberSlider.h"
#include "panel/movSetting.h"
#include "platform/gui/TextField.h"
#include "sim/cDomain.h"

#include <QTemporaryDir>
#include <fstream>

namespace {

using nlohmann::json;

} // namespace

// The settings screen opened from the panel's settings button on a later start.
class SettingsTest : public AppFixture {
  protected:
    // The welcome has to be stored as passed before start(), and the frames have to bring the
    // application past its intro before the menu button is tapped.
    void SetUp() override {
        store.set(AppRoot::kWelcomeStore, "pass", 1);
        start();
        frames(AppRoot::kIntroFrames + 10);
        tap(*panel().pMenu);
    }

    movSetting& settings() { return *panel().movSet; }
    cDomain& world() { return *root->myDomain; }
    // Looks the name up inside one page, since names such as btnBack occur on several of them.
    DisplayObject& part(const char* page, const char* name) {
        return *settings().child(page)->find(name);
    }
    // Waits until the page has come in, so that the next tap finds its target in place.
    void openPage(const char* opener) {
        tap(part("main", opener));
        frames(movSetting::kInFrames);
    }
    void back(const char* page, const char* button) {
        tap(part(page, button));
        frames(movSetting::kPageFrames);
    }
    // A press on `from`, `steps` moves a frame apart by `by` in all, and the release.
    void drag(const DisplayObject& from, QPointF by, int steps) {
        // Stage y grows downwards, so a negative y in the distance drags up. With -400 in 4 steps,
        // each frame moves the touch 100 units.
        QPointF at = from.bounds().center();
        stage->touchBegin(0, at);
        for (int i = 0; i < steps; ++i) {
            at += by / steps;
            stage->touchMove(0, at);
            frames(1);
        }
        stage->touchEnd(0, at);
    }
    // Reads from a copy as it would be after a crash, so a value counts only if it was written
    // when it changed and not at an orderly end.
    json saved(const char* key) { return store.afterCrash().value(iPan::ConfigSo, key); }
    const std::vector<iReportQuery>& actions() { return root->myLab->myReport->dlist; }
};

TEST_F(SettingsTest, HydrogenIsStoredShownOnTheMainPageAndReported) {
    openPage("btnGas");
    tap(part("gas", "btnH2"));
    // The atmosphere is stored as its number, its gases and their shares, together with the mark
    // sHasAtm. Without that mark the stored group is ignored at the next start, as the
    // StoredSettingsTest cases show.
    EXPECT_EQ(saved("sAtmN"), 5);
    EXPECT_EQ(saved("sAtm"), json::array({"H2"}));
    EXPECT_EQ(saved("sAtmPct"), json::array({1}));
    EXPECT_EQ(saved("sHasAtm"), true);
    EXPECT_EQ(world().sAtm, std::vector<std::string>{"H2"});
    EXPECT_EQ(world().sAtmPct, std::vector<double>{1});
    EXPECT_EQ(settings().gasSel->currentFrame(), 5);

    back("gas", "btnBack");
    EXPECT_EQ(settings().txtGas->text(), "Hydrogen");
    // The tap on one gas must record one action, no more, and element 0 is read next.
    ASSERT_EQ(actions().size(), 1u);
    EXPECT_EQ(actions()[0].iAction, ActionType::SETLAB);
    EXPECT_NE(
        root->myLab->myReport->DoReport().find("1. Set lab to 25\u2103 Hydrogen and 1x speed."),
        std::string::npos);
}

TEST_F(SettingsTest, SpeedShowsOnTheMainPageRedWhenPaused) {
    struct Case {
        const char* button;
        double speed;
        const char* shown;
        QColor colour;
        int selector;
    };
    for (const Case& c : {Case{"btn0", 0, "0x", QColor(0xFF0000), 1},
                          Case{"btn05", 0.5, "0.5x", QColor(0x0066CC), 2},
                          Case{"btn4", 4, "4x", QColor(0x0066CC), 5}}) {
        openPage("btnSpeed");
        tap(part("speed", c.button));
        EXPECT_EQ(settings().speedSel->currentFrame(), c.selector) << c.button;
        EXPECT_EQ(saved("cSpeed"), c.speed) << c.button;
        // The text and colour are checked on the main page, so each round goes back there before
        // reading them.
        back("speed", "btnBack");
        EXPECT_EQ(settings().txtSpeed->text(), c.shown);
        EXPECT_EQ(settings().txtSpeed->color, c.colour) << c.button;
    }
    // The loop left the selector on frame 5, so finding frame 1 here shows that it was moved and
    // not merely left alone.
    settings().Goto(3);
    EXPECT_EQ(settings().speedSel->currentFrame(), 1) << "a speed not offered selects the first";
}

TEST_F(SettingsTest, TemperatureShowsKelvinAndTheSliderStopsAtItsEnds) {
    openPage("btnTemp");
    iNumberSlider& slider = *settings().iNTemp;
    EXPECT_EQ(slider.txtN->text(), "25");
    // Kelvin is shown as the Celsius value plus 273: 25 gives 298, and the lower end of -90 gives
    // 183.
    EXPECT_EQ(settings().txtK->text(), "298");
    EXPECT_TRUE(actions().empty()) << "showing the page changes nothing";

    tap(*slider.btnUp);
    EXPECT_EQ(world().sTemp, 26);
    EXPECT_EQ(settings().txtK->text(), "299");
    EXPECT_EQ(saved("sTemp"), 26);
    EXPECT_EQ(actions().size(), 1u) << "a tap records one Set lab";

    // Each of the four moves is worth about 97 degrees, so the upper end of 200 is reached at the
    // second one. The later moves still record a Set lab line each, which makes the total 1 + 4 +
    // 1 = 6.
    drag(*slider.btnUp, QPointF(0, -400), 4);
    EXPECT_EQ(slider.txtN->text(), "200");
    EXPECT_EQ(world().sTemp, 200);
    EXPECT_EQ(actions().size(), 1u + 4 + 1) << "one Set lab a move, one at the release";

    // One move of 350 units is already more than the whole range, so the value must stop at -90
    // and stay there for the second.
    drag(*slider.btnDown, QPointF(0, 700), 2);
    EXPECT_EQ(slider.txtN->text(), QString::fromUtf8("\u221290")) << "the minus sign, not a hyphen";
    EXPECT_EQ(world().sTemp, -90);
    EXPECT_EQ(settings().txtK->text(), "183");
}

TEST_F(SettingsTest, AStepAfterADragNeverPassesTheEnd) {
    openPage("btnTemp");
    iNumberSlider& slider = *settings().iNTemp;
    // This drag ends at about 199.97. A full step of one degree from there would give 200.97, so
    // the tap must be limited to the end and not merely refused.
    drag(*slider.btnUp, QPointF(0, -181), 1); // 25 + 181 / 300 * 290, just below 200
    EXPECT_LT(slider.N, 200);
    tap(*slider.btnUp);
    EXPECT_EQ(slider.N, 200);
    EXPECT_EQ(world().sTemp, 200);
}

TEST_F(SettingsTest, ATapFlipsASwitchAndADragSettlesOnTheNearerSide) {
    CheckBox& explosions = *settings().sExp;
    tap(explosions);
    // The knob slides to its new side over several frames, so its position is read only after they
    // have run.
    frames(10);
    EXPECT_FALSE(explosions.selected());
    EXPECT_FALSE(world().sExp);
    EXPECT_EQ(saved("sExp"), false);
    EXPECT_EQ(explosions.movBall->x, CheckBox::kOff);

    struct Case {
        double moved;
        bool on;
    };
    // A move of 20 units leaves the knob nearer to the off side and it falls back; 35 units takes
    // it past the middle.
    for (const Case c : {Case{20, false}, Case{35, true}}) {
        // Each case starts from off, since the distance moved only has a meaning from a known
        // side.
        explosions.setSelected(false);
        drag(*explosions.movBall, QPointF(c.moved, 0), 1);
        frames(10);
        EXPECT_EQ(explosions.selected(), c.on) << c.moved;
        EXPECT_EQ(world().sExp, c.on) << c.moved;
        EXPECT_EQ(explosions.movBall->x, c.on ? CheckBox::kOn : CheckBox::kOff);
        EXPECT_EQ(explosions.movBoard->x, explosions.movBall->x) << "the bar follows the knob";
    }
}

TEST_F(SettingsTest, SoundOffSilencesEverythingAndStaysOffAfterARestart) {
    EXPECT_EQ(sound.globalVolume(), 1);
    tap(*settings().sSound);
    frames(10);
    EXPECT_FALSE(world().sSound);
    EXPECT_EQ(sound.globalVolume(), 0);
    EXPECT_EQ(saved("sSound"), false);

    // The player object outlives the restart. Left at 0 from the first run, it would let the last
    // check pass even if the new run never applied the stored setting.
    sound.setGlobalVolume(1); // as a new run's player starts
    start();
    frames(AppRoot::kIntroFrames + 1);
    EXPECT_FALSE(root->myDomain->sSound);
    EXPECT_EQ(sound.globalVolume(), 0);
}

TEST_F(SettingsTest, EveryPageGoesBackToTheMainPage) {
    struct Case {
        const char *opener, *page, *back;
    };
    for (const Case c :
         {Case{"btnTemp", "temp", "btnBack"}, Case{"btnGas", "gas", "btnBack"},
          Case{"btnSpeed", "speed", "btnBack"}, Case{"btnAbout", "about", "btnBack2"},
          Case{"btnShare", "share", "btnBack3"}}) {
        openPage(c.opener);
        EXPECT_EQ(settings().pageName(), c.page);
        EXPECT_FALSE(settings().child("main")->visible) << c.page;
        back(c.page, c.back);
        EXPECT_EQ(settings().currentFrame(), 1) << c.page;
        EXPECT_TRUE(settings().child("main")->visible) << c.page;
        EXPECT_FALSE(settings().child(c.page)->visible) << c.page;
    }
    // Leaves the menu while a subpage is open. The frames let it close before the menu button is
    // tapped again.
    openPage("btnTemp");
    panel().d_quit();
    frames(11);
    tap(*panel().pMenu);
    EXPECT_EQ(settings().pageName(), "") << "the settings open again on their main page";
}

// Settings found in the store at start.
class StoredSettingsTest : public AppFixture {};

// Temperature and speed belong to the atmosphere group. In the last case the group lacks its mark,
// so 80 degrees and speed 2 are ignored along with the hydrogen. In the case before, the group is
// taken and only the missing speed falls back to 1.
TEST_F(StoredSettingsTest, AreTakenAsAGroupAndSpeedDefaultsToOne) {
    struct Case {
        const char* what;
        json stored;
        bool explosions, sound;
        int atmosphere;
        std::vector<std::string> gases;
        double temperature, speed;
    };
    const Case cases[] = {
        {"nothing stored", json::object(), true, true, 1, {"O2"}, 25, 1},
        {"the switches",
         {{"sExp", false}, {"sFml", false}, {"sSound", false}},
         false,
         false,
         1,
         {"O2"},
         25,
         1},
        {"an atmosphere without speed",
         {{"sHasAtm", true},
          {"sAtm", {"O2", "N2"}},
          {"sAtmPct", {0.2, 0.8}},
          {"sAtmN", 3},
          {"sTemp", -10}},
         true,
         true,
         3,
         {"O2", "N2"},
         -10,
         1},
        {"an atmosphere not marked saved",
         {{"sAtmN", 5}, {"sAtm", {"H2"}}, {"sTemp", 80}, {"cSpeed", 2}},
         true,
         true,
         1,
         {"O2"},
         25,
         1},
    };
    for (const Case& c : cases) {
        // A fresh store for each case keeps the keys of the case before from leaking into this
        // one.
        store = MemoryStore();
        store.set(AppRoot::kWelcomeStore, "pass", 1);
        for (const auto& [key, value] : c.stored.items()) store.set(iPan::ConfigSo, key, value);
        // The player is shared by all the cases, so its volume is raised again after the case that
        // turned the sound off.
        sound.setGlobalVolume(1);
        start();
        frames(AppRoot::kIntroFrames);
        const cDomain& w = *root->myDomain;
        EXPECT_EQ(w.sExp, c.explosions) << c.what;
        EXPECT_EQ(w.sSound, c.sound) << c.what;
        EXPECT_EQ(sound.globalVolume(), c.sound ? 1 : 0) << c.what;
        EXPECT_EQ(w.sAtmN, c.atmosphere) << c.what;
        EXPECT_EQ(w.sAtm, c.gases) << c.what;
        EXPECT_EQ(w.sTemp, c.temperature) << c.what;
        EXPECT_EQ(w.cSpeed, c.speed) << c.what;
    }
}

// The share page's lab file buttons, with the file dialog's answer given.
class LabFileButtonsTest : public SettingsTest {
  protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // Notes which kind of file was asked for and answers with the value chosen has at that
        // moment, so a test may change it after SetUp.
        root->chooseLabFile = [this](bool save) {
            asked.push_back(save);
            return chosen;
        };
        root->myLab->iLoadMain(kBeaker);
        openPage("btnShare");
    }
    static constexpr const char* kBeaker =
        "id30_400_600_iDevice_Beaker1_cDevice_true__Beaker1*$$0$25$1$1$1";
    QTemporaryDir folder;
    // Members are initialised in the order of their declaration, so folder has to stay above this
    // line.
    std::string chosen = folder.filePath("class.corvane").toStdString();
    std::vector<bool> asked; // true: asked for a file to save to
};

TEST_F(LabFileButtonsTest, SaveWritesTheBenchToTheChosenFile) {
    tap(part("share", "btnSaveLab"));
    EXPECT_EQ(asked, std::vector<bool>{true});
    std::string problem;
    // Comparing the file as read back with the bench's own code checks the whole round trip,
    // without fixing how the file is laid out.
    EXPECT_EQ(LabFile::read(chosen, problem), root->myLab->iCode()) << problem;
}

TEST_F(LabFileButtonsTest, OpenPutsTheChosenLabOnTheBench) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the button is tapped.
    std::ofstream(chosen) << "id31_600_600_iDevice_Boiler_cDevice_false__Boiler1*$$0$25$1$1$1";
    tap(part("share", "btnOpenLab"));
    EXPECT_EQ(asked, std::vector<bool>{false});
    ASSERT_TRUE(root->myLab->view("id31"));
    EXPECT_TRUE(root->myLab->view("id31")->iLife);
    // The old beaker can still be looked up after the new lab is opened; it is iLife that tells it
    // is no longer on the bench.
    EXPECT_FALSE(root->myLab->view("id30")->iLife);
}

TEST_F(LabFileButtonsTest, ACancelledDialogLeavesTheBench) {
    // An empty path means that the user cancelled. The question must still have been asked once,
    // and the beaker must stay alive.
    chosen.clear();
    tap(part("share", "btnOpenLab"));
    EXPECT_EQ(asked, std::vector<bool>{false});
    ASSERT_TRUE(root->myLab->view("id30"));
    EXPECT_TRUE(root->myLab->view("id30")->iLife);
}
