/*
 * Decides whether an upload may be stored, stopping at the first check that fails. The id's form,
 * the size and the bytes are tested before the lab reader is given the text, so it works on
 * bounded input. An empty result means that nothing was refused.
 */
#include "server/LabUpload.h"

#include "labfile/LabFile.h"
#include "labfile/LabText.h"

namespace {

// Small letters are refused, so an id has one spelling only.
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Well-formed UTF-8 with no NUL: what the stores keep as text.
bool isStorableText(const std::string& text) {
    // Steps one character at a time: C3 A9 gives length 2 and moves i on by 2.
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead == 0) return false;
        size_t length = 1;
        if (lead >= 0xF0 && lead <= 0xF4) length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC2)
            length = 2;
        else if (lead >= 0x80)
            return false;
        // Tested before the following bytes are read; a text ending in a lone C3 is refused here.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        // No overlong forms, surrogates or code points past U+10FFFF.
        const auto second = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
        // ED A0 80 would be the surrogate U+D800 and is refused, since A0 is above 9F.
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
            (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
            return false;
        i += length;
    }
    return true;
}

} // namespace

bool LabUpload::isLabId(const std::string& id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : !isHexDigit(id[i])) return false;
    }
    return true;
}

std::optional<UploadRefusal> LabUpload::refusal(const std::optional<std::string>& action,
                                                const std::optional<std::string>& id,
                                                const std::optional<std::string>& content) {
    // A missing action compares unequal too, so it gets the same answer.
    if (action != "csend") return UploadRefusal{400, "unknown action"};
    if (!id || !isLabId(*id)) return UploadRefusal{400, "malformed lab id"};
    if (!content) return UploadRefusal{400, "no content"};
    if (content->size() > kMaxLabBytes) return UploadRefusal{413, "content too large"};
    if (!isStorableText(*content)) return UploadRefusal{400, "content is not UTF-8 text"};
    // What the app could not open as a lab, or would open with records passed over.
    if (!LabFile::problemOf(*content).empty() || !LabTextFormat::read(*content).passedOver.empty())
        return UploadRefusal{422, "content is not a lab"};
    return std::nullopt;
}
