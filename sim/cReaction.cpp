#include "sim/cReaction.h"

#include "db/ReactionRow.h"
#include "sim/cMatter.h"

cReaction::cReaction(cMatter& first, cMatter* second, const ReactionRow& row)
    : cS{&first, second}, cSpeed(row.cSpeed), cHR(row.cHR), cExp(row.cExp), cGExp(row.cGExp),
      cDet(row.cDet), cLDet(row.cLDet), cIgn(row.cIgn), cIgnCol(row.cIgnCol),
      cIgnAlp(row.cIgnAlp), cEff(row.cEff), cSP(row.cP), cNP(row.cNP), cTp(row.Type) {
    cN[0] = row.coefficient(first.cName);
    if (second) {
        cN[1] = row.coefficient(second->cName);
        const bool inOrder = first.cName <= second->cName;
        cId = inOrder ? first.cName + "_" + second->cName : second->cName + "_" + first.cName;
    } else {
        cId = first.cName + "_" + first.cName;
    }
}
