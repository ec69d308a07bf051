/*
 * Builds an id by appending random hexadecimal digits and a slice of the clock to one string. The
 * overload without arguments supplies the current time and a generator that is seeded once and
 * then shared by later calls.
 */
#include "net/UIDUtil.h"

#include <chrono>

namespace {

constexpr const char* kDigits = "0123456789ABCDEF";

void addRandom(std::string& id, int count, std::mt19937_64& random) {
    std::uniform_int_distribution<int> digit(0, 15);
    for (int i = 0; i < count; ++i) id += kDigits[digit(random)];
}

// The last 8 hexadecimal digits of the time, padded with zeros in front.
void addTime(std::string& id, std::uint64_t nowMs) {
    // Eight steps of four bits, highest first: 0x1234ABCD5 gives 234ABCD5, so the digits repeat
    // after 2^32 ms, about 49.7 days.
    for (int shift = 28; shift >= 0; shift -= 4) id += kDigits[(nowMs >> shift) & 0xF];
}

} // namespace

std::string UIDUtil::createUID() {
    static std::mt19937_64 random{std::random_device{}()};
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return createUID(static_cast<std::uint64_t>(now.count()), random);
}

std::string UIDUtil::createUID(std::uint64_t nowMs, std::mt19937_64& random) {
    std::string id;
    id.reserve(36);
    addRandom(id, 8, random);
    for (int group = 0; group < 3; ++group) {
        id += '-';
        addRandom(id, 4, random);
    }
    id += '-';
    addTime(id, nowMs);
    addRandom(id, 4, random);
    return id;
}
