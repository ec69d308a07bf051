// Writing the lab text from plain values.
#include "labfile/LabText.h"

namespace {

using LabTextFormat::iRound;
using LabTextFormat::number;

// Each entry ends in '^', the last one too, and the reader skips the empty piece after it. 2.5 g
// of Water at 25 °C in the top layer gives "Water~2.5~25~0^".
std::string contentsField(const std::vector<LabMatter>& contents) {
    std::string field;
    for (const LabMatter& m : contents)
        field += m.name + "~" + number(iRound(m.mass)) + "~" + number(iRound(m.temp)) + "~" +
                 number(m.depth) + "^";
    return field;
}

std::string flag(bool on) {
    return on ? "true" : "false";
}

// What follows the six head fields of a record, by its kind.
std::string tail(const LabRecord& r) {
    // Empty contents still take up a field, as in "false__A", so the record keeps the nine fields
    // the reader requires.
    if (r.isContainer()) return flag(r.flag) + "_" + contentsField(r.contents) + "_" + r.uid;
    // With either end missing neither name is written; the record reads back with both ends empty,
    // and keepLoadable drops it without a message.
    if (r.isTube()) return r.tube1.empty() || r.tube2.empty() ? "" : r.tube1 + "_" + r.tube2;
    if (r.isHeater()) return flag(r.flag) + "_" + r.uid;
    return r.uid;
}

std::string record(const LabRecord& r) {
    return r.name + "_" + number(r.x) + "_" + number(r.y) + "_" + r.viewKind + "_" + r.modelType +
           "_" + r.modelKind + "_" + tail(r) + "*";
}

} // namespace

namespace LabTextFormat {

std::string write(const LabText& lab) {
    std::string text;
    for (const LabRecord& r : lab.records) text += record(r);
    std::string ids;
    for (const std::string& id : lab.stripIds) ids += (ids.empty() ? "" : ",") + id;
    text += "$" + ids + "$" + std::to_string(lab.stripCount);
    // Settings that are none are written as 25 °C, atmosphere 1, speed 1 and explosions allowed.
    text += "$" + number(lab.sTemp.value_or(25)) + "$" + std::to_string(lab.sAtmN.value_or(1));
    text += "$" + number(lab.cSpeed.value_or(1)) + "$" + (lab.sExp.value_or(true) ? "1" : "0");
    return text;
}

} // namespace LabTextFormat
