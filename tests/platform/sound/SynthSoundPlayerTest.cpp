#include "platform/sound/SynthSoundPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the event loop until `done` or the time is up; false if the time ran out.
bool runUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

void runFor(int milliseconds) {
    runUntil([] { return false; }, milliseconds);
}

// Each case runs with and without asking for the device; where tests run there is none,
// and either way the player must behave the same.
class SynthSoundPlayerTest : public testing::TestWithParam<bool> {
  protected:
    SynthSoundPlayer player_{GetParam()};
};

TEST_P(SynthSoundPlayerTest, UnknownNameGivesNoChannel) {
    EXPECT_EQ(player_.play("mNothing"), -1);
    EXPECT_FALSE(player_.isPlaying(-1));
}

TEST_P(SynthSoundPlayerTest, ShortSoundEndsByItself) {
    QElapsedTimer clock;
    clock.start();
    const int channel = player_.play("mIr", 0, 0.5, 0.2);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(player_.isPlaying(channel));
    EXPECT_TRUE(runUntil([&] { return !player_.isPlaying(channel); }, 3000));
    EXPECT_GE(clock.elapsed(), 50) << "ended long before the sound could have played";
}

TEST_P(SynthSoundPlayerTest, RepeatsAddToTheTimeASoundPlays) {
    const int channel = player_.play("mIr", 3); // four clicks, 0.6 s
    runFor(350);
    EXPECT_TRUE(player_.isPlaying(channel));
    EXPECT_TRUE(runUntil([&] { return !player_.isPlaying(channel); }, 3000));
}

TEST_P(SynthSoundPlayerTest, EndlessLoopPlaysUntilStopped) {
    const int channel = player_.play("mFlame", SoundPlayer::kLoopForever);
    const int other = player_.play("mDrip");
    runFor(300);
    EXPECT_TRUE(player_.isPlaying(channel));
    player_.setVolume(channel, 0.3);
    player_.setPan(channel, -1);
    player_.stop(channel);
    EXPECT_FALSE(player_.isPlaying(channel));
    EXPECT_NE(channel, other);
}

TEST_P(SynthSoundPlayerTest, GlobalVolumeIsKeptWithinRange) {
    EXPECT_DOUBLE_EQ(player_.globalVolume(), 1);
    player_.setGlobalVolume(0.25);
    EXPECT_DOUBLE_EQ(player_.globalVolume(), 0.25);
    player_.setGlobalVolume(4);
    EXPECT_DOUBLE_EQ(player_.globalVolume(), 1);
}

INSTANTIATE_TEST_SUITE_P(DeviceOrNot, SynthSoundPlayerTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "AskingForDevice" : "Muted"; });

int messagesLogged = 0;

void countMessage(QtMsgType, const QMessageLogContext&, const QString&) {
    ++messagesLogged;
}

// Starting must not fill the application's output: at most one line, however many players
// are made. (How long starting takes is measured in benchmarks/AppBench.cpp.)
TEST(SynthSoundPlayerStart, IsQuiet) {
    messagesLogged = 0;
    const QtMessageHandler previous = qInstallMessageHandler(countMessage);
    {
        const SynthSoundPlayer first;
        const SynthSoundPlayer second;
    }
    qInstallMessageHandler(previous);
    EXPECT_LE(messagesLogged, 1);
}

} // namespace
