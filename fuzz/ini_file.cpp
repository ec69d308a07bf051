// The settings file reader on any bytes: every value it gives has a name that a file line
// could have made.
#include "platform/config/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& [name, value] : parseIni(text)) {
        const bool oneLine =
            name.find('\n') == std::string::npos && value.find('\n') == std::string::npos;
        if (name.empty() || name.size() > size || value.size() > size || !oneLine) std::abort();
    }
    return 0;
}
