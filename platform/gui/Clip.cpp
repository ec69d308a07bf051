/*
 * Runs a timeline whose jumps and playing steps all pass through one entry point, which clamps the
 * frame and then runs that frame's script.
 */
#include "platform/gui/Clip.h"

#include <algorithm>

Clip::Clip(std::string name, int totalFrames)
    : DisplayObject(std::move(name)), total_(std::max(1, totalFrames)) {}

std::string Clip::currentLabel() const {
    std::string label;
    int at = 0;
    for (const auto& [text, frame] : labels_)
        if (frame <= frame_ && frame > at) {
            label = text;
            at = frame;
        }
    return label;
}

int Clip::frameOf(const std::string& label) const {
    auto it = labels_.find(label);
    // Frames count from 1, so 0 can stand for an unknown label, and a jump to one does nothing.
    return it == labels_.end() ? 0 : it->second;
}

void Clip::gotoAndStop(int frame) {
    // Set before entering, so a script that calls play or stop has the last word.
    playing_ = false;
    enter(frame);
}

void Clip::gotoAndStop(const std::string& label) {
    if (int f = frameOf(label)) gotoAndStop(f);
}

void Clip::gotoAndPlay(int frame) {
    playing_ = true;
    enter(frame);
}

void Clip::gotoAndPlay(const std::string& label) {
    if (int f = frameOf(label)) gotoAndPlay(f);
}

void Clip::enter(int frame) {
    frame_ = std::clamp(frame, 1, total_);
    if (auto it = scripts_.find(frame_); it != scripts_.end()) {
        const Script script = it->second; // the script may replace itself
        script();
    }
}

void Clip::advance() {
    if (!playing_) return;
    // A playing clip of one frame enters frame 1 again on each advance, running its script each
    // time.
    enter(frame_ >= total_ ? 1 : frame_ + 1);
}

void Clip::setPainter(Painter painter, QRectF bounds) {
    painter_ = std::move(painter);
    paintBounds_ = bounds;
}

void Clip::paint(QPainter& p) const {
    if (painter_) painter_(p, frame_);
}
