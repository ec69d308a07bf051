#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One matter record of a container's contents in a lab text.
struct LabMatter {
    std::string name;
    double mass = 0; // g
    double temp = 0; // °C
    int depth = 0;   // layer number, 0 the top
};

// One apparatus record of a lab text.
struct LabRecord {
    std::string name; // the view name, such as "id12"
    // Place on the stage, stage units.
    double x = 0, y = 0;
    // The bench's view kind ("iDevice", "iHeater1", "iTube", ...), the model's type (a
    // container type such as "Beaker1", or "Heater", "Tube", ...) and its kind ("cDevice", ...).
    std::string viewKind, modelType, modelKind;
    bool flag = false; // containers: the lid is on; heaters: lit
    std::vector<LabMatter> contents;
    std::string uid;          // the display name; none for tubes
    std::string tube1, tube2; // tubes: the view names of the linked containers

    bool isContainer() const { return viewKind == "iDevice"; }
    bool isHeater() const { return viewKind == "iHeater1" || viewKind == "iHeater2"; }
    bool isTube() const { return viewKind == "iTube"; }
};

// A lab text read into plain values: the apparatus records, the formula strip and the four
// settings. A setting that was missing or could not be read is none.
struct LabText {
    std::vector<LabRecord> records;
    // The text holds a formula strip entry.
    bool hasStrip = false;
    std::vector<std::string> stripIds;   // reaction ids
    int stripCount = 0;                  // equations shown on the strip
    std::optional<double> sTemp;         // room temperature, °C
    std::optional<int> sAtmN;            // atmosphere preset, 1 to 7
    std::optional<double> cSpeed;        // simulation speed factor
    std::optional<bool> sExp;            // explosions allowed
    std::vector<std::string> passedOver; // what could not be read, one plain line each
};

// The one-line lab text: writing it from plain values and reading it back.
namespace LabTextFormat {

// A value rounded to hundredths, halves upwards.
double iRound(double value);
// A number as the lab text writes it: integral values without a point, others in the
// shortest form that reads back to the same number.
std::string number(double value);
// A number read back: the whole text must be one finite decimal number.
std::optional<double> readNumber(std::string_view text);

// The lab as one line of text.
std::string write(const LabText& lab);
// Reads any text without failing: records and entries that cannot be read are passed over
// and named in `passedOver`.
LabText read(std::string_view text);

} // namespace LabTextFormat
