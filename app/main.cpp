// corvane: the virtual chemistry lab, in a window or headless.
#include "app/AppRoot.h"
#include "app/InputScript.h"
#include "app/StateDump.h"
#include "platform/gui/Accelerometer.h"
#include "platform/gui/DesktopServices.h"
#include "platform/gui/Renderer.h"
#include "platform/gui/Stage.h"
#include "platform/gui/StageWindow.h"
#include "platform/config/ServiceSettings.h"
#include "platform/config/UserFolders.h"
#include "platform/http/QtHttpClient.h"
#include "platform/sound/SynthSoundPlayer.h"
#include "platform/store/SqliteStore.h"

#include <QGuiApplication>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

constexpr int kFrameMs = 1000 / 30;

struct Options {
    bool headless = false;
    std::string dataDir, script, shot, dump;
    long frames = 0;
};

int usage(const std::string& problem) {
    std::cerr << "corvane: " << problem << "\n"
              << "usage: corvane [--data-dir DIR] [--headless [--script FILE] [--frames N] "
                 "[--shot FILE.png] [--dump FILE.json]]\n";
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
            if (ok) {
                try {
                    o.frames = std::stol(frames);
                } catch (const std::exception&) {
                    ok = false;
                }
            }
            ok = ok && o.frames >= 0;
        } else {
            problem = "unknown option " + arg;
            return std::nullopt;
        }
        if (!ok) {
            problem = "option " + arg + " needs a value";
            return std::nullopt;
        }
    }
    const bool headlessOnly = !o.script.empty() || !o.shot.empty() || !o.dump.empty() || o.frames;
    if (headlessOnly && !o.headless) {
        problem = "--script, --frames, --shot and --dump go with --headless";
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
    for (long i = 0; i < o.frames; ++i) stage.tick();
    if (!o.shot.empty() && !hooks.shot(QString::fromStdString(o.shot))) return usage("cannot write " + o.shot);
    if (!o.dump.empty() && !hooks.dump(QString::fromStdString(o.dump))) return usage("cannot write " + o.dump);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string problem;
    const auto options = parseOptions(argc, argv, problem);
    if (!options) return usage(problem);
    if (options->headless) qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (!hasDisplay()) {
        std::cerr << "corvane: no display to open a window on (try --headless)\n";
        return 1;
    }
    const auto folder = dataFolder(*options);
    if (const auto problem = prepareDataFolder(folder)) {
        std::cerr << "corvane: cannot use the data folder " << folder.string() << ": " << *problem
                  << "\n";
        return 1;
    }
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("corvane");

    SqliteStore store(SqliteStore::fileIn(folder));
    SynthSoundPlayer sound(!options->headless);
    Accelerometer tilt;
    DesktopServices desktop;
    auto stage = std::make_shared<Stage>();
    const ServiceSettings services = ServiceSettings::loadForUser();
    QtHttpClient http;
    auto root = std::make_shared<AppRoot>(
        AppServices{*stage, store, sound, tilt, desktop, &http, services.cloudService});
    stage->addChild(root);

    if (options->headless) return runHeadless(*options, *stage, *root, tilt);

    tilt.startSensor();
    StageWindow window(*stage, tilt);
    window.show();
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        stage->tick();
        window.update();
    });
    ticker.start(kFrameMs);
    return QGuiApplication::exec();
}
