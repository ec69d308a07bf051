#pragma once

#include "platform/gui/DisplayObject.h"

#include <map>

// A display object with a timeline of numbered (from 1), labelled frames. Its drawing is a
// function of the frame; scripts run when a frame is entered.
class Clip : public DisplayObject {
  public:
    using Painter = std::function<void(QPainter&, int frame)>;
    using Script = std::function<void()>;

    Clip(std::string name, int totalFrames);

    int totalFrames() const { return total_; }
    int currentFrame() const { return frame_; }
    bool isPlaying() const { return playing_; }
    std::string currentLabel() const;

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);

    void setLabel(const std::string& label, int frame) { labels_[label] = frame; }
    int frameOf(const std::string& label) const;
    void setScript(int frame, Script script) { scripts_[frame] = std::move(script); }
    void setPainter(Painter painter, QRectF bounds);

    void paint(QPainter& p) const override;
    QRectF ownBounds() const override { return paintBounds_; }
    // A playing clip moves to its next frame, from the last back to the first.
    void advance() override;

  private:
    void enter(int frame);

    int total_;
    int frame_ = 1;
    bool playing_ = false;
    std::map<std::string, int> labels_;
    std::map<int, Script> scripts_;
    Painter painter_;
    QRectF paintBounds_;
};
