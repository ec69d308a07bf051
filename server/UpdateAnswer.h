#pragma once

#include "server/LabStore.h"

#include <optional>
#include <string>
#include <vector>

// The answer to an update request from a client at some version: "A", the newest version,
// the number of new substances and the rows of every update after the client's, in the order
// published; "N" when there are none.
std::string updateAnswer(const std::vector<PublishedUpdate>& newer);

// The version a client sent: "null" (or nothing) before any update, else a whole number;
// none when it is neither.
std::optional<std::int64_t> clientVersion(const std::optional<std::string>& text);
