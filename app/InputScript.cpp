/*
 * Turns script text into numbered lines and plays them on a stage. parse checks the command words,
 * that free-text commands have an argument, and the arrow names; numbers and points are read in
 * run, just before their command is carried out, because a point given as "@PATH" depends on what
 * the stage shows at that moment. A wrong number late in a script is therefore told after the
 * earlier lines have taken effect. Time passes through hooks.step, in wait, tap and drag.
 */
#include "app/InputScript.h"

#include "app/StrictNumber.h"
#include "platform/gui/Accelerometer.h"
#include "platform/gui/Stage.h"

#include <map>
#include <sstream>

namespace {

constexpr long kMostFrames = 100'000'000; // frames one command may step
constexpr long kMostTouchId = 99;
// readNumber spells this limit out in its error text, so the two must change together.
constexpr double kFarthest = 1e6; // stage units, or g for a tilt

// How many points and plain numbers each command takes (a point is "X Y" or "@PATH").
struct Shape {
    int numbersBefore = 0; // e.g. the touch id
    int points = 0;
    int numbersAfter = 0; // e.g. the drag's move count
    long most = 0;        // the plain numbers are whole, up to this; 0 when they are not whole
};

// The values follow the order of Shape's fields: drag reads X1 Y1 X2 Y2 N as no number, two points
// and one number. tilt leaves `most` at 0 and so takes fractions and negative values.
const std::map<std::string, Shape> kCommands{
    {"wait", {1, 0, 0, kMostFrames}},
    {"down", {1, 1, 0, kMostTouchId}},
    {"move", {1, 1, 0, kMostTouchId}},
    {"up", {1, 1, 0, kMostTouchId}},
    {"tap", {0, 1, 0}},
    {"drag", {0, 2, 1, kMostFrames}},
    {"tilt", {2, 0, 0}},
};

// Reads a number in full: a whole one up to `most`, or any finite one when `most` is 0.
bool readNumber(const std::string& word, long most, double& value, std::string& error) {
    if (most > 0) {
        if (const auto whole = wholeNumber(word, most)) {
            value = static_cast<double>(*whole);
            return true;
        }
        error = "\"" + word + "\" is not a whole number from 0 to " + std::to_string(most);
        return false;
    }
    if (const auto real = finiteNumber(word, kFarthest)) {
        value = *real;
        return true;
    }
    error = "\"" + word + "\" is not a number from -1000000 to 1000000";
    return false;
}

std::vector<std::string> split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Reads the arguments of a command: numbers and points, in the command's shape.
class Arguments {
  public:
    Arguments(const Stage& stage, const std::vector<std::string>& words)
        : stage_(stage), words_(words) {}

    // Running out of words returns false and leaves `error` as it was, which lets run tell a
    // missing argument from an unreadable one.
    bool number(double& out, long most, std::string& error) {
        return at_ < words_.size() && readNumber(words_[at_++], most, out, error);
    }
    // Uses up one word for "@PATH" and two for "X Y", so "drag @a 10 20 5" is a point, a point and
    // a number.
    bool point(QPointF& out, std::string& error) {
        if (at_ >= words_.size()) return false;
        if (words_[at_].starts_with("@")) {
            const auto found = InputScript::resolve(stage_, words_[at_].substr(1));
            if (!found) {
                error = words_[at_] + " names nothing visible";
                return false;
            }
            ++at_;
            out = *found;
            return true;
        }
        double px = 0, py = 0;
        if (!number(px, 0, error) || !number(py, 0, error)) return false;
        out = QPointF(px, py);
        return true;
    }
    bool done() const { return at_ == words_.size(); }

  private:
    const Stage& stage_;
    const std::vector<std::string>& words_;
    size_t at_ = 1;
};

// Lists matches depth first, a parent before its children, and leaves out `node` itself; resolve
// tries them in this order.
void collectNamed(const DisplayObject& node, const std::string& name,
                  std::vector<const DisplayObject*>& found) {
    for (const auto& c : node.children()) {
        if (c->name == name) found.push_back(c.get());
        collectNamed(*c, name, found);
    }
}

} // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line. The cut is made for any
        // command, so "type a#b" types "a".
        const std::string line = raw.substr(0, raw.find('#'));
        auto words = split(line);
        if (words.empty()) continue;
        const std::string& command = words[0];
        const bool held = command == "keydown" || command == "keyup";
        const bool free = command == "type" || command == "key" || command == "shot" ||
                          command == "dump" || command == "savelab" || command == "openlab" || held;
        if (!free && !kCommands.contains(command)) {
            error = "line " + std::to_string(number) + ": unknown command \"" + command + "\"";
            return std::nullopt;
        }
        if (free && words.size() < 2) {
            error = "line " + std::to_string(number) + ": " + command + " needs an argument";
            return std::nullopt;
        }
        // The size test comes first so that words[1] exists. run dereferences the arrow without
        // testing it again and relies on this check.
        if (held && (words.size() != 2 || !Accelerometer::arrowNamed(words[1]))) {
            error = "line " + std::to_string(number) + ": " + command +
                    " takes an arrow key: Left, Right, Up or Down";
            return std::nullopt;
        }
        // `rest` is cut from the line, not joined from the words, to keep the spaces inside it as
        // they were written. The last erase also drops the '\r' of a Windows line end.
        const auto start = line.find(command) + command.size();
        std::string rest = line.substr(start);
        rest.erase(0, rest.find_first_not_of(" \t"));
        rest.erase(rest.find_last_not_of(" \t\r") + 1);
        script.lines_.push_back({number, std::move(words), std::move(rest)});
    }
    return script;
}

std::optional<QPointF> InputScript::resolve(const Stage& stage, const std::string& path) {
    std::vector<std::string> names;
    std::istringstream in(path);
    for (std::string n; std::getline(in, n, '.');) names.push_back(n);
    if (names.empty()) return std::nullopt;
    std::vector<const DisplayObject*> candidates;
    collectNamed(stage, names[0], candidates);
    // A hidden match or one with null bounds is passed over, not taken as a failure: for "a.b" the
    // objects named a are tried in turn until one has a shown b.
    for (const DisplayObject* c : candidates) {
        const DisplayObject* at = c;
        for (size_t i = 1; at && i < names.size(); ++i) at = at->find(names[i]);
        if (at && at->isShown() && !at->bounds().isNull()) return at->bounds().center();
    }
    return std::nullopt;
}

bool InputScript::run(Stage& stage, const Hooks& hooks, std::string& error) const {
    for (const Line& line : lines_) {
        const std::string& command = line.words[0];
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(line.number) + ": " + why;
            return false;
        };
        if (command == "type") {
            stage.typeText(QString::fromStdString(line.rest));
            continue;
        }
        if (command == "key") {
            stage.key(line.rest);
            continue;
        }
        if (command == "keydown" || command == "keyup") {
            if (!hooks.arrow) return fail(command + " is not available here");
            hooks.arrow(*Accelerometer::arrowNamed(line.rest), command == "keydown");
            continue;
        }
        if (command == "shot" || command == "dump") {
            // shot and dump, like step and tilt, are called untested, so the caller must set them;
            // arrow, savelab and openlab may be left empty and then make the line fail.
            const auto& write = command == "shot" ? hooks.shot : hooks.dump;
            if (!write(QString::fromStdString(line.rest))) return fail("cannot write " + line.rest);
            continue;
        }
        if ((command == "savelab" && !hooks.savelab) || (command == "openlab" && !hooks.openlab))
            return fail(command + " is not available here");
        if (command == "savelab") {
            if (!hooks.savelab(line.rest)) return fail("cannot save the lab to " + line.rest);
            continue;
        }
        if (command == "openlab") {
            hooks.openlab(line.rest); // a file that holds no lab is told on the screen
            continue;
        }
        const Shape shape = kCommands.at(command);
        Arguments args(stage, line.words);
        std::vector<double> numbers;
        std::vector<QPointF> points;
        std::string why;
        // The index runs through numbers before, points, numbers after: for drag 0 and 1 are
        // points and 2 is the move count; for down 0 is the touch id and 1 the point.
        for (int i = 0; i < shape.numbersBefore + shape.points + shape.numbersAfter; ++i) {
            const bool isPoint = i >= shape.numbersBefore && i < shape.numbersBefore + shape.points;
            bool ok;
            if (isPoint) {
                QPointF p;
                ok = args.point(p, why);
                points.push_back(p);
            } else {
                double v = 0;
                ok = args.number(v, shape.most, why);
                numbers.push_back(v);
            }
            if (!ok) return fail(why.empty() ? "cannot read \"" + command + "\" arguments" : why);
        }
        if (!args.done()) return fail("too many arguments for " + command);

        if (command == "wait") {
            for (long i = 0; i < static_cast<long>(numbers[0]); ++i) hooks.step();
        } else if (command == "down") {
            stage.touchBegin(static_cast<int>(numbers[0]), points[0]);
        } else if (command == "move") {
            stage.touchMove(static_cast<int>(numbers[0]), points[0]);
        } else if (command == "up") {
            stage.touchEnd(static_cast<int>(numbers[0]), points[0]);
        } else if (command == "tap") {
            // The frame between the two lets the app run once with the touch held. No frame
            // follows the release, so a script that needs the app to run after it adds a wait.
            stage.touchBegin(0, points[0]);
            hooks.step();
            stage.touchEnd(0, points[0]);
        } else if (command == "drag") {
            // A count of 0 becomes 1, which keeps the division below valid. With N = 4 from (0, 0)
            // to (100, 0) the touch moves to x = 25, 50, 75 and 100, with one frame after each.
            const int moves = std::max(1, static_cast<int>(numbers[0]));
            stage.touchBegin(0, points[0]);
            for (int i = 1; i <= moves; ++i) {
                stage.touchMove(0, points[0] + (points[1] - points[0]) * (double(i) / moves));
                hooks.step();
            }
            stage.touchEnd(0, points[1]);
        } else if (command == "tilt") {
            hooks.tilt(numbers[0], numbers[1]);
        }
    }
    return true;
}
