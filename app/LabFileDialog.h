#pragma once

#include <string>

class LabFileFolder;

// Asks the user in a file dialog for a lab file to open, or (`save`) to save the bench to,
// the lab suffix added when the name has none; empty when none was chosen. The dialog opens
// in `folder`, which takes note of the file chosen.
std::string chooseLabFileInDialog(bool save, LabFileFolder& folder);
