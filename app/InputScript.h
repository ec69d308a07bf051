#pragma once

#include "platform/gui/Accelerometer.h"

#include <QPointF>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Stage;

// A script of input for the headless app, one command a line ("#" starts a comment):
// wait N; down|move|up ID X Y; tap X Y; drag X1 Y1 X2 Y2 N; tilt AX AY; type TEXT;
// key NAME; keydown|keyup ARROW (held arrow keys tilt); shot FILE.png; dump FILE.json;
// savelab FILE; openlab FILE.
// "@PATH" may stand for a point "X Y": the centre of a named display object (names joined
// by dots).
class InputScript {
  public:
    struct Hooks {
        std::function<void()> step;                            // one frame
        std::function<void(double, double)> tilt;              // an accelerometer reading
        std::function<void(Accelerometer::Arrow, bool)> arrow; // an arrow key down or up
        std::function<bool(const QString&)> shot;              // writes a picture
        std::function<bool(const QString&)> dump;              // writes the state
        std::function<bool(const std::string&)> savelab;       // writes a lab file
        std::function<bool(const std::string&)> openlab;       // opens a lab file
    };

    // Reads a script; on a line that cannot be read, the error names its number.
    static std::optional<InputScript> parse(const std::string& text, std::string& error);

    // Plays the script; false with the error on a line that cannot be carried out.
    bool run(Stage& stage, const Hooks& hooks, std::string& error) const;

    // The stage point that "@a.b.c" names: the centre of the first shown match.
    static std::optional<QPointF> resolve(const Stage& stage, const std::string& path);

  private:
    struct Line {
        int number = 0;
        std::vector<std::string> words;
        std::string rest; // the text after the command, for "type"
    };
    std::vector<Line> lines_;
};
