#pragma once

#include "server/LabStore.h"

#include <filesystem>
#include <string>
#include <vector>

// Writes the rows of the published updates into the store of an app's data folder, as the
// app keeps a cloud update it took, so that the app knows the substances and reactions they
// bring. Returns why it could not, empty when it did.
std::string keepPublishedRows(const std::filesystem::path& dataFolder,
                              const std::vector<PublishedUpdate>& published);
