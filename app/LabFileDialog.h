#pragma once

#include <string>

// Asks the user in a file dialog for a lab file to open, or (`save`) to save the bench to,
// the lab suffix added when the name has none; empty when none was chosen.
std::string chooseLabFileInDialog(bool save);
