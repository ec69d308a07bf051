/*
 * Turns INI text into a flat map: each line is trimmed, sorted into skipped line, section header
 * or name and value, and stored under the section last seen. Reading from disk only loads the
 * bytes and hands them to the same parser.
 */
#include "platform/config/IniFile.h"

#include <fstream>
#include <sstream>

namespace {

std::string trimmed(const std::string& text) {
    // Carriage return counts as a blank because a CRLF file is read in binary and getline strips
    // only the newline.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string unquoted(const std::string& value) {
    // The size test keeps a lone quote from matching as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

std::map<std::string, std::string> parseIni(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line, section;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = trimmed(line.substr(1, line.size() - 2));
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = trimmed(line.substr(0, equals));
        if (key.empty()) continue;
        const std::string name = section.empty() ? key : section + "." + key;
        // A repeated name keeps its last value. Quotes come off after trimming, so blanks inside
        // them survive.
        values[name] = unquoted(trimmed(line.substr(equals + 1)));
    }
    return values;
}

std::map<std::string, std::string> readIniFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return parseIni(text.str());
}
