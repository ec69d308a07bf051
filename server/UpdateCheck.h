#pragma once

#include "server/LabStore.h"
#include "server/UpdateFile.h"

#include <string>
#include <vector>

// Why the rows cannot be published after the earlier updates, one line a failing row; empty
// when they can. The rows must pass the app's own row check against the built-in tables and
// every earlier update, leave the table checks as clean as they were, and keep the whole
// answer from version 0 within what the app reads.
std::vector<std::string> checkUpdate(const UpdateRows& rows,
                                     const std::vector<PublishedUpdate>& earlier);
