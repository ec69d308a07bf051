/*
 * Checks an id's form by length and position alone; lower-case hexadecimal digits are refused, and
 * no store is asked.
 */
#include "server/viewer/LabId.h"

bool isLabId(std::string_view id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        if (dash ? c != '-' : !digit) return false;
    }
    return true;
}
