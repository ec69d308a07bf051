/*
 * Builds the HTML of the viewer's pages as strings, from a lab text already read and the chemical
 * tables, and keeps no state between calls. For a lab the parts are made from the inside out: a
 * table row for each matter, a card for each record, then the apparatus, equations and settings
 * sections, which the shared frame wraps together with the link preview's tags. A substance or
 * equation the tables do not know is shown by its key from the lab text, so the page still names
 * it. The two error pages share one short body.
 */
#include "server/viewer/ViewerPage.h"

#include "db/Atmospheres.h"
#include "db/cDb.h"
#include "server/viewer/HtmlText.h"
#include "server/viewer/MatterState.h"
#include "server/viewer/PageFrame.h"

namespace {

using HtmlText::escape;

std::string amount(double value, const char* unit) {
    return LabTextFormat::number(LabTextFormat::iRound(value)) + " " + unit;
}

// The matter's name is the key into the substance table. A key without a row is set as a formula
// itself, and so is the key of a row that has no "htmlnm".
std::string substanceCell(const LabMatter& matter, const cDb& tables) {
    const auto row = tables.SDb.find(matter.name);
    if (row == tables.SDb.end()) return HtmlText::formula(matter.name);
    const nlohmann::json& fields = row->second.row;
    const std::string formula = fields.value("htmlnm", matter.name);
    std::string cell = HtmlText::formula(formula);
    // The type is checked because get would throw on a name that is null or a number; such a row
    // shows its formula alone.
    if (const auto name = fields.find("aname"); name != fields.end() && name->is_string())
        cell += "<span class=\"name\">" + escape(name->get<std::string>()) + "</span>";
    return cell;
}

std::string contentsTable(const LabRecord& record, const cDb& tables) {
    if (record.contents.empty()) return "<p class=\"empty\">Empty</p>\n";
    std::string rows;
    for (const LabMatter& matter : record.contents)
        rows += "<tr><td>" + substanceCell(matter, tables) + "</td><td class=\"num\">" +
                amount(matter.mass, "g") + "</td><td class=\"num\">" + amount(matter.temp, "℃") +
                "</td><td>" + stateName(matterState(matter, record, tables)) + "</td></tr>\n";
    return "<table><thead><tr><th>Substance</th><th class=\"num\">Mass</th><th "
           "class=\"num\">Temperature</th>"
           "<th>State</th></tr></thead>\n<tbody>\n" +
           rows + "</tbody></table>\n";
}

// The text goes in as markup, so it is meant for fixed words such as "lid on". The space before
// "on" makes it a second class, as in "tag on".
std::string tag(const std::string& text, bool on) {
    return std::string("<span class=\"tag") + (on ? " on" : "") + "\">" + text + "</span>";
}

// Both ends must be named for the links to be shown. The names are escaped here because
// apparatusEntry inserts the detail line as markup.
std::string tubeNames(const LabRecord& tube) {
    if (tube.tube1.empty() || tube.tube2.empty()) return "One end loose";
    return "Links " + escape(tube.tube1) + " and " + escape(tube.tube2);
}

// The display names of the linked containers stand for their view names when known.
LabRecord withDisplayNames(LabRecord tube, const LabText& lab) {
    // The tube is a copy, so the lab's own record keeps its view names. A container without a
    // display name leaves the view name standing.
    for (const LabRecord& other : lab.records) {
        if (other.uid.empty()) continue;
        if (other.name == tube.tube1) tube.tube1 = other.uid;
        if (other.name == tube.tube2) tube.tube2 = other.uid;
    }
    return tube;
}

// What the display name does not say: a vessel's capacity, a tube's ends.
std::string apparatusDetail(const LabRecord& record, const LabText& lab, const cDb& tables) {
    if (record.isTube()) return tubeNames(withDisplayNames(record, lab));
    // A capacity that is not above zero yields no detail, and apparatusEntry then leaves the whole
    // line out.
    const double capacity = tables.apparatusField(record.modelType, "Vol"); // mL
    if (record.isContainer() && capacity > 0)
        return "Holds " + LabTextFormat::number(capacity) + " mL";
    return {};
}

std::string apparatusEntry(const LabRecord& record, const LabText& lab, const cDb& tables) {
    // The title falls back from the display name to the apparatus type. A tube gets a fixed title,
    // and its ends are told in the detail line.
    std::string title = record.isTube() ? "Glass tube" : escape(record.uid);
    if (title.empty()) title = escape(record.modelType);
    // The one flag is read by kind: for a container it is the lid, for a heater the flame.
    if (record.isContainer()) title += tag(record.flag ? "lid on" : "open", record.flag);
    if (record.isHeater()) title += tag(record.flag ? "lit" : "out", record.flag);
    std::string entry = "<div class=\"apparatus\"><h3>" + title + "</h3>\n";
    if (const std::string detail = apparatusDetail(record, lab, tables); !detail.empty())
        entry += "<p class=\"kind\">" + detail + "</p>\n";
    if (record.isContainer()) entry += contentsTable(record, tables);
    return entry + "</div>\n";
}

std::string apparatusSection(const LabText& lab, const cDb& tables) {
    std::string entries;
    for (const LabRecord& record : lab.records) entries += apparatusEntry(record, lab, tables);
    const std::string list = entries.empty() ? "<p class=\"empty\">The bench is empty.</p>\n"
                                             : "<div class=\"cards\">\n" + entries + "</div>\n";
    return "<section class=\"wide\"><h2>Apparatus</h2>\n" + list + "</section>\n";
}

// Returns plain text, not markup: equationsSection passes it on to be set with subscripts, while
// summary uses it as it is for the preview. A reaction without an equation is shown by its id.
std::string equationText(const std::string& reactionId, const cDb& tables) {
    const std::string equation = tables.iGetFml(reactionId);
    return equation.empty() ? reactionId : equation;
}

std::string equationsSection(const LabText& lab, const cDb& tables) {
    std::string items;
    // Empty ids take no number in the list: "R1", "", "R2" become items 1 and 2.
    for (const std::string& id : lab.stripIds)
        if (!id.empty())
            items += "<li>" + HtmlText::subscripts(equationText(id, tables)) + "</li>\n";
    const std::string list = items.empty() ? "<p class=\"empty\">No reaction was found.</p>\n"
                                           : "<ol>\n" + items + "</ol>\n";
    return "<section><h2>Equations</h2>\n" + list + "</section>\n";
}

// No number gives a dash, a known preset its name, and a number without a preset the number
// itself.
std::string atmosphereName(const std::optional<int>& number) {
    if (!number) return "—";
    const auto preset = atmospherePreset(*number);
    return preset ? escape(preset->name) : LabTextFormat::number(*number);
}

std::string settingsSection(const LabText& lab) {
    // The dash keeps a setting the lab text does not carry apart from one that is 0.
    const auto orDash = [](const std::optional<double>& value, const std::string& unit) {
        return value ? LabTextFormat::number(LabTextFormat::iRound(*value)) + unit
                     : std::string("—");
    };
    // Three cases: not given, allowed and off. The optional has to be tested before its value is
    // read.
    const std::string explosions = !lab.sExp ? "—" : *lab.sExp ? "allowed" : "off";
    return "<section><h2>Settings</h2>\n<dl>\n<dt>Room temperature</dt><dd>" +
           orDash(lab.sTemp, " ℃") + "</dd>\n<dt>Atmosphere</dt><dd>" + atmosphereName(lab.sAtmN) +
           "</dd>\n<dt>Simulation speed</dt><dd>" + orDash(lab.cSpeed, " ×") +
           "</dd>\n<dt>Explosions</dt><dd>" + explosions + "</dd>\n</dl>\n</section>\n";
}

// A short plain line of what the lab holds, for the link preview.
std::string summary(const LabText& lab, const cDb& tables) {
    // Records "A" and "B" with a reaction "R" that has no equation give "On the bench: A, B. R.";
    // records without a display name are left out.
    std::string names;
    for (const LabRecord& record : lab.records) {
        if (record.uid.empty()) continue;
        names += (names.empty() ? "" : ", ") + record.uid;
    }
    std::string text = names.empty() ? "An empty bench" : "On the bench: " + names;
    for (const std::string& id : lab.stripIds)
        if (!id.empty()) text += ". " + equationText(id, tables);
    return text + ".";
}

// Escapes the value, so callers hand over plain text, addresses included.
std::string meta(const char* property, const std::string& value) {
    return std::string("<meta property=\"") + property + "\" content=\"" + escape(value) + "\">\n";
}

// The width and height given here are the same 1024 by 768 as on the page's image, so the two must
// change together.
std::string previewTags(const LabText& lab, const cDb& tables, const ViewerAddress& address) {
    return meta("og:type", "website") + meta("og:title", "A lab shared from Corvane") +
           meta("og:description", summary(lab, tables)) + meta("og:url", address.page()) +
           meta("og:image", address.picture()) + meta("og:image:type", "image/png") +
           meta("og:image:width", "1024") + meta("og:image:height", "768") +
           "<meta name=\"twitter:card\" content=\"summary_large_image\">\n";
}

// Both texts are inserted as markup, which suits the fixed sentences passed below.
std::string lostBody(const std::string& heading, const std::string& text) {
    return "<main><section class=\"wide lost\"><h1>" + heading + "</h1>\n<p>" + text +
           "</p>\n</section></main>\n";
}

} // namespace

namespace ViewerPage {

std::string lab(const LabText& lab, const cDb& tables, const ViewerAddress& address) {
    // Relative, so that a saved copy of the page finds the picture beside it as well.
    const std::string picture = "viewer/" + escape(address.id) + ".png";
    // The equations and settings share the "side" block next to the picture; the apparatus section
    // is "wide" and takes the full row below.
    const std::string body = "<main>\n<div class=\"wide\"><h1>A shared lab</h1></div>\n"
                             "<figure><img src=\"" +
                             picture +
                             "\" width=\"1024\" height=\"768\" alt=\"The lab bench\"></figure>\n"
                             "<div class=\"side\">\n" +
                             equationsSection(lab, tables) + settingsSection(lab) + "</div>\n" +
                             apparatusSection(lab, tables) + "</main>\n";
    return pageFrame("A shared lab · Corvane", previewTags(lab, tables, address), body);
}

std::string notFound() {
    return pageFrame("Lab not found · Corvane", "",
                     lostBody("This lab is not here", "The link may be mistyped, or the lab "
                                                      "was never shared. Ask for the link again."));
}

std::string pictureUnavailable() {
    return pageFrame("Picture not ready · Corvane", "",
                     lostBody("The picture is not ready", "It could not be drawn just now. "
                                                          "Try again in a moment."));
}

} // namespace ViewerPage
