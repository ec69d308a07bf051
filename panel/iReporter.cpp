#include "panel/iReporter.h"

#include "bench/iReport.h"
#include "panel/MailLink.h"
#include "panel/SharePane.h"
#include "panel/ShownNumber.h"
#include "panel/TextStyle.h"
#include "panel/iBtnCo.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/Renderer.h"
#include "platform/gui/Stage.h"
#include "platform/gui/SvgArt.h"
#include "platform/gui/TextField.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRuling = 28; // the sheet's lines are this far apart

} // namespace

iReporter::iReporter(Stage& stage, DesktopServices& desktop, iReport& report)
    : DisplayObject("myReporter"), desktop_(desktop), report_(report) {
    auto sheet = std::make_shared<ArtObject>("sheet", "report", "reportSheet");
    sheet->x = 512;
    sheet->y = 384;
    addChild(sheet);
    addChild(makeText("", "Lab Report", QRectF(100, 22, 260, 48),
                      {32, Palette::kText, true, TextField::Align::Left}));
    auto date = makeText("datetxt", "", QRectF(620, 33, 300, 30),
                         {20, Palette::kAmber, true, TextField::Align::Right});
    auto text = makeText("MainTxt", "", QRectF(108, 124, 880, 636),
                         {18, Palette::kPaperGrey, false, TextField::Align::Left});
    auto back = std::make_shared<iBtnCo>("btnBack", "report", "rpBack", QPointF(48, 46));
    auto share = std::make_shared<iBtnCo>("btnShare", "report", "rpShare", QPointF(976, 46));
    pane = std::make_shared<SharePane>(stage);
    for (const auto& part : {date, text}) addChild(part);
    for (const auto& b : {back, share}) {
        addChild(b);
        b->attach(stage);
    }
    addChild(pane);
    MainTxt = text.get();
    datetxt = date.get();
    btnBack = back.get();
    btnShare = share.get();
    sheet->on(TouchKind::Begin, [this](const TouchEvent& e) {
        drag_->grabY = e.stagePos.y();
        drag_->grabScroll = MainTxt->scrollY;
    });
    // The finger may leave the sheet while it drags: the stage hears every move. The
    // listeners outlive the window, so they hold its drag state weakly.
    std::weak_ptr<Drag> drag = drag_;
    stage.on(TouchKind::Move, [this, drag](const TouchEvent& e) {
        auto d = drag.lock();
        if (d && d->grabY) scrollTo(d->grabScroll + *d->grabY - e.stagePos.y());
    });
    stage.on(TouchKind::End, [drag](const TouchEvent&) {
        if (auto d = drag.lock()) d->grabY.reset();
    });
    btnBack->on(TouchKind::Click, [this](const TouchEvent&) { visible = false; });
    btnShare->on(TouchKind::Click, [this](const TouchEvent&) { pane->open(); });
    pane->btnse->on(TouchKind::Click, [this](const TouchEvent&) { sendMail(); });
    pane->btnsa->on(TouchKind::Click, [this](const TouchEvent&) { savePicture(); });
}

void iReporter::showReport(const std::string& text, const std::string& date) {
    QString html = withMinusSigns(QString::fromStdString(text));
    html.replace("\n", "<br>");
    MainTxt->setHtml(QString("<div style='line-height:%1px'>%2</div>").arg(kRuling).arg(html));
    datetxt->setText(QString::fromStdString(date));
    pane->close(); // a report opens on its sheet, whatever was open when it was left
    // The newest lines are in view when the window opens.
    scrollTo(MainTxt->contentHeight());
}

void iReporter::scrollTo(double y) {
    // A long report scrolls by whole lines, so its text stays on the sheet's ruling.
    const double most = std::max(0.0, MainTxt->contentHeight() - MainTxt->height);
    MainTxt->scrollY = std::ceil(std::clamp(y, 0.0, most) / kRuling) * kRuling;
}

BandedPicture iReporter::picture() const {
    return BandedPicture(kPictureWidth, kPictureHeight, [this](QPainter& p) {
        const SvgArt::OneOff notKept;
        p.scale(kPictureScale, kPictureScale);
        p.translate(-bounds(parent()).topLeft());
        Renderer::paint(p, *this);
    });
}

void iReporter::savePicture() {
    // The picture shows the report alone, without the controls over it.
    btnBack->visible = btnShare->visible = pane->visible = false;
    desktop_.addToAlbum(picture(), "LabReport");
    btnBack->visible = btnShare->visible = pane->visible = true;
    visible = false;
}

void iReporter::sendMail() {
    desktop_.openUrl(
        mailLink("Lab Report", withoutMarkup(QString::fromStdString(report_.PlainTxt))));
}
