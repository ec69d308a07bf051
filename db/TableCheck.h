#pragma once

#include <string>
#include <vector>

class cDb;

// Consistency checks over the tables of a database; each problem is one readable line.
std::vector<std::string> checkSubstances(const cDb& db);
std::vector<std::string> checkReactions(const cDb& db);
