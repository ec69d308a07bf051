// Equation texts of reactions: coefficients, subscripts, one-substance identifiers, misses.
#include "tests/fixtures/ModelFixture.h"

#include <string>

namespace {

class FormulaTextTest : public ModelFixture {};

struct Equation {
    const char* id;
    const char* text;
};

const Equation kEquations[] = {
    {"Ag_Br2", "2Ag + Br\u2082 = 2AgBr"},
    // A one-substance reaction, identified by its key twice.
    {"HgO_HgO", "2HgO = 2Hg + O\u2082"},
    // A reactant that must be present but is not used up shows coefficient 0.
    {"C12H22O11_H2SO4",
     "C\u2081\u2082H\u2082\u2082O\u2081\u2081 + 0H\u2082SO\u2084 = 12C + 11H\u2082O"},
    // A row key of a second variant.
    {"Fe_O2_2", "3Fe + 2O\u2082 = Fe\u2083O\u2084"},
    // The identifier of a pair names the first variant even while the second one runs.
    {"Cu_HNO3", "Cu + 4HNO\u2083 = Cu(NO\u2083)\u2082 + 2NO\u2082 + 2H\u2082O"},
    {"H2O_H2O", ""},
    {"Unknown_Pair", ""},
};

TEST_F(FormulaTextTest, EquationsOfReactionIdentifiersAndRowKeys) {
    for (const auto& e : kEquations) EXPECT_EQ(db.iGetFml(e.id), e.text) << e.id;
}

TEST_F(FormulaTextTest, FractionalCoefficientAndKeyWithoutRowShowAsWritten) {
    db.putReaction("Ag_Br2",
                   {{"cA", {"Ag", "Br2"}}, {"Ag", 1.5}, {"Br2", 1}, {"cP", {"Zz9"}}, {"Zz9", 2}});
    EXPECT_EQ(db.iGetFml("Ag_Br2"), "1.5Ag + Br\u2082 = 2Zz\u2089");
}

} // namespace
