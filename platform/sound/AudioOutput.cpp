/*
 * Renders the Mixer on a timer and writes the result to the audio device as 16-bit stereo. With no
 * device, the timer renders at the pace of a clock and discards the frames, so the mix still moves
 * forward. A tick that finds nothing left to play stops the timer, and wake has to be called to
 * start it again. A device that fails while running is dropped and the clock takes over.
 */
#include "platform/sound/AudioOutput.h"

#include "platform/sound/HeldMessages.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/Signal.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kDevicePeriodMs = 10;
// Five timer periods long, so a late tick or two does not leave the device without sound.
constexpr int kDeviceBufferMs = 50;
constexpr int kClockPeriodMs = 20;
constexpr int kBytesPerFrame = 2 * sizeof(qint16);
// After the event loop stalls, at most this much of the mix is skipped at once.
constexpr qint64 kMostFramesSkipped = kSampleRate;

QAudioFormat pcmFormat() {
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// Sound messages: warnings only, unless QT_LOGGING_RULES asks for more.
Q_LOGGING_CATEGORY(soundLog, "corvane.sound", QtWarningMsg)

// Says, once a run and in one line, why there is no sound.
void reportSilence(const QString& why) {
    static bool told = false;
    if (!std::exchange(told, true)) qCWarning(soundLog, "Sound is off: %s", qPrintable(why));
}

// Expects samples from -1 to 1, which become -32767 to 32767; larger ones would not fit 16 bits.
qint16 toPcm(float sample) {
    return static_cast<qint16>(std::lround(sample * 32767.0f));
}

bool inApplication() {
    return QCoreApplication::instance() != nullptr;
}

} // namespace

AudioOutput::AudioOutput(Mixer& mixer, bool useDevice) : mixer_(mixer) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
    // Without a device the timer stays idle until wake.
    if (useDevice && inApplication() && open()) timer_.start(kDevicePeriodMs);
}

AudioOutput::~AudioOutput() {
    timer_.stop();
    if (sink_) sink_->stop();
}

// Does nothing while the timer runs. A device that feedDevice suspended is resumed; otherwise the
// clock starts afresh.
void AudioOutput::wake() {
    if (timer_.isActive() || !inApplication()) return;
    if (sink_) {
        sink_->resume();
        timer_.start(kDevicePeriodMs);
        return;
    }
    clock_.start();
    // Counts frames from the clock's start, so both are reset together and idle time is not
    // rendered.
    framesKept_ = 0;
    timer_.start(kClockPeriodMs);
}

bool AudioOutput::open() {
    QString problem;
    {
        // The audio backend complains in its own words when there is no sound server.
        const HeldMessages quiet;
        problem = startDevice();
        if (!problem.isEmpty() && !quiet.messages().isEmpty())
            problem += " (" + quiet.messages().first() + ")";
    }
    if (problem.isEmpty()) return true;
    reportSilence(problem);
    return false;
}

// Returns an empty string on success, otherwise the reason, with sink_ and stream_ both cleared.
QString AudioOutput::startDevice() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return "no audio output device";
    const QAudioFormat format = pcmFormat();
    if (!device.isFormatSupported(format)) return "the audio device takes no 16-bit stereo";
    sink_ = std::make_unique<QAudioSink>(device, format);
    // Set before start, when it takes effect. The duration is in microseconds, so 50 ms is passed
    // as 50000.
    sink_->setBufferSize(format.bytesForDuration(qint64{kDeviceBufferMs} * 1000));
    stream_ = sink_->start();
    if (stream_ && sink_->error() == QAudio::NoError) return {};
    sink_.reset();
    // The stream belongs to the sink and must not outlive it.
    stream_ = nullptr;
    return "the audio device could not be opened";
}

// After a drop sink_ is null, so the same tick goes on with keepTime.
void AudioOutput::tick() {
    if (sink_ && (sink_->error() == QAudio::OpenError || sink_->error() == QAudio::FatalError))
        dropDevice();
    if (sink_) feedDevice();
    else
        keepTime();
}

void AudioOutput::feedDevice() {
    // Once the last sound has played out of the device's buffer, the device rests until a
    // channel starts again.
    if (!mixer_.busy() && sink_->bytesFree() >= sink_->bufferSize()) {
        sink_->suspend();
        timer_.stop();
        return;
    }
    // Rendering moves the mix forward, so only what fits is rendered: 1920 free bytes at 4 per
    // frame give 480 frames.
    const qsizetype frames = sink_->bytesFree() / kBytesPerFrame;
    if (frames <= 0) return;
    mix_.resize(static_cast<std::size_t>(frames));
    mixer_.render(mix_);
    pcm_.resize(mix_.size() * 2);
    for (std::size_t i = 0; i < mix_.size(); ++i) {
        pcm_[2 * i] = toPcm(mix_[i].left);
        pcm_[2 * i + 1] = toPcm(mix_[i].right);
    }
    stream_->write(reinterpret_cast<const char*>(pcm_.data()), frames * kBytesPerFrame);
}

void AudioOutput::keepTime() {
    // Measured from the clock's start rather than the last tick, so rounding does not add up. At a
    // rate of 48000, 20 ms make 960 frames.
    const qint64 due = clock_.elapsed() * kSampleRate / 1000;
    const qint64 frames = std::min(due - framesKept_, kMostFramesSkipped);
    // Set to due even when the cap cut frames, so a long stall is skipped and not made up in later
    // ticks.
    framesKept_ = due;
    if (frames > 0) {
        mix_.resize(static_cast<std::size_t>(frames));
        mixer_.render(mix_);
    }
    if (!mixer_.busy()) timer_.stop();
}

void AudioOutput::dropDevice() {
    reportSilence("the audio device stopped");
    sink_.reset();
    stream_ = nullptr;
    // wake returns at once while the timer is active, so it must be stopped first. With no sink
    // left, wake then starts the clock.
    timer_.stop();
    wake();
}
