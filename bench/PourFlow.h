#pragma once

#include <memory>
#include <vector>

class cGroup;
class cMatter;

// One frame of a pour between two contents: each substance that passes gives up to the
// volume, which joins the same substance in the same state in the target or arrives as a
// new record.
namespace PourFlow {

// Funnels that filter, and droppers, let only liquids and solutions through; pours let all
// but gases.
bool passes(int state, bool filtering);

// Grams that one record gives.
struct Portion {
    std::shared_ptr<cMatter> matter;
    double grams = 0;
};

// What `volume` mL of each record with mass that passes gives: as much as that volume of it
// holds, never more than it holds; a solute the share of its mass that its water gives, so
// that a solution leaves as the solution it is.
std::vector<Portion> portions(const std::vector<std::shared_ptr<cMatter>>& records, double volume,
                              bool filtering);

// Takes the portions out of their records and into `to`, each into its own kind there.
void give(const std::vector<Portion>& portions, cGroup& to);

// Moves `volume` mL of every passing substance; returns the state of the last one moved,
// 0 when none was.
int move(const cGroup& from, cGroup& to, double volume, bool filtering);

} // namespace PourFlow
