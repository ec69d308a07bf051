#pragma once

#include "platform/sound/StereoFrame.h"

#include <QAudioSink>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <vector>

class Mixer;

// Feeds the mixer to the default audio device from the thread's event loop, writing a
// period at a time into the device's buffer. Without a device it is silent but keeps
// time, pulling the mix at the pace a device would, so channels still end on schedule.
// While nothing plays it does no work at all: the device is suspended and the timer stopped.
class AudioOutput {
  public:
    AudioOutput(Mixer& mixer, bool useDevice);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Called when a channel starts, so that the output runs again while it plays.
    void wake();

  private:
    bool open();
    // Empty when the device plays, else what went wrong.
    QString startDevice();
    void tick();
    void feedDevice();
    void keepTime();
    void dropDevice();

    Mixer& mixer_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* stream_ = nullptr;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 framesKept_ = 0;
    std::vector<StereoFrame> mix_;
    std::vector<qint16> pcm_;
};
