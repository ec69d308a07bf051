// corvane: the virtual chemistry lab, in a window or headless.
#include "app/AppRoot.h"
#include "app/InputScript.h"
#include "app/Monkey.h"
#include "app/StateDump.h"
#include "app/StrictNumber.h"
#include "platform/gui/Accelerometer.h"
#include "platform/gui/HeadlessDesktopServices.h"
#include "platform/gui/Renderer.h"
#include "platform/gui/Stage.h"
#include "platform/gui/StageWindow.h"
#include "platform/config/ServiceSettings.h"
#include "platform/config/UserFolders.h"
#include "platform/http/QtHttpClient.h"
#include "platform/sound/SynthSoundPlayer.h"
#include "platform/store/SqliteStore.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

constexpr int kFrameMs = 1000 / 30;
constexpr long kMostFrames = 100'000'000; // frames one run may step
constexpr std::size_t kMonkeyHeapBound = 5 << 20; // bytes the heap may grow by in a monkey run

struct Options {
    bool headless = false;
    std::string dataDir, script, shot, dump;
    long frames = 0;
    std::optional<unsigned> monkey; // the seed of a random input run
};

int usage(const std::string& problem) {
    std::cerr << "corvane: " << problem << "\n"
              << "usage: corvane [--data-dir DIR] [--headless [--script FILE] [--frames N] "
                 "[--monkey SEED] [--shot FILE.png] [--dump FILE.json]]\n";
    return 2;
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& problem) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string frames;
        bool ok = true;
        if (arg == "--headless") o.headless = true;
        else if (arg == "--data-dir") ok = value(o.dataDir);
        else if (arg == "--script") ok = value(o.script);
        else if (arg == "--shot") ok = value(o.shot);
        else if (arg == "--dump") ok = value(o.dump);
        else if (arg == "--frames") {
            ok = value(frames);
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
            const auto number = ok ? wholeNumber(seed, 4'294'967'295) : std::nullopt;
            if (ok && !number) {
                problem = "option --monkey takes a seed from 0 to 4294967295, not \"" + seed + "\"";
                return std::nullopt;
            }
            if (number) o.monkey = static_cast<unsigned>(*number);
        } else {
            problem = "unknown option " + arg;
            return std::nullopt;
        }
        if (!ok) {
            problem = "option " + arg + " needs a value";
            return std::nullopt;
        }
    }
    const bool headlessOnly =
        !o.script.empty() || !o.shot.empty() || !o.dump.empty() || o.frames || o.monkey;
    if (headlessOnly && !o.headless) {
        problem = "--script, --frames, --monkey, --shot and --dump go with --headless";
        return std::nullopt;
    }
    return o;
}

std::filesystem::path dataFolder(const Options& o) {
    return o.dataDir.empty() ? userDataFolder() : std::filesystem::path(o.dataDir);
}

bool hasDisplay() {
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

bool writeFile(const QString& path, const std::string& text) {
    std::ofstream out(path.toStdString());
    out << text << "\n";
    return static_cast<bool>(out);
}

int runHeadless(const Options& o, Stage& stage, AppRoot& root, Accelerometer& tilt) {
    InputScript::Hooks hooks;
    hooks.step = [&stage] { stage.tick(); };
    hooks.tilt = [&tilt](double x, double y) { tilt.reading(x, y); };
    hooks.shot = [&stage](const QString& path) { return Renderer::picture(stage).save(path, "PNG"); };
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
        if (!script || !script->run(stage, hooks, error)) {
            std::cerr << "corvane: " << o.script << ": " << error << "\n";
            return 2;
        }
    }
    if (o.monkey) {
        Monkey monkey(stage, {hooks.step, hooks.tilt, [&] { return stateDump(root, stage.frameCount()); }},
                      *o.monkey, kMonkeyHeapBound);
        if (const std::string failure = monkey.run(o.frames); !failure.empty()) {
            std::cerr << "corvane: monkey seed " << *o.monkey << " failed at " << failure << "\n";
            return 3;
        }
    } else {
        for (long i = 0; i < o.frames; ++i) stage.tick();
    }
    if (!o.shot.empty() && !hooks.shot(QString::fromStdString(o.shot))) return usage("cannot write " + o.shot);
    if (!o.dump.empty() && !hooks.dump(QString::fromStdString(o.dump))) return usage("cannot write " + o.dump);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    std::string problem;
    const auto options = parseOptions(argc, argv, problem);
    if (!options) return usage(problem);
    if (options->headless) qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (!hasDisplay()) {
        std::cerr << "corvane: no display to open a window on (try --headless)\n";
        return 1;
    }
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("corvane");

    const auto folder = dataFolder(*options);
    std::filesystem::create_directories(folder);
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
    auto root = std::make_shared<AppRoot>(
        AppServices{*stage, store, sound, tilt, *desktop, &http, services.cloudService});
    stage->addChild(root);

    if (options->headless) return runHeadless(*options, *stage, *root, tilt);

    tilt.startSensor();
    StageWindow window(*stage, tilt);
    window.onFirstFrame = [&sinceStart] {
        const QLoggingCategory startLog("corvane.start", QtWarningMsg);
        qCInfo(startLog, "first frame drawn %lld ms after main, at %lld ms", sinceStart.elapsed(),
               QDateTime::currentMSecsSinceEpoch());
    };
    window.show();
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        stage->tick();
        window.refresh();
    });
    ticker.start(kFrameMs);
    return QGuiApplication::exec();
}
