/*
 * Ties matters to the tables: a matter first gets its row and constants, then the density and
 * colour of its state, and can after that be tried for a reaction, alone or with a second matter.
 */
#include "sim/MatterLookup.h"

#include "db/RowField.h"
#include "db/cDb.h"
#include "sim/cMatter.h"

bool cRead(const cDb& db, cMatter& m, int pass) {
    if (pass != 1) return m.cRow && readState(m, *m.cRow);
    auto it = db.SDb.find(m.cName);
    if (it == db.SDb.end()) return false;
    const Substance& s = it->second;
    // The matter keeps a pointer into the table, so the row must outlive it; pass 2 and cTry rely
    // on it.
    m.cRow = &s;
    m.cBp = s.bp;
    m.cMp = s.mp;
    m.cMm = s.mm;
    m.cRName = rowFieldOr(s.row, "htmlnm", m.cName);
    m.cH_C = s.h_c;
    m.cSolu = s.solu;
    m.cAlp = s.alp.value_or(0);
    if (s.ptn1) m.cPtn1 = *s.ptn1;
    if (s.ptn2) m.cPtn2 = *s.ptn2;
    if (s.alps[2]) m.cAlp2 = *s.alps[2];
    m.cMOH = s.MOH;
    m.cMH = s.MH;
    m.cKOH = s.KOH;
    m.cKH = s.KH;
    m.cDisHeat = 0;
    if (s.solu > 0) {
        m.cDisHeat = s.h_d;
        m.cSoluColor = s.col[4].value_or(s.col[0].value_or(0xFFFFFF));
        m.cAlp4 = s.alps[4].value_or(0);
    }
    return true;
}

bool readState(cMatter& matter, const Substance& row) {
    const auto state = static_cast<size_t>(matter.cState);
    // State 0 or one beyond the row's densities keeps the old density and colour, and still counts
    // as success.
    if (state == 0 || state >= row.density.size()) return true;
    matter.cDensity = row.density[state];
    // A state without a colour of its own in a row without col0 shows white.
    matter.cColor = row.color[state].value_or(0xFFFFFF);
    return true;
}

std::optional<cReaction> cTry(const cDb& db, cMatter& a, cMatter* b, int variant) {
    if (!a.cRow || (b && !b->cRow)) return std::nullopt;
    // The row's own check rules out pairs that cannot react before the reaction table is asked.
    if (b ? !a.cRow->mayReactWith(*b->cRow) : !a.cRow->reactsAlone) return std::nullopt;
    const cDb::Reactant first{*a.cRow, a.cState, a.cTemp};
    std::optional<cDb::Reactant> second;
    if (b) second.emplace(cDb::Reactant{*b->cRow, b->cState, b->cTemp});
    const ReactionRow* row = db.reactionNow(first, second ? &*second : nullptr, variant);
    if (!row) return std::nullopt;
    return cReaction(a, b, *row);
}
