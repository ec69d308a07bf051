#include "app/AppRoot.h"

#include "app/IntroClip.h"
#include "app/NoticeText.h"
#include "app/iWelcome.h"
#include "bench/iBase.h"
#include "bench/iLab.h"
#include "bench/iReport.h"
#include "db/cCloudLab.h"
#include "db/cDb.h"
#include "labfile/LabFile.h"
#include "net/Uploader.h"
#include "net/iPN.h"
#include "panel/iPan.h"
#include "panel/iReporter.h"
#include "panel/movSetting.h"
#include "platform/gui/Accelerometer.h"
#include "platform/gui/Stage.h"
#include "platform/gui/TextField.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/store/LocalStore.h"
#include "sim/cDomain.h"

#include <QDebug>
#include <QLoggingCategory>
#include <algorithm>
#include <charconv>
#include <utility>

namespace {
// The lab's autosaves (info) and what a load passed over (warnings).
Q_LOGGING_CATEGORY(labLog, "corvane.lab", QtWarningMsg)
} // namespace

AppRoot::AppRoot(AppServices services, OnlineServices online)
    : Clip("AppRoot", kIntroFrames), services_(std::move(services)), online_(std::move(online)) {
    intro_ = makeIntro(kIntroFrames);
    addChild(intro_);
    setScript(1, [this] { startPushRegistration(); });
    setScript(3, [this] {
        pro = 0;
        services_.store.onCannotSave([this](const std::string& problem) { showNotice(problem); });
    });
    setScript(kIntroFrames, [this] { build(); });
    // Clear of the corner buttons on the right; a long notice wraps onto a second line.
    saveNotice_ = std::make_shared<NoticeText>("saveNotice", 730, 64);
    saveNotice_->x = 40;
    saveNotice_->y = 16;
    saveNotice_->color = QColor(0xFF, 0xD2, 0x7A);
    saveNotice_->visible = false;
    addChild(saveNotice_);
    play();
}

AppRoot::~AppRoot() {
    services_.store.onCannotSave(nullptr);
    // No write asked for is lost at quit.
    services_.store.waitForWrites();
    services_.tilt.listen(nullptr);
    // The views go before the world and the database they show.
    uploader_.reset(); // an upload in flight completes into nothing
    removeChild(myReporter);
    removeChild(pPan);
    removeChild(myLab);
    myReporter.reset();
    pPan.reset();
    iWc.reset();
    myLab.reset();
}

void AppRoot::startPushRegistration() {
    if (pushRegistration_ || !online_.notifier) return;
    pushRegistration_ = std::make_unique<iPN>(
        *online_.notifier, services_.http, online_.pushProvider,
        [](const std::string& line) { qDebug().noquote() << QString::fromStdString(line); });
    pushRegistration_->iStart();
}

void AppRoot::activated() {
    if (pushRegistration_) pushRegistration_->iStart();
}

void AppRoot::connectSharing() {
    if (!services_.http || services_.cloudBase.empty()) return;
    uploader_ = std::make_unique<Uploader>(*services_.http, services_.cloudBase);
    pPan->movSet->sharing = {uploader_.get(), online_.share, [this] { return myLab->iCode(); },
                             &services_.desktop};
}

void AppRoot::build() {
    stop();
    removeChild(intro_);
    intro_.reset();
    Life = true;
    myDomain = std::make_unique<cDomain>();
    myDb = std::make_unique<cDb>(*myDomain, services_.store);
    myLab = std::make_shared<iLab>(*myDomain, *myDb, services_.sound);
    myReporter = std::make_shared<iReporter>(services_.stage, services_.desktop, *myLab->myReport);
    myReporter->visible = false;
    pPan = std::make_shared<iPan>(services_.stage, *myLab, *myDb, services_.store);
    pPan->openReport = [this] { Report(); };
    connectSharing();
    if (services_.http) {
        myDomain->cCL = std::make_unique<cCloudLab>(*services_.http, services_.cloudBase);
        myDomain->cCL->iSetPan(pPan.get(), *myDb);
        // A big update is applied a slice a frame, so the frames keep coming.
        myDomain->cCL->runSlices = [this](std::function<bool()> slice) {
            services_.stage.runUntil(
                [self = std::weak_ptr<DisplayObject>(weak_from_this()), slice = std::move(slice)] {
                    return self.expired() || slice();
                });
        };
        cloudPending_ = true;
        myDomain->cCL->cLoad([this](const CloudUpdate&) { cloudPending_ = false; });
    }
    const bool firstStart = services_.store.value(kWelcomeStore, "pass").is_null();
    addChild(myLab);
    addChild(pPan);
    addChild(myReporter);
    addChild(makeMaskCorner());
    addChild(makeFadeIn());
    if (firstStart) {
        iWc = std::make_shared<iWelcome>([this] { pPan->iStart(); });
        addChild(iWc);
        services_.store.set(kWelcomeStore, "pass", 1);
        services_.store.flush(kWelcomeStore);
    } else {
        pPan->iStart();
    }
    pPan->d_loadConfig();
    pPan->d_loadAtm();
    myLab->iStore = [this] { iStore(); };
    pPan->movSet->saveLabFile = [this] { chooseAndUseLabFile(true); };
    pPan->movSet->openLabFile = [this] { chooseAndUseLabFile(false); };
    if (labFile.empty() || !openLab(labFile)) iLoad();
    pPan->pCreateDropper();
    services_.tilt.listen([this](double x, double y) { myLab->accelRollingAvg(x, y); });
    // The handler may outlive the root (the stage lets its children go last).
    services_.stage.addFrameHandler([self = std::weak_ptr<DisplayObject>(weak_from_this())] {
        auto root = self.lock();
        if (!root) return;
        auto& app = static_cast<AppRoot&>(*root);
        app.services_.tilt.frame();         // held arrow keys tilt as a held device does
        app.services_.store.finishWrites(); // tells the writes that ended, starts queued ones
        app.frameHandler();
    });
    // Escape closes what lies on top, in the window and in a script alike; a text field that
    // has the keyboard takes it first, and the stage tells no one then.
    services_.stage.onKey([self = std::weak_ptr<DisplayObject>(weak_from_this())](
                              const std::string& key, bool pressed) {
        auto root = self.lock();
        if (root && pressed && key == "Escape") static_cast<AppRoot&>(*root).closeTopmost();
    });
    // A problem told during the intro is shown in full over the built app.
    if (saveNotice_->visible) showNotice(saveNotice_->text().toStdString());
}

void AppRoot::showNotice(const std::string& problem) {
    saveNotice_->setText(QString::fromStdString(problem));
    saveNotice_->visible = !problem.empty();
    if (problem.empty()) return;
    moveToTop(saveNotice_);
    const int showing = ++saveNoticeShown_;
    Stage& stage = services_.stage;
    const long until = stage.frameCount() + kSaveNoticeFrames;
    stage.runUntil([self = std::weak_ptr<DisplayObject>(weak_from_this()), showing, &stage, until] {
        auto root = std::static_pointer_cast<AppRoot>(self.lock());
        if (!root || root->saveNoticeShown_ != showing) return true;
        if (stage.frameCount() < until) return false;
        root->saveNotice_->visible = false;
        return true;
    });
}

void AppRoot::Report() {
    iReport& report = *myLab->myReport;
    myReporter->visible = true;
    myReporter->showReport(report.DoReport(), report.ddate);
}

void AppRoot::frameHandler() {
    if (!Life) return;
    myLab->iProg();
    myDomain->cExist();
}

void AppRoot::iStore() {
    LocalStore& store = services_.store;
    const std::string lab = myLab->iCode();
    qCInfo(labLog, "storing the lab %s", lab.c_str());
    store.set(kLabStore, "main", lab);
    store.set(kLabStore, "Num", pPan->num);
    store.set(kLabStore, "report", myLab->myReport->MainTxt);
    store.flush(kLabStore);
}

namespace {

constexpr int kLargestCounter = 1000000000; // a counter past it is damage

// The panel's number in a view name made by the panel ("id12"); none for other names.
std::optional<int> panelNumberOf(const std::string& viewName) {
    if (!viewName.starts_with("id")) return std::nullopt;
    int n = 0;
    const char* end = viewName.data() + viewName.size();
    const auto read = std::from_chars(viewName.data() + 2, end, n);
    if (read.ec != std::errc() || read.ptr != end || n < 0 || n >= kLargestCounter)
        return std::nullopt;
    return n;
}

} // namespace

void AppRoot::loadLab(const std::string& text, std::vector<std::string>& passedOver) {
    passedOver = myLab->iLoadMain(text);
    for (const std::string& line : passedOver)
        qCWarning(labLog, "passed over in the lab: %s", line.c_str());
    // New apparatus must never take the name of a loaded one.
    for (const auto& v : myLab->views())
        if (auto n = panelNumberOf(v->iName); n && v->iLife)
            pPan->num = std::max(pPan->num, *n + 1);
}

void AppRoot::iLoad() {
    const auto stored = services_.store.values(kLabStore);
    const auto main = stored.find("main");
    if (main == stored.end() || !main->is_string()) return;
    const auto num = stored.find("Num");
    if (num != stored.end() && num->is_number_integer() && *num >= 0 && *num < kLargestCounter)
        pPan->num = num->get<int>();
    std::vector<std::string> passedOver;
    loadLab(main->get<std::string>(), passedOver);
}

bool AppRoot::openLab(const std::string& file) {
    if (!Life) return false; // the bench is built at the end of the intro
    std::string problem;
    const auto text = LabFile::read(file, problem);
    if (!text) {
        showNotice("The lab file " + file + " cannot be opened: " + problem);
        return false;
    }
    // The new report starts with the opened lab's conditions.
    myLab->takeSettings(*text);
    myLab->iClear(2);
    std::vector<std::string> passedOver;
    loadLab(*text, passedOver);
    showNotice(passedOver.empty()
                   ? "Opened the lab " + file
                   : "Opened the lab " + file + "; " + std::to_string(passedOver.size()) +
                         " damaged entries were passed over");
    return true;
}

void AppRoot::chooseAndUseLabFile(bool save) {
    if (!chooseLabFile) {
        showNotice("There is no file dialog here to choose a lab file in");
        return;
    }
    const std::string file = chooseLabFile(save);
    if (file.empty()) return;
    if (save) saveLab(file);
    else
        openLab(file);
}

bool AppRoot::saveLab(const std::string& file) {
    if (!Life) return false;
    std::string problem;
    const bool saved = LabFile::write(file, myLab->iCode(), problem);
    showNotice(saved ? "Saved the lab to " + file
                     : "The lab cannot be saved to " + file + ": " + problem);
    return saved;
}

bool AppRoot::closeTopmost() {
    if (iWc && iWc->close()) return true;
    if (myReporter && myReporter->visible) {
        myReporter->visible = false;
        return true;
    }
    return pPan && pPan->closeTopmost();
}
