/*
 * Keeps the list of equations and moves its board by a small state machine run once a frame. New
 * equations set sliding_, a press sets dragging_, and a fast release sets gliding_; advance gives
 * dragging precedence over gliding, and gliding over sliding and the idle count. The board's y is
 * its lower edge and the text hangs from that edge in the board's space, so both are moved
 * separately. iList and iText are changed together, and showLines must follow to bring the drawn
 * lines up to date.
 */
#include "bench/iFml.h"

#include "bench/ActionType.h"
#include "bench/FormulaFrame.h"
#include "bench/FormulaLines.h"
#include "bench/StagePointer.h"
#include "bench/iReport.h"
#include "db/cDb.h"
#include "platform/gui/Clip.h"
#include "platform/gui/SvgArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kShownBelowTop = 140; // the lower edge of the slid-in board, from the top
constexpr double kTopMargin = 12;      // a pulled-down list stops this far below the top
constexpr int kArrowFrames = 24;

// Moves `value` by `share` of the way to `target`, onto it once nearer than `snap`.
bool approach(double& value, double target, double share, double snap) {
    // With share 0.5 and snap 0.1, a distance of 140 halves to 70, 35 and so on, and is closed on
    // the 11th call.
    value += (target - value) * share;
    if (std::abs(target - value) >= snap) return false;
    value = target;
    return true;
}

// The arrow of the bar: still on frame 1, bobbing from frame 2 on.
std::shared_ptr<Clip> arrowClip() {
    auto arrow = std::make_shared<Clip>("arrow", kArrowFrames);
    arrow->touchEnabled = false;
    arrow->setPainter(
        [](QPainter& p, int frame) {
            // Frames 2 to 24 are 23 steps of one full sine wave, so the jump from the last frame
            // back to 2 shows no jolt.
            const double bob =
                frame < 2 ? 0
                          : 2.5 * std::sin((frame - 2) * 2 * std::numbers::pi / (kArrowFrames - 1));
            p.translate(0, bob);
            SvgArt::draw(p, "board", "fmlArrow");
        },
        QRectF(-15, -12, 30, 24));
    // The test for playing lets gotoAndStop(1) rest here. The raw pointer keeps the clip from
    // owning itself through its script.
    arrow->setScript(1, [raw = arrow.get()] {
        if (raw->isPlaying()) raw->gotoAndPlay(2); // the bob loops over frames 2 and on
    });
    arrow->visible = false;
    return arrow;
}

} // namespace

iFml::iFml(cDb& db, iReport& report) : DisplayObject("iFmls"), db_(db), report_(report) {
    touchEnabled = false;
    text_ = std::make_shared<FormulaLines>();
    board_ = std::make_shared<FormulaFrame>(*text_);
    arrow_ = arrowClip();
    board_->addChild(text_);
    board_->addChild(arrow_);
    addChild(board_);
    board_->on(TouchKind::Press, [this](const TouchEvent& e) { press(e.stagePos); });
    board_->y = hiddenEdge();
    board_->visible = false;
}

double iFml::boardY() const {
    return board_->y;
}
double iFml::textY() const {
    return text_->y;
}
bool iFml::arrowShown() const {
    return arrow_->visible;
}
bool iFml::arrowPointsUp() const {
    return arrow_->rotation != 0;
}

double iFml::hiddenEdge() const {
    return stageToLocal(QPointF(0, 0)).y();
}
double iFml::shownEdge() const {
    return hiddenEdge() + kShownBelowTop;
}
double iFml::restTextY() const {
    // A text top at minus its height puts the last line's bottom on the board's lower edge.
    return -text_->height();
}
double iFml::lowestTextY() const {
    // With the board in, a text 300 high can move from -300 down to 12 - 140 = -128. One 100 high
    // stays at -100, as the max keeps the lower limit from passing the rest position, which
    // std::clamp requires.
    return std::max(restTextY(), hiddenEdge() + kTopMargin - board_->y);
}

void iFml::iShowFml(const std::string& reactionId, const std::string& container) {
    const std::string equation = db_.iGetFml(reactionId);
    report_.NewAction(ActionType::REACTION, equation, container);
    ++iFmlN;
    // The bar comes at once with the second equation; for the first it waits for finishSlideIn,
    // unless the board has been in before.
    if (iFmlN == 2 || (iFmlN == 1 && iHide)) showArrowBar();
    sliding_ = true;
    iTime = 0;
    append(reactionId, equation);
    showLines();
}

void iFml::append(const std::string& reactionId, const std::string& equation) {
    iText += (iText.empty() ? "" : "\n") + equation;
    iList.push_back(reactionId);
}

void iFml::iLoad(const std::vector<std::string>& ids, int count) {
    iList.clear();
    iText.clear();
    for (const auto& id : ids)
        if (!id.empty()) append(id, db_.iGetFml(id)); // an empty list is kept as one empty id
    iFmlN = count;
    if (iFmlN >= 2 || (iFmlN == 1 && iHide)) showArrowBar();
    showLines();
    sliding_ = gliding_ = false;
    // Past the idle limit, so advance keeps the board up instead of counting down from a fresh
    // equation.
    iTime = kIdleFrames + 1;
    board_->y = hiddenEdge();
    text_->y = restTextY();
}

void iFml::iClear() {
    iList.clear();
    iText.clear();
    iFmlN = 0;
    iHide = false;
    arrow_->visible = board_->arrowBar = false;
    arrow_->gotoAndStop(1);
    showLines();
    sliding_ = gliding_ = dragging_ = false;
    iTime = kIdleFrames + 1; // slides up
}

void iFml::showLines() {
    std::vector<QString> lines;
    size_t from = 0;
    // The min turns "not found" into the end of the text. For "A\nB" the pieces start at 0 and 2,
    // then from is 4, past the size 3, and the loop ends.
    while (!iText.empty() && from <= iText.size()) {
        const size_t end = std::min(iText.find('\n', from), iText.size());
        lines.push_back(QString::fromStdString(iText.substr(from, end - from)));
        from = end + 1;
    }
    text_->setLines(std::move(lines));
}

void iFml::showArrowBar() {
    if (arrow_->visible) return;
    arrow_->visible = board_->arrowBar = true;
    arrow_->gotoAndPlay(2);
}

void iFml::advance() {
    // After iClear the list is empty, so the board vanishes on the next frame wherever it stands.
    board_->visible = !iList.empty();
    board_->touchEnabled = alpha > 0;
    if (dragging_) {
        // Speed is the finger's travel since the last frame, however many moves came between. A
        // finger held still for a frame before release gives 0 and so no glide.
        speed_ = pointerY_ - sampledY_;
        sampledY_ = pointerY_;
    } else if (gliding_) {
        glide();
    } else {
        if (sliding_) slideIn();
        // Stops at 361 so the count can't grow without end. It stands still during a drag or
        // glide.
        iTime = std::min(iTime + 1, kIdleFrames + 1);
        if (iTime > kIdleFrames) slideOut();
    }
    placeArrow();
}

void iFml::slideIn() {
    // Both results are taken before they are combined; calling approach inside the && would hold
    // the text still until the board had arrived.
    const bool boardIn = approach(board_->y, shownEdge(), 0.5, 0.1);
    const bool textIn = approach(text_->y, restTextY(), 0.7, 0.1);
    if (boardIn && textIn) finishSlideIn();
}

void iFml::finishSlideIn() {
    sliding_ = false;
    iHide = true;
    if (iFmlN == 1 || iFmlN == 2) showArrowBar();
}

void iFml::slideOut() {
    approach(board_->y, hiddenEdge(), 0.5, 0.3);
    approach(text_->y, restTextY(), 0.5, 0.3);
}

void iFml::press(QPointF stagePos) {
    // The stage is needed to follow the finger, so this waits for the first press, and the flag
    // keeps it from being registered twice.
    if (!listening_) {
        followStagePointer(*stage(), *this);
        listening_ = true;
    }
    if (sliding_) { // a touch during the slide takes the board in at once
        board_->y = shownEdge();
        finishSlideIn();
    }
    gliding_ = false;
    iTime = 0;
    dragging_ = true;
    grabY_ = pointerY_ = sampledY_ = stagePos.y();
    textAtGrab_ = text_->y;
    speed_ = 0;
}

void iFml::pointerMoved(QPointF stagePos) {
    if (!dragging_) return;
    pointerY_ = stagePos.y();
    // Measured from the grab point, not added up move by move, so after overshooting a limit the
    // text meets the finger again where it left it.
    text_->y = std::clamp(textAtGrab_ + pointerY_ - grabY_, restTextY(), lowestTextY());
}

void iFml::pointerReleased(QPointF) {
    if (!dragging_) return;
    dragging_ = false;
    if (std::abs(speed_) <= 2) return;
    gliding_ = true;
    speed_ = std::clamp(speed_, -10.0, 10.0);
}

void iFml::glide() {
    const double to = text_->y + speed_;
    text_->y = std::clamp(to, restTextY(), lowestTextY());
    // Both branches shrink the speed towards 0: 10 becomes 8.9 and -10 becomes -8.9. From the top
    // speed of 10 a glide lasts at most 21 frames.
    speed_ -= speed_ > 0 ? (speed_ + 1) / 10 : (speed_ - 1) / 10;
    // A clamped position differs from the one asked for, which means the text has hit a limit.
    if (text_->y != to || std::abs(speed_) < 0.3) gliding_ = false;
}

void iFml::placeArrow() {
    arrow_->y = text_->y + text_->height() + FormulaFrame::kArrowBarPad / 2;
    // Turned over once the text can go no lower; the half unit absorbs rounding.
    arrow_->rotation = text_->y >= lowestTextY() - 0.5 ? 180 : 0;
}
