// The desktop window: its keys, and the size, place and full screen it keeps between runs.
#include "platform/gui/StageWindow.h"
#include "platform/gui/Accelerometer.h"
#include "platform/gui/Stage.h"
#include "platform/gui/TextField.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class StageWindowTest : public ::testing::Test {
  protected:
    QTemporaryDir folder;
    Stage stage;
    Accelerometer tilt;

    QSettings settings() const { return {folder.filePath("window.conf"), QSettings::IniFormat}; }

    static void press(StageWindow& window, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }
};

} // namespace

TEST_F(StageWindowTest, KeepsItsPlaceAndFullScreenBetweenRuns) {
    const QRect place(100, 120, 800, 600);
    {
        StageWindow window(stage, tilt);
        window.showPlaced(settings());
        EXPECT_EQ(window.size(), QSize(1024, 768)) << "a first run";
        window.setGeometry(place);
        press(window, Qt::Key_F11);
        EXPECT_TRUE(window.windowStates() & Qt::WindowFullScreen);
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

TEST_F(StageWindowTest, EscapeClosesWhatIsOnTopUnlessAFieldTakesIt) {
    StageWindow window(stage, tilt);
    int closes = 0;
    window.onEscape = [&closes] { ++closes; };
    press(window, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);

    auto field = std::make_shared<InputField>("name", 200, 30);
    stage.addChild(field);
    stage.setFocus(field.get());
    press(window, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(stage.focus(), nullptr) << "the field gave up the focus";
}
