// The corvane program run headless, as scripts and tools run it.
#include "app/InputScript.h"
#include "platform/gui/BandedPicture.h"
#include "platform/gui/HeadlessDesktopServices.h"
#include "platform/gui/Stage.h"
#include "tests/fixtures/ProgramRun.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path freshFolder(const std::string& name) {
    // The process id keeps runs from other checkouts out of each other's folders.
    fs::path dir =
        fs::path(::testing::TempDir()) / ("corvane-" + name + "-" + std::to_string(::getpid()));
    // Whatever an earlier run left under the same name goes first, since a stored welcome mark
    // would turn a test's first start into a later one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs the program with the arguments and changes to our environment.
ProgramRun corvane(const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {}) {
    // The program's own path leads the list, followed by the arguments of the test.
    std::vector<std::string> arguments{CORVANE_APP};
    arguments.insert(arguments.end(), args.begin(), args.end());
    return runProgram(arguments, {.environment = environment});
}

// The program run headless on a script in a data folder.
ProgramRun corvaneScript(const fs::path& dir, const fs::path& script) {
    return corvane({"--headless", "--data-dir", dir.string(), "--script", script.string()});
}

// Parsing a missing, empty or broken file throws, which fails the test, so a dump that was not
// written cannot pass unnoticed.
nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

void write(const fs::path& file, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a program is started to read it.
    std::ofstream(file) << text;
}

} // namespace

TEST(HeadlessRunTest, WritesThePictureAndTheStateOfTheFirstAndTheSecondStart) {
    const fs::path dir = freshFolder("starts");
    ASSERT_EQ(corvane({"--headless", "--data-dir", dir.string(), "--frames", "130", "--shot",
                       (dir / "first.png").string(), "--dump", (dir / "first.json").string()})
                  .code,
              0);
    const QImage shot(QString::fromStdString((dir / "first.png").string()));
    EXPECT_EQ(shot.size(), QSize(1024, 768));
    const auto first = readJson(dir / "first.json");
    EXPECT_EQ(first["frame"], 130);
    EXPECT_EQ(first["panel"]["num"], 1) << "the dropper made at start took the first number";
    EXPECT_EQ(first["settings"]["sTemp"], 25);

    // The folder is kept, so this is a second start that finds what the first one stored.
    // /dev/null serves as an empty script, which has to be accepted as one with nothing to do.
    ASSERT_EQ(corvane({"--headless", "--data-dir", dir.string(), "--frames", "130", "--script",
                       "/dev/null", "--dump", (dir / "second.json").string()})
                  .code,
              0);
    EXPECT_EQ(readJson(dir / "second.json")["panel"]["tray"], 1);
}

TEST(HeadlessRunTest, ScriptOpensAPageByName) {
    const fs::path dir = freshFolder("script");
    // A fresh folder brings up the welcome, so its button is tapped and its closing waited for
    // before the panel is used. The script carries a comment on a line of its own and one behind a
    // command, and both have to be skipped.
    write(dir / "play.txt", "# open the label page\nwait 140\ntap @btnDone\nwait 50\n"
                            "tap @pLabel   # the label button\nwait 2\ndump " +
                                (dir / "state.json").string() + "\n");
    ASSERT_EQ(corvaneScript(dir, dir / "play.txt").code, 0);
    EXPECT_EQ(readJson(dir / "state.json")["panel"]["menu"], "Label");
}

TEST(HeadlessRunTest, ScriptTakesAToolWithAFingerAndTheDumpFollowsIt) {
    const fs::path dir = freshFolder("tool");
    // The finger is number 2, so the dump has to report the finger's own number and not merely
    // zero or a count of touches.
    write(dir / "play.txt", "wait 140\ntap @btnDone\nwait 50\ntap @btnSave\nwait 2\n"
                            "down 2 @btnMa\nwait 12\nmove 2 300 400\nwait 2\ndump " +
                                (dir / "held.json").string() + "\nup 2 300 400\nwait 1\ndump " +
                                (dir / "put-away.json").string() + "\n");
    ASSERT_EQ(corvaneScript(dir, dir / "play.txt").code, 0);
    // The auto makes a copy of this part, which therefore outlives the temporary document it is
    // taken from.
    const auto held = readJson(dir / "held.json")["tools"];
    EXPECT_EQ(held["btnMa"]["held"], true);
    EXPECT_EQ(held["btnMa"]["touch"], 2);
    EXPECT_EQ(held["btnMa"]["frame"], 2) << "burning";
    EXPECT_EQ(held["btnFr"]["held"], false);
    const auto putAway = readJson(dir / "put-away.json")["tools"]["btnMa"];
    EXPECT_EQ(putAway["held"], false);
    // Null, not 0, stands for no finger, because 0 is itself a valid finger number.
    EXPECT_TRUE(putAway["touch"].is_null());
    EXPECT_EQ(putAway["frame"], 1);
}

TEST(HeadlessRunTest, ScriptReadsTheTemperatureAndThePhOfWaterFromALabFile) {
    const fs::path dir = freshFolder("probes");
    // The id3 at the front of this record is the name that the thermometer's dump has to give back
    // under "over".
    write(dir / "water.corvane",
          "id3_500_560_iDevice_Beaker1_cDevice_false_H2O~80~25~1^_Beaker(250mL)1*$$0$30$2$1$1");
    // The thermometer is let go before the tools card is opened again for the paper. The second
    // dump therefore has to show it as no longer held, while the report holds both measurements.
    // The waits after each move give the readings time to appear.
    write(dir / "play.txt", "wait 140\ntap @btnDone\nwait 50\nopenlab " +
                                (dir / "water.corvane").string() +
                                "\nwait 10\ntap @btnSave\nwait 2\ndown 2 @btnTh\nwait 12\n"
                                "move 2 500 410\nwait 30\ndump " +
                                (dir / "thermometer.json").string() +
                                "\nup 2 500 410\nwait 2\ntap @btnSave\nwait 2\ndown 3 @btnpH\n"
                                "wait 12\nmove 3 500 410\nwait 40\ndump " +
                                (dir / "paper.json").string() + "\nup 3 500 410\nwait 2\n");
    ASSERT_EQ(corvaneScript(dir, dir / "play.txt").code, 0);
    const auto thermometer = readJson(dir / "thermometer.json")["tools"]["btnTh"];
    EXPECT_EQ(thermometer["touch"], 2);
    EXPECT_EQ(thermometer["over"], "id3");
    EXPECT_EQ(thermometer["text"], "25.0℃");
    const auto paper = readJson(dir / "paper.json");
    EXPECT_EQ(paper["tools"]["btnpH"]["frame"], 20) << "the reading is shown";
    EXPECT_EQ(paper["tools"]["btnpH"]["reading"], 7);
    EXPECT_EQ(paper["tools"]["btnpH"]["color"], "#CAE700");
    EXPECT_EQ(paper["tools"]["btnTh"]["held"], false);
    const std::string report = paper["report"];
    EXPECT_NE(report.find("Test the temperature in"), std::string::npos);
    EXPECT_NE(report.find("Test the pH value in"), std::string::npos);
}

TEST(HeadlessRunTest, BadScriptsAndOptionsStopWithCode2) {
    const fs::path dir = freshFolder("bad");
    struct Case {
        const char* script;
    };
    // Each script is wrong in one way: an unknown command, a missing or extra value, a target that
    // is not on the stage, or an unknown key. The missing target shows only after 200 frames of
    // running, yet it has to end with the same code.
    for (const Case c :
         {Case{"wait 5\nfly 1 2\n"}, Case{"tap 10\n"}, Case{"wait 200\ntap @noSuchThing\n"},
          Case{"down 0 1 2 3 4\n"}, Case{"keydown Sideways\n"}, Case{"keyup\n"},
          Case{"keydown Left Right\n"}}) {
        write(dir / "bad.txt", c.script);
        EXPECT_EQ(corvaneScript(dir, dir / "bad.txt").code, 2) << c.script;
    }
    EXPECT_EQ(corvane({"--frames", "3"}).code, 2) << "headless options need --headless";
    EXPECT_EQ(corvane({"--no-such-option"}).code, 2);
}

TEST(HeadlessRunTest, OptionNumbersAreReadWhole) {
    const fs::path dir = freshFolder("frames");
    // Looser parsing would let many of these through: 12abc as 12, 1e3 as 1000, 0x10 as 16.
    // 3000000000 does not fit a signed 32-bit integer, and the twenty nines do not fit even 64
    // bits, so overflow must not wrap into the allowed range.
    for (const char* frames :
         {"1e3", "0x10", "-1", "3000000000", "99999999999999999999", "12abc", "", "+5", "1.5"}) {
        const ProgramRun run =
            corvane({"--headless", "--data-dir", dir.string(), "--frames", frames});
        EXPECT_EQ(run.code, 2) << frames;
        // The message quotes the argument just as it was given, so the empty one appears as a pair
        // of quotes with nothing between.
        EXPECT_NE(
            run.err.find("--frames takes a whole number of frames from 0 to 100000000, not \"" +
                         std::string(frames) + "\""),
            std::string::npos)
            << run.err;
    }
    // Leading zeros are allowed, and this runs seven frames.
    EXPECT_EQ(corvane({"--headless", "--data-dir", dir.string(), "--frames", "007"}).code, 0);
}

TEST(HeadlessRunTest, ScriptNumbersOutOfRangeStopTheRunAtTheirLine) {
    const fs::path dir = freshFolder("numbers");
    write(dir / "play.txt", "wait 1\nwait 3000000000\n");
    const ProgramRun run = corvaneScript(dir, dir / "play.txt");
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("line 2: \"3000000000\" is not a whole number from 0 to 100000000"),
              std::string::npos)
        << run.err;
}

// Calls the parser and runner directly on an empty stage, with small hooks in place of the app's
// frames and tilt, so many lines can be tried without starting a process for each.
TEST(InputScriptTest, NumbersAreReadWholeAndWithinRange) {
    auto stage = std::make_shared<Stage>();
    int steps = 0;
    InputScript::Hooks hooks;
    hooks.step = [&steps] { ++steps; };
    hooks.tilt = [](double, double) {};
    struct Case {
        const char* line;
        const char* error; // empty when the line is carried out
    };
    // 2147483648 is one more than a signed 32-bit integer holds and 1e400 is more than a double
    // holds, while C's own parsing would accept nan and inf. The last three lines must run:
    // coordinates and tilts may have a sign, a fraction or an exponent, though a whole number such
    // as the one for wait may not have a fraction or an exponent.
    const Case cases[] = {
        {"wait 3000000000", "\"3000000000\" is not a whole number from 0 to 100000000"},
        {"wait 1e300", "\"1e300\" is not a whole number"},
        {"wait 0x10", "\"0x10\" is not a whole number"},
        {"wait -1", "\"-1\" is not a whole number"},
        {"wait 2.5", "\"2.5\" is not a whole number"},
        {"down 100 10 10", "\"100\" is not a whole number from 0 to 99"},
        {"up -1 10 10", "\"-1\" is not a whole number from 0 to 99"},
        {"move 2147483648 10 10", "is not a whole number from 0 to 99"},
        {"tap 1e400 10", "\"1e400\" is not a number from -1000000 to 1000000"},
        {"tap nan 10", "\"nan\" is not a number"},
        {"tilt inf 0", "\"inf\" is not a number"},
        {"tilt 0 2e6", "\"2e6\" is not a number from -1000000 to 1000000"},
        {"drag 0 0 10 10 0x10", "\"0x10\" is not a whole number from 0 to 100000000"},
        {"wait 3", ""},
        {"down 99 -10.5 1e2", ""},
        {"tilt -0.5 +0.25", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto script = InputScript::parse(std::string("wait 0\n") + c.line + "\n", error);
        ASSERT_TRUE(script) << c.line << ": " << error;
        const bool ran = script->run(*stage, hooks, error);
        EXPECT_EQ(ran, std::string(c.error).empty()) << c.line;
        if (!ran) {
            EXPECT_TRUE(error.starts_with("line 2: ")) << error;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.line << ": " << error;
        }
    }
}

TEST(HeadlessRunTest, ScriptHoldsArrowKeysToTiltTheBench) {
    const fs::path dir = freshFolder("keys");
    // Both keys are held together, so the two axes have to tilt at the same time. The waits have
    // to be long enough for the tilt to settle, first at -0.5 and then back at 0.
    write(dir / "play.txt",
          "wait 120\nkeydown Right\nkeydown Up\nwait 40\ndump " + (dir / "held.json").string() +
              "\nkeyup Right\nkeyup Up\nwait 60\ndump " + (dir / "let-go.json").string() + "\n");
    ASSERT_EQ(corvaneScript(dir, dir / "play.txt").code, 0);
    const auto held = readJson(dir / "held.json")["tilt"];
    EXPECT_NEAR(held[0].get<double>(), -0.5, 0.001);
    EXPECT_NEAR(held[1].get<double>(), -0.5, 0.001);
    const auto level = readJson(dir / "let-go.json")["tilt"];
    EXPECT_NEAR(level[0].get<double>(), 0, 0.001);
    EXPECT_NEAR(level[1].get<double>(), 0, 0.001);
}

TEST(HeadlessRunTest, WithoutADisplayTheWindowIsRefused) {
    // The names come without values, to leave the program neither an X11 nor a Wayland display. It
    // has to end with 1, as opposed to the 2 of a wrong option.
    EXPECT_EQ(corvane({}, {"DISPLAY", "WAYLAND_DISPLAY"}).code, 1);
}

TEST(InputScriptTest, PathsNameTheCentreOfTheFirstShownMatch) {
    auto stage = std::make_shared<Stage>();
    auto hidden = std::make_shared<DisplayObject>("panel");
    // The hidden panel has the same name and is added first, so a search that ignored visibility
    // would answer with its button at (0, 0).
    hidden->visible = false;
    auto shown = std::make_shared<DisplayObject>("panel");
    shown->x = 100;
    class Box : public DisplayObject {
      public:
        using DisplayObject::DisplayObject;
        // The box reaches 10 to each side of its origin, so its centre is the origin, and the
        // expected point is simply the shown panel's x of 100.
        QRectF ownBounds() const override { return QRectF(-10, -10, 20, 20); }
    };
    auto a = std::make_shared<Box>("button");
    auto b = std::make_shared<Box>("button");
    hidden->addChild(a);
    shown->addChild(b);
    stage->addChild(hidden);
    stage->addChild(shown);
    EXPECT_EQ(InputScript::resolve(*stage, "panel.button"), QPointF(100, 0));
    // The first button is itself visible and only its parent is hidden, so the search has to take
    // the parents into account.
    EXPECT_EQ(InputScript::resolve(*stage, "button"), QPointF(100, 0));
    EXPECT_FALSE(InputScript::resolve(*stage, "panel.nothing"));
}

TEST(HeadlessDesktopTest, KeepsPicturesInTheDataFolderAndLinksInTheLog) {
    const fs::path dir = freshFolder("album");
    HeadlessDesktopServices desktop(QString::fromStdString(dir.string()));
    // The painter draws nothing, since only the place and presence of the saved file are checked.
    const BandedPicture picture(8, 8, [](QPainter&) {});
    const QString saved = desktop.addToAlbum(picture, "LabReport");
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(fs::path(saved.toStdString()).parent_path(), dir / "pictures");
    EXPECT_TRUE(fs::exists(saved.toStdString()));
    EXPECT_TRUE(desktop.openUrl("mailto:?subject=Lab%20Report&body=1."));
}
