/*
 * Checks the sound player that makes no sound but remembers what it was asked to do. Requests go
 * in through play, which hands back a channel id, and the tests read the state back through that
 * id and through the list of played names.
 */
#include "platform/sound/SilentSoundPlayer.h"

#include <gtest/gtest.h>

namespace {

TEST(SilentSoundPlayer, RecordsEachRequestAsGiven) {
    SilentSoundPlayer player;
    const int pour = player.play("mLeak", SoundPlayer::kLoopForever, 0.4, -0.5);
    // Leaves out everything but the name, so the checks below pin the defaults: no repeats, volume
    // 1 and centred pan.
    const int drip = player.play("mDrip");
    player.setVolume(pour, 1.5);
    player.setPan(pour, 0.75);

    ASSERT_NE(player.channel(pour), nullptr);
    const auto& first = *player.channel(pour);
    EXPECT_EQ(first.name, "mLeak");
    EXPECT_EQ(first.loops, SoundPlayer::kLoopForever);
    // The volume above 1 comes back unchanged: the recorder keeps what was asked, where the mixer
    // would limit it.
    EXPECT_DOUBLE_EQ(first.volume, 1.5);
    EXPECT_DOUBLE_EQ(first.pan, 0.75);
    ASSERT_NE(player.channel(drip), nullptr);
    EXPECT_EQ(player.channel(drip)->loops, 0);
    EXPECT_DOUBLE_EQ(player.channel(drip)->volume, 1);
    EXPECT_DOUBLE_EQ(player.channel(drip)->pan, 0);
    EXPECT_EQ(player.played(), (std::vector<std::string>{"mLeak", "mDrip"}));
}

TEST(SilentSoundPlayer, ChannelsPlayUntilStoppedOrFinished) {
    SilentSoundPlayer player;
    const int a = player.play("mFlame", SoundPlayer::kLoopForever);
    const int b = player.play("mIgn");
    EXPECT_TRUE(player.isPlaying(a));
    player.stop(a);
    player.finish(b);
    EXPECT_FALSE(player.isPlaying(a));
    EXPECT_FALSE(player.isPlaying(b));
    EXPECT_FALSE(player.isPlaying(12345));
    EXPECT_EQ(player.channel(12345), nullptr);
}

TEST(SilentSoundPlayer, RefusesNamesOutsideAGivenList) {
    SilentSoundPlayer player({"mDrip", "Save"});
    // A refused name yields -1 and must also stay out of the played list, which the last check
    // here confirms.
    EXPECT_EQ(player.play("mNothing"), -1);
    EXPECT_GE(player.play("Save"), 0);
    EXPECT_EQ(player.played(), std::vector<std::string>{"Save"});
}

TEST(SilentSoundPlayer, KeepsTheGlobalVolume) {
    SilentSoundPlayer player;
    player.setGlobalVolume(0.3);
    EXPECT_DOUBLE_EQ(player.globalVolume(), 0.3);
}

} // namespace
