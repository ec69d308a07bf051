#pragma once

class cDomain;
class cGroup;

// One frame of a pour between two contents: each substance that passes gives up to the
// volume, which joins the same substance in the target or arrives as a new record.
namespace PourFlow {

// Funnels that filter let only liquids and solutions through; pours let all but gases.
bool passes(int state, bool filtering);

// Moves `volume` mL of every passing substance; returns the state of the last one moved,
// 0 when none was.
int move(const cGroup& from, cGroup& to, cDomain& world, double volume, bool filtering);

} // namespace PourFlow
