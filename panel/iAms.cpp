/*
 * Shows an amount read-out beside a container, as a pill with a number and unit above a line for
 * moles. It is either opened in a mode and filled by its caller, or run as a timed volume display
 * that refreshes itself each frame and closes when its count runs out. The container is held
 * weakly, so the read-out never keeps it alive. Background and text group have matching timelines
 * and are played together to switch between the wide and narrow forms.
 */
#include "panel/iAms.h"

#include "bench/NumberText.h"
#include "bench/Palette.h"
#include "bench/iDevice.h"
#include "panel/TextStyle.h"
#include "platform/gui/TextField.h"
#include "sim/cDevice.h"
#include "sim/cGroup.h"

#include <cmath>

namespace {

constexpr int kBackFrames = 10;
constexpr double kWide = 132, kNarrow = 112; // widths of the two forms

} // namespace

iAms::iAms() : Clip("Ams", 2) {
    touchEnabled = false;
    touchChildren = false;
    backs = std::make_shared<Clip>("backs", kBackFrames);
    backs->setPainter(
        [](QPainter& p, int frame) {
            // Frames 1 to 6 narrow the pill, 6 to 10 widen it again.
            const double t = frame <= 6 ? (frame - 1) / 5.0 : (kBackFrames + 1 - frame) / 5.0;
            // Frame 1 gives 132 wide and frame 6 gives 112; frame 10 is back at 116, one step
            // short of frame 1.
            const double w = kWide + (kNarrow - kWide) * t;
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(0x2E, 0xC4, 0xB6), 2));
            p.setBrush(QColor(0x14, 0x1E, 0x28, 230));
            p.drawRoundedRect(QRectF(-w, -26, w, 52), 14, 14);
            p.setPen(QPen(QColor(255, 255, 255, 40), 1));
            p.drawLine(QPointF(-w + 10, 2), QPointF(-10, 2));
        },
        QRectF(-kWide - 2, -27, kWide + 4, 54));
    // The stops at 6 and 1 split the timeline into two legs, so one play() goes from one form to
    // the other. The scripts capture plain pointers, because a shared one would make the clip keep
    // itself alive.
    backs->setScript(6, [b = backs.get()] { b->stop(); });
    backs->setScript(1, [b = backs.get()] { b->stop(); });
    txtGroup = std::make_shared<Clip>("txtGroup", kBackFrames);
    txtGroup->setScript(6, [g = txtGroup.get()] { g->stop(); });
    txtGroup->setScript(1, [g = txtGroup.get()] { g->stop(); });
    auto txt1 = std::make_shared<DisplayObject>("txt1");
    // The read-out stands left of its point, clear of the substance parked on the right.
    auto amount = makeText("txtAmount", "", QRectF(-kNarrow + 6, -25, 70, 28),
                           {21, Palette::kText, true, TextField::Align::Right});
    auto unit = makeText("txtAmount1", "", QRectF(-kNarrow + 78, -21, 40, 24),
                         {15, Palette::kTeal, false, TextField::Align::Left});
    txtAmount = amount.get();
    txtAmount1 = unit.get();
    txt1->addChild(amount);
    txt1->addChild(unit);
    auto txt2 = std::make_shared<DisplayObject>("txt2");
    auto moles = makeText("txtAmount2", "", QRectF(-kNarrow + 6, 2, 70, 22),
                          {14, Palette::kMuted, false, TextField::Align::Right});
    auto mol = makeText("txtAmount3", "", QRectF(-kNarrow + 78, 3, 40, 20),
                        {13, Palette::kMuted, false, TextField::Align::Left});
    txtAmount2 = moles.get();
    txtAmount3 = mol.get();
    txt2->addChild(moles);
    txt2->addChild(mol);
    txtGroup->addChild(txt1);
    txtGroup->addChild(txt2);
    addChild(backs);
    addChild(txtGroup);
    visible = false;
}

void iAms::iSet(const iBase& container) {
    container_ = container.weak_from_this();
    x = container.x - 46;
    y = container.y - 60;
}

void iAms::iForget(const iBase& gone) {
    // An expired container closes the read-out whichever object is named.
    if (container_.expired() || container_.lock().get() == &gone) iClose();
}

void iAms::iStart(int mode) {
    iN = mode;
    // The mode doubles as the frame number of this two-frame clip.
    gotoAndStop(mode);
    visible = true;
}

void iAms::iClose() {
    visible = false;
    iN = 0;
    magFrames_ = 0;
    container_.reset();
}

void iAms::iMag() {
    // Sets only the count; advance() does the showing. Calling again before it runs out starts the
    // full time over.
    magFrames_ = kMagFrames;
}

void iAms::show(const std::string& amount, const std::string& unit, const std::string& moles) {
    txtAmount->setText(QString::fromStdString(amount));
    txtAmount1->setText(QString::fromStdString(unit));
    txtAmount2->setText(QString::fromStdString(moles));
    txtAmount3->setText(moles.empty() ? QString() : QStringLiteral("mol"));
}

void iAms::setNarrow(bool wanted) {
    // A request made while a leg is playing is dropped, not queued, so the caller has to ask again
    // later.
    if (wanted == narrow() || backs->isPlaying()) return;
    backs->play();
    txtGroup->play();
}

void iAms::advance() {
    Clip::advance();
    // Without a running count the texts are left as the caller set them.
    if (magFrames_ <= 0) return;
    const auto* container = dynamic_cast<const iDevice*>(container_.lock().get());
    if (!container || !container->iLife) {
        iClose();
        return;
    }
    // Rounds to a tenth, so 12.34 shows as 12.3; the empty moles text blanks the "mol" unit as
    // well.
    show(numberText(std::round(container->device->cMt->cGetTotalMVol() * 10) / 10), "mL", "");
    // Height follows the container every frame, while x stays where iSet put it.
    y = container->y - container->iHt;
    if (--magFrames_ == 0) iClose();
}
