// The lab text reader on any bytes: it never fails, and what it read is written as a text
// that reads back to the same text.
#include "labfile/LabText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string written = LabTextFormat::write(LabTextFormat::read(text));
    if (LabTextFormat::write(LabTextFormat::read(written)) != written) std::abort();
    return 0;
}
