/*
 * Creates a folder through mkdtemp, which replaces the X's in the pattern with a unique ending,
 * and deletes it on destruction.
 */
#include "platform/process/ScratchFolder.h"

#include <cstdlib>
#include <system_error>

ScratchFolder::ScratchFolder(const std::filesystem::path& parent, const std::string& prefix) {
    std::string pattern = (parent / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}
