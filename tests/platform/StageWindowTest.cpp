// The desktop window: its keys, and the size, place and full screen it keeps between runs.
#include "platform/gui/StageWindow.h"
#include "platform/gui/Accelerometer.h"
#include "platform/gui/Stage.h"
#include "platform/gui/TextField.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// GoogleTest builds a new fixture for each test, so a test starts with an empty settings folder
// and its own stage. The windows are locals of the test bodies, so they are destroyed before the
// stage and accelerometer they were given.
class StageWindowTest : public ::testing::Test {
  protected:
    QTemporaryDir folder;
    Stage stage;
    Accelerometer tilt;

    // Each call opens a new QSettings on the same ini file. Qt lets such objects in one process
    // see each other's values, so a placement saved through one can be read through the next
    // without a sync.
    QSettings settings() const { return {folder.filePath("window.conf"), QSettings::IniFormat}; }

    static void press(StageWindow& window, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }
};

} // namespace

TEST_F(StageWindowTest, KeepsItsPlaceAndFullScreenBetweenRuns) {
    const QRect place(10, 12, 400, 300);
    {
        StageWindow window(stage, tilt);
        window.showPlaced(settings());
        const QSize room =
            window.screen()->availableGeometry().marginsRemoved(window.frameMargins()).size();
        // In a room of 800x700, 1024x768 scales to 800x600 and that is expected; in 2000x1200 it
        // scales up to 1600x1200, and boundedTo brings it back to 1024x768.
        EXPECT_EQ(window.size(),
                  QSize(1024, 768).boundedTo(QSize(1024, 768).scaled(room, Qt::KeepAspectRatio)))
            << "a first run, within its screen";
        window.setGeometry(place);
        press(window, Qt::Key_F11);
        EXPECT_TRUE(window.windowStates() & Qt::WindowFullScreen);
        // The window closes while still full screen, so the flag and the earlier rectangle have to
        // be saved side by side; the second window checks both.
        window.close();
        auto kept = settings();
        window.savePlacement(kept);
    }
    StageWindow window(stage, tilt);
    window.showPlaced(settings());
    EXPECT_TRUE(window.windowStates() & Qt::WindowFullScreen);
    press(window, Qt::Key_F11);
    EXPECT_FALSE(window.windowStates() & Qt::WindowFullScreen);
    EXPECT_EQ(window.geometry(), place) << "back from full screen to the place it had";
}

// A size kept from a bigger screen, or a window scaled up for a dense one, showed a corner of
// the bench and none of the panel's buttons.
TEST_F(StageWindowTest, AWindowLargerThanItsScreenIsFittedToIt) {
    // Kept on a screen that is gone, and kept overlapping this one.
    for (const QRect kept : {QRect(-500, 300, 4000, 3000), QRect(-1000, -1000, 3000, 2250)}) {
        {
            // The inner scope destroys this QSettings, which writes its value out, before the
            // window reads the file.
            auto settingsNow = settings();
            settingsNow.setValue("window/geometry", kept);
        }
        StageWindow window(stage, tilt);
        window.showPlaced(settings());
        const QRect room = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(room.contains(frame)) << kept.x();
        // Both kept sizes are 4:3, and cross-multiplying checks that shape without division: 800 *
        // 3 equals 600 * 4.
        EXPECT_EQ(window.width() * 3, window.height() * 4) << kept.x();
        // One side must fill the available area, so the window is shrunk no further than it has to
        // be.
        EXPECT_TRUE(frame.width() == room.width() || frame.height() == room.height()) << kept.x();
    }
}

TEST_F(StageWindowTest, EscapeReachesTheStageUnlessAFieldTakesIt) {
    StageWindow window(stage, tilt);
    int escapes = 0;
    stage.onKey([&escapes](const std::string& key, bool pressed) {
        if (key == "Escape" && pressed) ++escapes;
    });
    press(window, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);

    auto field = std::make_shared<InputField>("name", 200, 30);
    stage.addChild(field);
    stage.setFocus(field.get());
    // The same key now goes to the focused field, so the stage's count stays at 1.
    press(window, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(stage.focus(), nullptr) << "the field gave up the focus";
}

// The left button is the finger; a right click in the middle of a drag ended it.
TEST_F(StageWindowTest, OnlyTheLeftButtonActsAsTheFinger) {
    StageWindow window(stage, tilt);
    window.resize(1024, 768);
    // The field spans the whole stage, so the point used below lands on it.
    auto area = std::make_shared<TextField>("area", Stage::kWidth, Stage::kHeight);
    std::vector<std::string> heard;
    for (const auto& [kind, name] :
         {std::pair{TouchKind::Begin, "begin"}, std::pair{TouchKind::Move, "move"},
          std::pair{TouchKind::End, "end"}})
        area->on(kind, [&heard, name = name](const TouchEvent&) { heard.emplace_back(name); });
    stage.addChild(area);
    // In Qt, button is the one that caused the event and held is the set down once it has
    // happened, so a move carries NoButton and a release leaves its own button out.
    auto send = [&window](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(500, 400), QPointF(500, 400), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    // The right button goes down and up while the left stays held; neither event may begin or end
    // a touch, and the move after them must still count as part of the drag.
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton);
    send(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton);
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "move", "end"}));
}
