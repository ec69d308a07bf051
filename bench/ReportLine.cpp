/*
 * Turns a recorded action into one line of report text. reportLine looks the action's code up in a
 * table of templates, fill copies the template and puts text in for its placeholders, and a step
 * number goes in front where the template asks for one. The count lives with the caller, so
 * actions must be passed in the order they are to be numbered.
 */
#include "bench/ReportLine.h"

#include "bench/ActionType.h"
#include "db/Atmospheres.h"

#include <map>

namespace {

struct LineTemplate {
    bool numbered;
    // {a} to {d}: the arguments; {B} black, {G1} and {G2} grey marks; {state}: the state
    // mark of c; {atm}: the atmosphere named by b.
    const char* text;
};

const std::map<std::string, LineTemplate>& templates() {
    using namespace ActionType;
    static const std::map<std::string, LineTemplate> byCode{
        {ADDEQUIP, {true, "Place a {B}{a}{G1} on the table."}},
        {ADDLID, {true, "Add lid to {B}{a}{G1}."}},
        {LINKTUBE, {true, "Connect {B}{a}{G2} to {B}{b}{G2} with Glass tube."}},
        {PUT, {true, "Place {B}{b}{G2} to {B}{a}{G2}."}},
        {CLEARSUB, {true, "Remove all substances in {B}{a}{G2}."}},
        {TESTPH, {true, "Test the pH value in {B}{a}{G2}."}},
        {STIR, {true, "Mix the substances in {B}{a}{G2}."}},
        {BURN, {true, "Burn the substances in {B}{a}{G2}."}},
        {FREEZE, {true, "Freeze the substances in {B}{a}{G2}."}},
        {TESTDT, {true, "Test the temperature in {B}{a}{G2}."}},
        {CLEAN, {true, "Clear explosion debris."}},
        {DELETE, {true, "Remove {B}{a}{G2} from table."}},
        {EXPLODE, {false, "{B}{a}{G2} explodes."}},
        {SUCK, {false, "Draw up substances from {B}{a}{G2} to Pipette."}},
        {LEAK, {false, "Dispense substances to {B}{a}{G2} from Pipette."}},
        {POUR, {true, "Pour substances from {B}{a}{G2} to {B}{b}{G2}."}},
        {REACTION, {false, "Reaction in {B}{b}: {a}{G2}."}},
        {IGNITE, {true, "Light up {B}{a}{G2}."}},
        {DISIGNITE, {true, "Put off {B}{a}{G2}."}},
        {ADDSUB, {true, "Add {B}{a} {b}{state}{G2} to {B}{d}{G2}."}},
        {SETLAB, {true, "Set lab to {a}\u2103 {atm} and {c}x speed."}},
    };
    return byCode;
}

std::string stateMark(const std::string& state) {
    if (state == "1") return "(s)";
    if (state == "2") return "(l)";
    if (state == "3") return "(g)";
    return "";
}

std::string atmosphereName(const std::string& number) {
    // One character only: "3" asks for preset 3, while an empty or longer string gives no name.
    if (number.size() != 1) return "";
    const auto preset = atmospherePreset(number[0] - '0');
    return preset ? preset->name : "";
}

// Names are matched by case: {b} is the action's second argument, {B} the black mark. A missing
// argument and an unknown name both become empty text.
std::string placeholder(const std::string& name, const iReportQuery& q) {
    auto text = [](const std::optional<std::string>& v) { return v.value_or(""); };
    if (name == "a") return text(q.a);
    if (name == "b") return text(q.b);
    if (name == "c") return text(q.c);
    if (name == "d") return text(q.d);
    if (name == "B") return kMarkBlack;
    if (name == "G1") return kMarkGrey1;
    if (name == "G2") return kMarkGrey2;
    if (name == "state") return stateMark(text(q.c));
    if (name == "atm") return atmosphereName(text(q.b));
    return "";
}

// The template with its placeholders filled; what is filled in is not read again.
std::string fill(const std::string& pattern, const iReportQuery& q) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A brace with no closing one after it is copied as it stands.
        const size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string::npos;
        if (close == std::string::npos) {
            out += pattern[i];
            continue;
        }
        out += placeholder(pattern.substr(i + 1, close - i - 1), q);
        // The loop's own step then moves past the closing brace.
        i = close;
    }
    return out;
}

} // namespace

std::string reportLine(const iReportQuery& action, int& step) {
    const auto it = templates().find(action.iAction);
    // An action with no template gives an empty line and leaves step as it was.
    if (it == templates().end()) return "";
    std::string text = fill(it->second.text, action);
    if (!it->second.numbered) return text;
    // With step at 2 the line begins "3. " and step is left at 3; unnumbered lines have returned
    // above and use up no number.
    return std::to_string(++step) + ". " + text;
}
