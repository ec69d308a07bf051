#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

// Helpers of the viewer's tests: scratch folders, small programs, PNG sizes.
namespace ViewerFixture {

// A fresh, empty folder of this run for one test (other runs of the tests may share the
// temporary folder).
inline std::filesystem::path scratchFolder(const std::string& name) {
    std::string pattern = ::testing::TempDir() + "viewer-" + name + "-XXXXXX";
    EXPECT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
    return pattern;
}

// A shell script that stands in for a program.
inline std::filesystem::path script(const std::filesystem::path& file, const std::string& body) {
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file;
}

// The width and height in a PNG's header; none when the bytes are no PNG.
inline std::optional<std::pair<int, int>> pngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.rfind("\x89PNG\r\n\x1a\n", 0) != 0) return std::nullopt;
    const auto word = [&](size_t at) {
        int value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return std::pair{word(16), word(20)};
}

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace ViewerFixture
