// corvane: the virtual chemistry lab, in a window or headless.
#include "AppIdentity.h"
#include "app/AppRoot.h"
#include "app/InputScript.h"
#include "app/LabFileDialog.h"
#include "app/LabFileFolder.h"
#include "app/Monkey.h"
#include "app/StateDump.h"
#include "app/StrictNumber.h"
#include "bench/iLab.h"
#include "labfile/LabFile.h"
#include "net/DesktopNotifier.h"
#include "panel/iPan.h"
#include "panel/iReporter.h"
#include "platform/config/ServiceSettings.h"
#include "platform/config/UserFolders.h"
#include "platform/gui/Accelerometer.h"
#include "platform/gui/HeadlessDesktopServices.h"
#include "platform/gui/Renderer.h"
#include "platform/gui/Stage.h"
#include "platform/gui/StageWindow.h"
#include "platform/http/QtHttpClient.h"
#include "platform/sound/SynthSoundPlayer.h"
#include "platform/store/SqliteStore.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIcon>
#include <QLockFile>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Integer division: 33 ms, so the window runs slightly faster than 30 frames a second.
constexpr int kFrameMs = 1000 / 30;
constexpr long kMostFrames = 100'000'000;         // frames one run may step
// 5 << 20 is 5 * 1,048,576 = 5,242,880 bytes.
constexpr std::size_t kMonkeyHeapBound = 5 << 20; // bytes the heap may grow by in a monkey run

constexpr const char* kHelp = R"(usage: corvane [--data-dir DIR] [--open LAB | LAB]
       corvane --headless [--data-dir DIR] [--open LAB] [--script FILE] [--frames N]
               [--shot FILE.png] [--dump FILE.json] [--scale S] [--monkey SEED]
       corvane --help | --version
  LAB, --open LAB    start with the bench of a lab file (*.corvane) in place of the saved one
  --data-dir DIR     keep every store in DIR (a fresh DIR is a first start)
  --headless         run with no window
  --script FILE      play the input script FILE
  --frames N         step N more frames after the script
  --shot FILE.png    write the stage as a PNG picture
  --dump FILE.json   write the state as JSON
  --scale S          draw pictures at S pixels a stage unit, 1 to 4 (1 unless given)
  --monkey SEED      random input for the --frames asked, the state checked every 100
                     frames; a failure names the seed and the frame and exits with 3
  --help             print this and exit
  --version          print the version and exit
)";

constexpr double kMaxScale = 4;

struct Options {
    bool headless = false, help = false, version = false;
    std::string dataDir, script, shot, dump, lab;
    long frames = 0;
    double scale = 1;
    // Optional because 0 is a valid seed and cannot stand for "no monkey run".
    std::optional<unsigned> monkey; // the seed of a random input run
};

// Returns the exit code 2 as well as printing, so a caller can end with "return usage(...)".
int usage(const std::string& problem) {
    std::cerr << "corvane: " << problem << " (usage: corvane --help)\n";
    return 2;
}

// Goes through the arguments once, left to right, and checks how options combine only at the end,
// so their order does not matter. Whenever it returns nullopt it has filled in `problem` for main
// to print.
std::optional<Options> parseOptions(int argc, char** argv, std::string& problem) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again as an option. False means that the command line ended first.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string frames, scale;
        bool ok = true;
        if (arg == "--headless") o.headless = true;
        else if (arg == "--help")
            o.help = true;
        else if (arg == "--version")
            o.version = true;
        else if (arg == "--data-dir")
            ok = value(o.dataDir);
        else if (arg == "--script")
            ok = value(o.script);
        else if (arg == "--shot")
            ok = value(o.shot);
        else if (arg == "--dump")
            ok = value(o.dump);
        else if (arg == "--frames") {
            ok = value(frames);
            // With no value given, count is empty but ok is false, so the range message is skipped
            // and the "needs a value" one below is used.
            const auto count = ok ? wholeNumber(frames, kMostFrames) : std::nullopt;
            if (ok && !count) {
                problem = "option --frames takes a whole number of frames from 0 to " +
                          std::to_string(kMostFrames) + ", not \"" + frames + "\"";
                return std::nullopt;
            }
            if (count) o.frames = *count;
        } else if (arg == "--monkey") {
            std::string seed;
            ok = value(seed);
            // The bound is the largest 32-bit unsigned value, so the cast below loses nothing.
            const auto number = ok ? wholeNumber(seed, 4'294'967'295) : std::nullopt;
            if (ok && !number) {
                problem = "option --monkey takes a seed from 0 to 4294967295, not \"" + seed + "\"";
                return std::nullopt;
            }
            if (number) o.monkey = static_cast<unsigned>(*number);
        } else if (arg == "--scale") {
            ok = value(scale);
            const auto number = ok ? finiteNumber(scale, kMaxScale) : std::nullopt;
            // finiteNumber limits only the distance from 0, so -2 and 0.5 both get through it; the
            // lower bound of 1 is what refuses them.
            if (ok && !(number && *number >= 1)) {
                problem = "option --scale takes a number from 1 to 4, not \"" + scale + "\"";
                return std::nullopt;
            }
            if (number) o.scale = *number;
        } else if (arg == "--open") {
            ok = value(o.lab);
        } else if (!arg.starts_with("-") && o.lab.empty()) {
            // A bare argument names the lab only while none is set. A second one, or one after
            // --open, falls to the branch below and is reported as unknown.
            o.lab = arg;
        } else {
            problem = "unknown option " + arg;
            return std::nullopt;
        }
        if (!ok) {
            problem = "option " + arg + " needs a value";
            return std::nullopt;
        }
    }
    // frames and scale are compared with their defaults, not with whether the option was typed, so
    // "--frames 0" or "--scale 1" is accepted without --headless.
    const bool headlessOnly = !o.script.empty() || !o.shot.empty() || !o.dump.empty() || o.frames ||
                              o.scale != 1 || o.monkey;
    if (headlessOnly && !o.headless) {
        problem = "--script, --frames, --monkey, --shot, --dump and --scale go with --headless";
        return std::nullopt;
    }
    return o;
}

std::filesystem::path dataFolder(const Options& o) {
    return o.dataDir.empty() ? userDataFolder() : std::filesystem::path(o.dataDir);
}

bool hasDisplay() {
    // Either variable is enough, for X11 or for Wayland.
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

bool writeFile(const QString& path, const std::string& text) {
    // A stream that fails to open stays failed through the write, so the test at the end also
    // reports a path that cannot be opened.
    std::ofstream out(path.toStdString());
    out << text << "\n";
    return static_cast<bool>(out);
}

// One frame of the headless run. The program's events (network answers) are taken between
// frames as in the window; while the start-up update is on its way, frames keep the window's
// pace, so that its answer comes after as many frames as it would there.
void headlessFrame(Stage& stage, const AppRoot& root) {
    QCoreApplication::processEvents();
    QTimer pace;
    pace.setSingleShot(true);
    pace.start(kFrameMs);
    // WaitForMoreEvents sleeps until something arrives. The pace timer's own timeout is such an
    // event, so the wait ends after about kFrameMs even with no network answer. With no update
    // pending the loop is skipped, and frames run as fast as they can be computed.
    while (root.cloudUpdatePending() && pace.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    stage.tick();
}

// Runs the script first, then the monkey or the plain extra frames, and last writes the picture
// and the dump, so both show the final state. Returns 0 when all went well, 2 for a script or file
// problem and 3 for a failed monkey check; any failure ends the run before the files are written.
int runHeadless(const Options& o, Stage& stage, AppRoot& root, Accelerometer& tilt,
                const SynthSoundPlayer& sound) {
    // The hooks capture this function's arguments by reference and are shared by the script, the
    // monkey and the closing writes, so each steps frames in the same way.
    InputScript::Hooks hooks;
    hooks.step = [&stage, &root] { headlessFrame(stage, root); };
    hooks.tilt = [&tilt](double x, double y) { tilt.reading(x, y); };
    hooks.arrow = [&tilt, &stage](Accelerometer::Arrow arrow, bool down) {
        // A release is passed on even when a field has the focus. Otherwise an arrow pressed
        // before the field took the focus would stay down.
        if (!down || !stage.focus()) tilt.key(arrow, down); // a field's keys do not tilt
    };
    hooks.shot = [&stage, &o](const QString& path) {
        return Renderer::picture(stage, o.scale).save(path, "PNG");
    };
    hooks.savelab = [&root](const std::string& file) { return root.saveLab(file); };
    hooks.openlab = [&root](const std::string& file) { return root.openLab(file); };
    hooks.dump = [&stage, &root](const QString& path) {
        return writeFile(path, stateDump(root, stage.frameCount()).dump(2));
    };
    if (!o.script.empty()) {
        std::ifstream file(o.script);
        if (!file) return usage("cannot read " + o.script);
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        auto script = InputScript::parse(text.str(), error);
        // A script that does not parse is not run, as || stops at the first failure. Both steps
        // report through the same error string.
        if (!script || !script->run(stage, hooks, error)) {
            std::cerr << "corvane: " << o.script << ": " << error << "\n";
            return 2;
        }
    }
    if (o.monkey) {
        // The sounds are made on a worker before the heap is measured, not while it is.
        sound.waitUntilMade();
        // The monkey plays the frames itself through hooks.step, so --frames is its length here
        // and the plain loop below is not run as well.
        Monkey monkey(stage,
                      {hooks.step, hooks.tilt, [&] { return stateDump(root, stage.frameCount()); }},
                      *o.monkey, kMonkeyHeapBound);
        // An empty string means that every check held. The seed is printed so that the same random
        // input can be asked for again.
        if (const std::string failure = monkey.run(o.frames); !failure.empty()) {
            std::cerr << "corvane: monkey seed " << *o.monkey << " failed at " << failure << "\n";
            return 3;
        }
    } else {
        for (long i = 0; i < o.frames; ++i) hooks.step();
    }
    // The test calls the hook only when a path was given, so the picture is drawn only on request.
    if (!o.shot.empty() && !hooks.shot(QString::fromStdString(o.shot)))
        return usage("cannot write " + o.shot);
    if (!o.dump.empty() && !hooks.dump(QString::fromStdString(o.dump)))
        return usage("cannot write " + o.dump);
    return 0;
}

} // namespace

// Settles the options, then the data folder and its lock, and only then opens stores and builds
// the app. The early returns give 2 for bad options and 1 for a missing display, an unusable
// folder or one already in use. Headless and windowed runs share the set-up up to the root and
// part after it.
int main(int argc, char** argv) {
    // Started before anything else, so that the first-frame time logged below covers the whole
    // start-up.
    QElapsedTimer sinceStart;
    sinceStart.start();
    std::string problem;
    const auto options = parseOptions(argc, argv, problem);
    if (!options) return usage(problem);
    // Answered before the display and the folder are looked at, so both options work without a
    // display and create nothing.
    if (options->help || options->version) {
        std::cout << (options->help ? kHelp : std::string("corvane ") + corvane::kVersion + "\n");
        return 0;
    }
    // Must be set before QApplication is constructed, because Qt picks its platform plugin there.
    // The display test also comes first, as Qt would abort the process if it found no platform to
    // start.
    if (options->headless) qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (!hasDisplay()) {
        std::cerr << "corvane: no display to open a window on (try --headless)\n";
        return 1;
    }
    const auto folder = dataFolder(*options);
    // The folder must be ready before the lock, since the lock file lies inside it.
    if (const auto problem = prepareDataFolder(folder)) {
        std::cerr << "corvane: cannot use the data folder " << folder.string() << ": " << *problem
                  << "\n";
        return 1;
    }
    // Comes before the lock because the message box shown for a folder in use needs an application
    // object.
    QApplication app(argc, argv);
    // One app at a time on a data folder, so that no two write over each other's stores.
    QLockFile inUse(QString::fromStdString((folder / "corvane.lock").string()));
    inUse.setStaleLockTime(0); // held for as long as the app runs; freed when it dies
    // A timeout of 0 means one attempt with no waiting, so a second copy reports at once.
    if (!inUse.tryLock(0)) {
        const std::string said = "The data folder " + folder.string() +
                                 " is in use by another Corvane; close that one first.";
        std::cerr << "corvane: " << said << "\n";
        if (!options->headless)
            QMessageBox::information(nullptr, "Corvane", QString::fromStdString(said));
        return 1;
    }
    QGuiApplication::setApplicationName("corvane");
    QGuiApplication::setApplicationVersion(corvane::kVersion);
    QGuiApplication::setDesktopFileName(corvane::kAppId);
    QGuiApplication::setWindowIcon(QIcon::fromTheme(corvane::kAppId)); // once installed

    // Opened only once the lock is held, so a copy that was turned away has not touched the store.
    SqliteStore store(SqliteStore::fileIn(folder));
    SynthSoundPlayer sound(!options->headless);
    Accelerometer tilt;
    const QString folderName = QString::fromStdString(folder.string());
    std::unique_ptr<DesktopServices> desktop =
        options->headless ? std::make_unique<HeadlessDesktopServices>(folderName)
                          : std::make_unique<DesktopServices>();
    auto stage = std::make_shared<Stage>();
    const ServiceSettings services = ServiceSettings::loadForUser();
    QtHttpClient http;
    DesktopNotifier notifier;
    const PushProvider push{
        services.pushProvider,
        {services.pushApplicationKey.reveal(), services.pushMasterSecret.reveal()}};
    const ShareAddresses share{services.webViewer, services.facebookShare, services.twitterShare};
    auto root = std::make_shared<AppRoot>(
        AppServices{*stage, store, sound, tilt, *desktop, &http, services.cloudService},
        OnlineServices{&notifier, push, share});
    // Set before the root joins the stage and before any frame runs.
    root->labFile = options->lab;
    stage->addChild(root);

    if (options->headless) {
        // No dialog headless: the lab file buttons save to and open one file in the data folder.
        root->chooseLabFile = [labs = folder / "labs"](bool) {
            std::error_code ignored; // a folder that cannot be made is told by the save
            std::filesystem::create_directories(labs, ignored);
            // The argument that tells saving from opening is ignored: both get the same path, so
            // an open reads what the last save wrote.
            return (labs / (std::string("lab") + LabFile::kSuffix)).string();
        };
        return runHeadless(*options, *stage, *root, tilt, sound);
    }
    LabFileFolder labFolder; // where the lab file dialogs open, first where the lab came from
    labFolder.remember(QString::fromStdString(options->lab));
    // The closure has its own copy of labFolder, so it must be made after remember() above.
    // mutable lets that copy change from one dialog to the next.
    root->chooseLabFile = [labFolder](bool save) mutable {
        return chooseLabFileInDialog(save, labFolder);
    };

    tilt.startSensor();
    StageWindow window(*stage, tilt);
    window.onFirstFrame = [&sinceStart] {
        // The category is enabled from warnings up, so this info line stays silent unless a Qt
        // logging rule turns "corvane.start" on.
        const QLoggingCategory startLog("corvane.start", QtWarningMsg);
        qCInfo(startLog, "first frame drawn %lld ms after main, at %lld ms", sinceStart.elapsed(),
               QDateTime::currentMSecsSinceEpoch());
    };
    QSettings placement("corvane", corvane::kAppId);
    // aboutToQuit comes while the event loop is ending, when the root and the window, both locals
    // of main, still exist.
    QObject::connect(&app, &QGuiApplication::aboutToQuit, [&] {
        // With no lab yet, or no store function set, the bench is not saved, but the window
        // placement still is.
        if (root->myLab && root->myLab->iStore) root->myLab->iStore();
        window.savePlacement(placement);
    });
    window.showPlaced(placement);
    // Each time the app becomes active again, the push registration repeats.
    bool wasInactive = false;
    QObject::connect(&app, &QGuiApplication::applicationStateChanged,
                     [&](Qt::ApplicationState state) {
                         // An Active state that comes before any other, as at start-up, finds
                         // wasInactive false and is passed over. The flag is not reset, so from
                         // the first loss of activity on, each return to Active calls activated().
                         if (state != Qt::ApplicationActive) wasInactive = true;
                         else if (wasInactive)
                             root->activated();
                     });
    QTimer ticker;
    // Qt's default coarse timer may be off by 5 percent of the interval; the precise type keeps to
    // milliseconds.
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // The stage steps before the window refreshes, so what is drawn is the frame just
        // computed.
        stage->tick();
        window.refresh();
    });
    // Started after every handler is connected; the first tick comes only once exec() below runs
    // the event loop.
    ticker.start(kFrameMs);
    return QGuiApplication::exec();
}
