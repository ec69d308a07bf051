#pragma once

#include <string>
#include <vector>

// The rows of an update as the stores keep them in one column: a JSON list of texts.
std::string rowListText(const std::vector<std::string>& rows);
// The rows back; a damaged list throws LabStoreError.
std::vector<std::string> rowListOf(const std::string& text);
