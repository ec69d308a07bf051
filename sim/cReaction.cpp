/*
 * Turns a table row and the matters paired for it into one reaction record, deriving its heat per
 * millimole, coefficients and identifier.
 */
#include "sim/cReaction.h"

#include "db/ReactionRow.h"
#include "db/RowField.h"
#include "sim/cMatter.h"

cReaction::cReaction(cMatter& first, cMatter* second, const ReactionRow& row)
    : cS{&first, second}, cSpeed(row.cSpeed), cHR(row.cHR), cExp(row.cExp), cGExp(row.cGExp),
      cDet(row.cDet), cLDet(row.cLDet), cIgn(row.cIgn), cIgnCol(row.cIgnCol), cIgnAlp(row.cIgnAlp),
      cEff(row.cEff), cSP(row.cP), cNP(row.cNP), cTp(row.Type) {
    const auto enthalpy = rowField<double>(row.row, "dH");
    const auto takingPart = static_cast<double>(row.cA.size() + row.cP.size());
    // One kJ/mol is one J/mmol, so only the sign flips: dH -50 gives 50. Otherwise cHR 2 over four
    // substances at speed 0.5 gives 16; a zero speed leaves 0.
    if (enthalpy) cHeat = -*enthalpy;
    else if (row.cSpeed > 0)
        cHeat = row.cHR * takingPart / row.cSpeed;
    cN[0] = row.coefficient(first.cName);
    if (second) {
        cN[1] = row.coefficient(second->cName);
        // Sorting the keys gives both pairing orders the same identifier.
        const bool inOrder = first.cName <= second->cName;
        cId = inOrder ? first.cName + "_" + second->cName : second->cName + "_" + first.cName;
    } else {
        cId = first.cName + "_" + first.cName;
    }
}
