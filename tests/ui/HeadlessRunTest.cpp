// The corvane program run headless, as scripts and tools run it.
#include "app/InputScript.h"
#include "platform/gui/Stage.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own under the test framework's temporary directory; the returned
// path exists and is empty.
fs::path freshFolder(const std::string& name) {
    // Named for this process too: test runs of other checkouts share the temporary folder.
    const fs::path dir = fs::path(::testing::TempDir()) /
                         ("corvane-" + name + "-" + std::to_string(QCoreApplication::applicationPid()));
    // remove_all accepts a folder that does not exist, so a first use passes too, and files left
    // under a reused process id are gone before the program starts.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Runs the program with the arguments; its exit code.
int corvane(const std::string& args, const std::string& env = "") {
    // The shell splits this line and nothing in it is quoted, so `args` must hold no path with a
    // space. `env` goes in front as a prefix: assignments or an `env -u` command.
    const std::string command = env + " " + CORVANE_APP + " " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code: exit 2 arrives as 512 on Linux, and
    // WEXITSTATUS turns it back into 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// parse throws on a missing or malformed file, which fails the calling test.
nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// The temporary stream closes at the end of the statement, so the text is on disk before the
// program is run.
void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

} // namespace

// Both starts use one data folder, so the second finds what the first left there.
TEST(HeadlessRunTest, WritesThePictureAndTheStateOfTheFirstAndTheSecondStart) {
    const fs::path dir = freshFolder("starts");
    const std::string common = "--headless --data-dir " + dir.string() + " --frames 130 ";
    ASSERT_EQ(corvane(common + "--shot " + (dir / "first.png").string() + " --dump " +
                      (dir / "first.json").string()),
              0);
    // A picture that is missing or unreadable loads as a null image of size 0 by 0, which the size
    // check catches.
    const QImage shot(QString::fromStdString((dir / "first.png").string()));
    EXPECT_EQ(shot.size(), QSize(1024, 768));
    const auto first = readJson(dir / "first.json");
    EXPECT_EQ(first["frame"], 130);
    EXPECT_EQ(first["panel"]["num"], 0);
    EXPECT_EQ(first["settings"]["sTemp"], 25);

    ASSERT_EQ(corvane(common + "--script /dev/null --dump " + (dir / "second.json").string()), 0);
    EXPECT_EQ(readJson(dir / "second.json")["panel"]["tray"], 1);
}

TEST(HeadlessRunTest, ScriptOpensAPageByName) {
    const fs::path dir = freshFolder("script");
    // One comment has its own line and one follows a command; the page opens only if both are
    // skipped.
    write(dir / "play.txt", "# open the label page\nwait 140\ntap @btnDone\nwait 50\n"
                            "tap @pLabel   # the label button\nwait 2\ndump " +
                                (dir / "state.json").string() + "\n");
    ASSERT_EQ(corvane("--headless --data-dir " + dir.string() + " --script " +
                      (dir / "play.txt").string()),
              0);
    EXPECT_EQ(readJson(dir / "state.json")["panel"]["menu"], "Label");
}

TEST(HeadlessRunTest, BadScriptsAndOptionsStopWithCode2) {
    const fs::path dir = freshFolder("bad");
    struct Case {
        const char* script;
    };
    // In turn: an unknown command, a tap with one coordinate, a path that matches nothing, and a
    // down with too many numbers.
    for (const Case c : {Case{"wait 5\nfly 1 2\n"}, Case{"tap 10\n"}, Case{"wait 200\ntap @noSuchThing\n"},
                         Case{"down 0 1 2 3 4\n"}}) {
        write(dir / "bad.txt", c.script);
        EXPECT_EQ(corvane("--headless --data-dir " + dir.string() + " --script " +
                          (dir / "bad.txt").string()),
                  2)
            << c.script;
    }
    EXPECT_EQ(corvane("--frames 3"), 2) << "headless options need --headless";
    EXPECT_EQ(corvane("--no-such-option"), 2);
}

// `env -u` removes both variables for this child only, so the test also holds when run from a
// desktop session.
TEST(HeadlessRunTest, WithoutADisplayTheWindowIsRefused) {
    EXPECT_EQ(corvane("", "env -u DISPLAY -u WAYLAND_DISPLAY"), 1);
}

TEST(InputScriptTest, PathsNameTheCentreOfTheFirstShownMatch) {
    auto stage = std::make_shared<Stage>();
    auto hidden = std::make_shared<DisplayObject>("panel");
    hidden->visible = false;
    auto shown = std::make_shared<DisplayObject>("panel");
    shown->x = 100;
    class Box : public DisplayObject {
      public:
        using DisplayObject::DisplayObject;
        QRectF ownBounds() const override { return QRectF(-10, -10, 20, 20); }
    };
    auto a = std::make_shared<Box>("button");
    auto b = std::make_shared<Box>("button");
    hidden->addChild(a);
    shown->addChild(b);
    stage->addChild(hidden);
    // The hidden panel comes first, so a search that ignored visibility would answer (0, 0) from
    // `a`. The box of `b` is centred on its origin, and its panel's x of 100 makes that (100, 0).
    stage->addChild(shown);
    EXPECT_EQ(InputScript::resolve(*stage, "panel.button"), QPointF(100, 0));
    EXPECT_EQ(InputScript::resolve(*stage, "button"), QPointF(100, 0));
    EXPECT_FALSE(InputScript::resolve(*stage, "panel.nothing"));
}
