// The substance table: its rows, the constants and state-dependent values a matter loads from
// it, the room-temperature questions of the chooser, and the formula display helpers.
#include "tests/fixtures/ModelFixture.h"

#include "db/CGN.h"
#include "db/iSubscriptor.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The world, its database and the matter() helper come from ModelFixture; the two helpers here
// only read the table. Tests that need a special row add it with putSubstance under a key of their
// own.
class SubstanceTableTest : public ModelFixture {
  protected:
    // A missing row and a missing field both give a null pointer, so a caller that must tell them
    // apart checks the key first. The pointer leads into the table's own row and must not be kept
    // once that row is replaced.
    const json* field(const std::string& key, const std::string& name) const {
        auto row = db.SDb.find(key);
        if (row == db.SDb.end()) return nullptr;
        auto it = row->second.row.find(name);
        return it == row->second.row.end() ? nullptr : &*it;
    }

    // Mixture rows are left out because they hold a recipe instead of physical constants, and
    // would show up as gaps in each check for a missing field.
    std::vector<std::string> plainKeys() const {
        std::vector<std::string> keys;
        for (const auto& [key, s] : db.SDb)
            if (!s.isMixture) keys.push_back(key);
        return keys;
    }
};

// Numbers compare as reals, everything else exactly.
void expectJson(const json& actual, const json& expected, const std::string& what) {
    // The tolerance is relative: for 58.44 it is about 6e-11, and for an expected 0 only 1e-300
    // remains, which amounts to an exact match. When just one side is a number, the exact
    // comparison reports it, so null never passes for 0.
    if (expected.is_number() && actual.is_number())
        EXPECT_NEAR(actual.get<double>(), expected.get<double>(),
                    1e-12 * std::abs(expected.get<double>()) + 1e-300)
            << what;
    else
        EXPECT_EQ(actual, expected) << what;
}

// The key is the formula without its brackets, while htmlnm keeps them: Al2SO43 is shown as
// Al2(SO4)3. Digits are plain in both, since subscripts are made only for display.
struct PlainRow {
    const char* key;
    const char* htmlnm;
    const char* aname;
};

// This list is the complete set of 127 plain substances, not a sample. Adding or removing a
// built-in row means changing it here and also adjusting the field counts further down.
const PlainRow kPlainRows[] = {
    {"Ag", "Ag", "Silver"},
    {"Ag2O", "Ag2O", "Silver oxide"},
    {"Ag2S", "Ag2S", "Silver sulfide"},
    {"Ag2SO4", "Ag2SO4", "Silver sulfate"},
    {"AgBr", "AgBr", "Silver bromide"},
    {"AgCl", "AgCl", "Silver chloride"},
    {"AgF", "AgF", "Silver(I) fluoride"},
    {"AgI", "AgI", "Silver iodide"},
    {"AgNO3", "AgNO3", "Silver nitrate"},
    {"Al", "Al", "Aluminium"},
    {"Al2O3", "Al2O3", "Aluminium oxide"},
    {"Al2S3", "Al2S3", "Aluminium sulfide"},
    {"Al2SO43", "Al2(SO4)3", "Aluminium sulfate"},
    {"AlBr3", "AlBr3", "Aluminium bromide"},
    {"AlCl3", "AlCl3", "Aluminium chloride"},
    {"AlNO33", "Al(NO3)3", "Aluminium nitrate"},
    {"AlOH3", "Al(OH)3", "Aluminium hydroxide"},
    {"Ar", "Ar", "Argon"},
    {"Au", "Au", "Gold"},
    {"Br2", "Br2", "Bromine"},
    {"C", "C", "Carbon"},
    {"C12H22O11", "C12H22O11", "Sucrose"},
    {"Ca", "Ca", "Calcium"},
    {"CaCl2", "CaCl2", "Calcium chloride"},
    {"CaCO3", "CaCO3", "Calcium carbonate"},
    {"CaNO32", "Ca(NO3)2", "Calcium nitrate"},
    {"CaO", "CaO", "Calcium oxide"},
    {"CaOH2", "Ca(OH)2", "Calcium hydroxide"},
    {"CaSO4", "CaSO4", "Calcium sulfate"},
    {"Cl2", "Cl2", "Chlorine"},
    {"CO", "CO", "Carbon monoxide"},
    {"CO2", "CO2", "Carbon dioxide"},
    {"Cs", "Cs", "Caesium"},
    {"CsCl", "CsCl", "Caesium chloride"},
    {"CsF", "CsF", "Caesium fluoride"},
    {"CsOH", "CsOH", "Caesium hydroxide"},
    {"Cu", "Cu", "Copper"},
    {"Cu2S", "Cu2S", "Copper(I) sulfide"},
    {"CuCl2", "CuCl2", "Copper(II) chloride"},
    {"CuNO32", "Cu(NO3)2", "Copper(II) nitrate"},
    {"CuO", "CuO", "Copper(II) oxide"},
    {"CuOH2", "Cu(OH)2", "Copper(II) hydroxide"},
    {"CuSO4", "CuSO4", "Copper(II) sulfate"},
    {"F2", "F2", "Fluorine"},
    {"Fe", "Fe", "Iron"},
    {"Fe2O3", "Fe2O3", "Iron(III) oxide"},
    {"Fe2SO43", "Fe2(SO4)3", "Iron(III) sulfate"},
    {"Fe3O4", "Fe3O4", "Iron(II,III) oxide"},
    {"FeCl2", "FeCl2", "Iron(II) chloride"},
    {"FeCl3", "FeCl3", "Iron(III) chloride"},
    {"FeNO32", "Fe(NO3)2", "Iron(II) nitrate"},
    {"FeNO33", "Fe(NO3)3", "Iron(III) nitrate"},
    {"FeO", "FeO", "Iron(II) oxide"},
    {"FeOH2", "Fe(OH)2", "Iron(II) hydroxide"},
    {"FeOH3", "Fe(OH)3", "Iron(III) hydroxide"},
    {"FeSO4", "FeSO4", "Iron(II) sulfate"},
    {"H2", "H2", "Hydrogen"},
    {"H2O", "H2O", "Water"},
    {"H2S", "H2S", "Hydrogen sulfide"},
    {"H2SO3", "H2SO3", "Sulfurous acid"},
    {"H2SO4", "H2SO4", "Sulfuric acid"},
    {"H3PO4", "H3PO4", "Phosphoric acid"},
    {"HCl", "HCl", "Hydrogen chloride"},
    {"He", "He", "Helium"},
    {"HF", "HF", "Hydrogen fluoride"},
    {"Hg", "Hg", "Mercury"},
    {"HgNO32", "Hg(NO3)2", "Mercury(II) nitrate"},
    {"HgO", "HgO", "Mercury(II) oxide"},
    {"HNO3", "HNO3", "Nitric acid"},
    {"I2", "I2", "Iodine"},
    {"K", "K", "Potassium"},
    {"K2MnO4", "K2MnO4", "Potassium manganate"},
    {"K2O", "K2O", "Potassium oxide"},
    {"K2SO4", "K2SO4", "Potassium sulfate"},
    {"KCl", "KCl", "Potassium chloride"},
    {"KClO3", "KClO3", "Potassium chlorate"},
    {"KH", "KH", "Potassium hydride"},
    {"KMnO4", "KMnO4", "Potassium permanganate"},
    {"KNO3", "KNO3", "Potassium nitrate"},
    {"KOH", "KOH", "Potassium hydroxide"},
    {"LAF", "LAF", "LAF"},
    {"Li", "Li", "Lithium"},
    {"Li2O", "Li2O", "Lithium oxide"},
    {"Li3N", "Li3N", "Lithium nitride"},
    {"LiOH", "LiOH", "Lithium hydroxide"},
    {"Mg", "Mg", "Magnesium"},
    {"MgCl2", "MgCl2", "Magnesium chloride"},
    {"MgNO32", "Mg(NO3)2", "Magnesium nitrate"},
    {"MgO", "MgO", "Magnesium oxide"},
    {"MgOH2", "Mg(OH)2", "Magnesium hydroxide"},
    {"MgSO4", "MgSO4", "Magnesium sulfate"},
    {"Mn", "Mn", "Manganese"},
    {"MnCl2", "MnCl2", "Manganese(II) chloride"},
    {"MnNO32", "Mn(NO3)2", "Manganese(II) nitrate"},
    {"MnO2", "MnO2", "Manganese dioxide"},
    {"N2", "N2", "Nitrogen"},
    {"Na", "Na", "Sodium"},
    {"Na2CO3", "Na2CO3", "Sodium carbonate"},
    {"Na2O2", "Na2O2", "Sodium peroxide"},
    {"Na2SO4", "Na2SO4", "Sodium sulfate"},
    {"NaAlO2", "NaAlO2", "Sodium aluminate"},
    {"NaCl", "NaCl", "Sodium chloride"},
    {"NaHSO4", "NaHSO4", "Sodium bisulfate"},
    {"NaNO3", "NaNO3", "Sodium nitrate"},
    {"NaOH", "NaOH", "Sodium hydroxide"},
    {"Ne", "Ne", "Neon"},
    {"NO", "NO", "Nitric oxide"},
    {"NO2", "NO2", "Nitrogen dioxide"},
    {"O2", "O2", "Oxygen"},
    {"P", "P", "Phosphorus"},
    {"P2O5", "P2O5", "Phosphorus pentoxide"},
    {"S", "S", "Sulfur"},
    {"Si", "Si", "Silicon"},
    {"SO2", "SO2", "Sulfur dioxide"},
    {"SO3", "SO3", "Sulfur trioxide"},
    {"X1", "X1", "Fluorescence I"},
    {"X2", "X2", "Fluorescence II"},
    {"X3", "X3", "Fluorescence III"},
    {"X4", "X4", "Fluorescence IV"},
    {"X5", "X5", "Fluorescence V"},
    {"Y1", "Y1", "Fluorescence VI"},
    {"Y2", "Y2", "Fluorescence VII"},
    {"Zn", "Zn", "Zinc"},
    {"ZnCl2", "ZnCl2", "Zinc chloride"},
    {"ZnNO32", "Zn(NO3)2", "Zinc nitrate"},
    {"ZnS", "ZnS", "Zinc sulfide"},
    {"ZnSO4", "ZnSO4", "Zinc sulfate"},
};

} // namespace

// ---- The rows ---------------------------------------------------------------------------

TEST_F(SubstanceTableTest, HoldsEveryPlainSubstanceWithItsDisplayFormulaAndName) {
    // The keys are gathered while the rows are checked, so that the comparison after the loop can
    // also find rows in the table that the list does not name.
    std::set<std::string> expected;
    for (const auto& r : kPlainRows) {
        expected.insert(r.key);
        // This has to stop the test on a miss, because the at() that follows would throw for an
        // unknown key.
        ASSERT_TRUE(db.isPlainSubstance(r.key)) << r.key;
        const auto& row = db.SDb.at(r.key).row;
        EXPECT_EQ(row.value("nm", ""), r.key);
        EXPECT_EQ(row.value("htmlnm", ""), r.htmlnm) << r.key;
        EXPECT_EQ(row.value("aname", ""), r.aname) << r.key;
        // These five fields have to be in each plain row, whereas densities, colours and the acid
        // and base constants may be absent and then have a fallback.
        for (const char* needed : {"mp", "bp", "mm", "solu", "h_c"})
            EXPECT_TRUE(row.contains(needed)) << r.key << " lacks " << needed;
    }
    const auto keys = plainKeys();
    // Comparing sets makes the check work in both directions and independent of the order in which
    // the table yields its keys.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), expected);
    // The ten extra rows are the preset mixtures, so the built-in table holds 127 + 10 = 137 rows.
    EXPECT_EQ(db.SDb.size(), expected.size() + 10);
}

// Case is what separates carbon monoxide, CO, from the symbol Co, so a lookup that ignored case
// would answer for a substance the table does not have.
TEST_F(SubstanceTableTest, KeysAreCaseSensitive) {
    EXPECT_TRUE(db.isPlainSubstance("CO"));
    EXPECT_FALSE(db.SDb.contains("Co"));
    EXPECT_FALSE(db.SDb.contains("h2o"));
}

TEST_F(SubstanceTableTest, AtmosphereGasesAndWaterArePlainSubstances) {
    for (const char* key : {"H2O", "O2", "N2", "CO2", "Ar", "Ne", "He", "H2", "Cl2"})
        EXPECT_TRUE(db.isPlainSubstance(key)) << key;
}

// Each entry of mix belongs to the entry of mixr at the same index, and the shares of a recipe add
// up to 100: Xplosion has 20 + 20 + 20 + 40.
TEST_F(SubstanceTableTest, PresetMixturesHoldOnlyTheirRecipe) {
    struct Mixture {
        const char* key;
        const char* shown;
        std::vector<std::string> mix;
        std::vector<double> mixr;
        const char* mixn;
    };
    const std::vector<Mixture> mixtures = {
        {"H2SO4_", "H2SO4", {"H2SO4", "H2O"}, {98, 2}, "98%"},
        {"HNO3_", "HNO3", {"HNO3", "H2O"}, {63, 37}, "63%"},
        {"HCl_", "HCl", {"HCl", "H2O"}, {14, 86}, "4mol/L"},
        {"CaOH2_", "CaOH2", {"CaOH2", "H2O"}, {0.27, 99.73}, "1.89x10-3"},
        {"NaOH_", "NaOH", {"NaOH", "H2O"}, {25, 75}, ""},
        {"Sucrose", "Sucrose", {"C12H22O11", "H2O"}, {30, 70}, ""},
        {"Rainbow", "Rainbow", {"X1", "X2", "X3", "X4", "X5"}, {20, 20, 20, 20, 20}, "Enjoy it"},
        {"Xplosion", "Xplosion", {"P", "S", "C", "Al"}, {20, 20, 20, 40}, "DANGER"},
        {"Water_Gas", "Water Gas", {"CO", "H2"}, {30, 70}, "DANGER"},
        {"Thermite", "Thermite", {"Al", "Fe2O3"}, {25, 75}, ""},
    };
    for (const auto& m : mixtures) {
        SCOPED_TRACE(m.key);
        auto it = db.SDb.find(m.key);
        // The iterator is dereferenced right below, so a missing key has to end the test here.
        ASSERT_NE(it, db.SDb.end());
        EXPECT_TRUE(it->second.isMixture);
        EXPECT_FALSE(db.isPlainSubstance(m.key));
        const auto& row = it->second.row;
        EXPECT_EQ(row.value("htmlnm", ""), m.shown);
        // The default of 0 makes a row without tp fail, as it can't be mistaken for category 3.
        EXPECT_EQ(row.value("tp", 0), 3);
        EXPECT_EQ(row.value("mix", std::vector<std::string>{}), m.mix);
        const auto mixr = row.value("mixr", std::vector<double>{});
        // The loop below indexes both lists by the length of the first, so unequal lengths must
        // stop the test before it.
        ASSERT_EQ(mixr.size(), m.mixr.size());
        for (size_t i = 0; i < mixr.size(); ++i) EXPECT_DOUBLE_EQ(mixr[i], m.mixr[i]);
        // The default word tells a missing mixn from an empty one: NaOH_ must have the field even
        // though its text is empty.
        EXPECT_EQ(row.value("mixn", std::string("absent")), m.mixn);
        std::set<std::string> fields;
        for (const auto& [name, value] : row.items()) fields.insert(name);
        // The exact set of names shows that a mixture has no mp, bp, mm or colour of its own. Code
        // that reads such fields has to deal with mixtures before it gets that far.
        EXPECT_EQ(fields, (std::set<std::string>{"nm", "htmlnm", "tp", "mix", "mixr", "mixn"}));
    }
}

// Only the fields named for a row are compared, so a row may list just the values of interest:
// Al2SO43 is checked for KH and for the absence of tp and nothing else.
TEST_F(SubstanceTableTest, ReferenceRowsHoldTheirValues) {
    // null: the row must not have the field.
    const std::map<std::string, json> rows = {
        {"H2O",
         {{"mp", 0},
          {"bp", 100},
          {"mm", 18.02},
          {"solu", 0},
          {"h_c", 4120},
          {"h_d", nullptr},
          {"ds1", 0.917},
          {"ds2", 1},
          {"ds3", 0.001},
          {"ds4", nullptr},
          {"col0", 0xFFFFFF},
          {"alp", 0.06},
          {"ptn1", 3},
          {"tp", nullptr}}},
        {"NaCl",
         {{"mp", 801},
          {"bp", 1413},
          {"mm", 58.44},
          {"solu", 35.9},
          {"h_c", 864},
          {"h_d", nullptr},
          {"ds1", 2.165},
          {"ds2", 1.097},
          {"ds3", 0.0698},
          {"ds4", 1.1},
          {"col0", 0xFFFFFF},
          {"alp", 1},
          {"tp", 2}}},
        {"CuSO4",
         {{"mp", 650},
          {"bp", 99999},
          {"mm", 159.6},
          {"solu", 32},
          {"h_c", 683},
          {"h_d", 0},
          {"ds1", 3.603},
          {"ds2", nullptr},
          {"ds3", nullptr},
          {"ds4", 2.284},
          {"col0", 0xFFFFFF},
          {"col4", 0x5895C1},
          {"alp", 1},
          {"alp4", 0.7},
          {"KOH", nullptr},
          {"KH", 1e-8},
          {"tp", 2}}},
        {"FeCl3",
         {{"mp", 306},
          {"bp", 315},
          {"mm", 162.2},
          {"solu", 74.4},
          {"h_c", 440.49},
          {"h_d", nullptr},
          {"ds1", 2.898},
          {"ds2", 1.82},
          {"ds3", 0.0698},
          {"ds4", nullptr},
          {"col0", nullptr},
          {"col1", 0xEBE83B},
          {"col4", 0xEBE83B},
          {"alp", 1},
          {"alp4", 0.4},
          {"KH", 3.6e-4},
          {"tp", 2}}},
        {"HCl",
         {{"mp", -112},
          {"bp", -85},
          {"mm", 36.46},
          {"solu", 72},
          {"h_c", 600},
          {"h_d", 0},
          {"ds1", nullptr},
          {"ds2", nullptr},
          {"ds3", 0.00149},
          {"ds4", 1.18},
          {"col0", 0xFFFFFF},
          {"col4", 0xFFFFFF},
          {"alp", 0},
          {"alp4", 0},
          {"MH", 1},
          {"tp", 2}}},
        {"NaOH",
         {{"mp", 318},
          {"bp", 1388},
          {"mm", 40},
          {"solu", 111000},
          {"h_c", 1000},
          {"h_d", 0},
          {"ds1", 1.03},
          {"ds2", nullptr},
          {"ds3", nullptr},
          {"ds4", 1.03},
          {"col0", 0xFFFFFF},
          {"col4", 0xFFFFFF},
          {"alp", 1},
          {"alp4", 0},
          {"MOH", 1},
          {"tp", 2}}},
        {"O2",
         {{"mp", -218.79},
          {"bp", -182.95},
          {"mm", 32},
          {"solu", 0.004},
          {"h_c", 918},
          {"h_d", 0},
          {"ds1", nullptr},
          {"ds2", nullptr},
          {"ds3", 0.001429},
          {"ds4", 0.9},
          {"col0", 0xFFFFFF},
          {"col4", 0xFFFFFF},
          {"alp", 0.1},
          {"alp4", 0},
          {"tp", 1}}},
        {"AgF",
         {{"mp", 435},
          {"bp", 1159},
          {"mm", 126.87},
          {"solu", 182},
          {"h_c", 44},
          {"h_d", 233},
          {"ds1", 5.852},
          {"ds2", nullptr},
          {"ds3", nullptr},
          {"ds4", nullptr},
          {"col0", 0xFFFFFF},
          {"col1", 0xFFFFFF},
          {"col4", 0xFFFFFF},
          {"alp", 1},
          {"alp1", 1},
          {"MOH", 7.2e-4},
          {"tp", nullptr}}},
        {"K",
         {{"mp", 63.38},
          {"bp", 759},
          {"mm", 39.1},
          {"solu", 0},
          {"h_c", 757.03},
          {"h_d", nullptr},
          {"ds1", 0.862},
          {"ds2", 0.828},
          {"ds3", 0.08},
          {"ds4", nullptr},
          {"col0", 0xA3AFAB},
          {"col3", 0xE79ACF},
          {"alp", 1},
          {"tp", 1}}},
        {"Cs",
         {{"mp", 28.5},
          {"bp", 671},
          {"mm", 132.9},
          {"solu", 0},
          {"h_c", 242.36},
          {"h_d", nullptr},
          {"ds1", 1.93},
          {"ds2", nullptr},
          {"ds3", nullptr},
          {"ds4", nullptr},
          {"col0", 0xF1F1E4},
          {"col2", 0xFFFFFF},
          {"alp", 1},
          {"alp2", 0.5},
          {"ptn2", 2},
          {"tp", 1}}},
        {"Fe",
         {{"mp", 1538},
          {"bp", 2862},
          {"mm", 55.85},
          {"solu", 0},
          {"h_c", 440.49},
          {"h_d", nullptr},
          {"ds1", 7.874},
          {"ds2", nullptr},
          {"ds3", nullptr},
          {"ds4", nullptr},
          {"col0", 0x918C88},
          {"alp", 1},
          {"ptn1", 5},
          {"tp", 1}}},
        {"H2SO4",
         {{"mp", 10},
          {"bp", 337},
          {"mm", 98.08},
          {"solu", 99999},
          {"h_c", 1420},
          {"h_d", 10},
          {"ds1", nullptr},
          {"ds2", 1.84},
          {"ds3", nullptr},
          {"ds4", 1.7},
          {"col0", 0xFFFFFF},
          {"col4", 0xFFFFFF},
          {"alp", 0.06},
          {"alp4", 0.06},
          {"MH", 2},
          {"tp", 2}}},
        {"Al2SO43", {{"KH", 2 * 7.7e-10}, {"tp", nullptr}}},
    };
    for (const auto& [key, fields] : rows) {
        ASSERT_TRUE(db.isPlainSubstance(key)) << key;
        for (const auto& [name, expected] : fields.items()) {
            const json* actual = field(key, name);
            // A null in the table of expectations asks for absence. A row that held the field with
            // a JSON null would still fail, because field() then returns a pointer to that null.
            if (expected.is_null()) {
                EXPECT_EQ(actual, nullptr) << key << " should have no " << name;
                continue;
            }
            // The value is dereferenced next, so a missing field ends the test here instead of
            // reading through a null pointer.
            ASSERT_NE(actual, nullptr) << key << " lacks " << name;
            // Because the tolerance scales with the expected value, a tiny constant such as 2 *
            // 7.7e-10 is compared as strictly as a boiling point.
            expectJson(*actual, expected, key + "." + name);
        }
    }
}

// Without col0 there is no general colour to fall back on, so these rows need col1 for their solid
// state. The nine agree with the count below: 127 - 9 = 118 rows with col0.
TEST_F(SubstanceTableTest, ExactlyTheNineRowsWithoutCol0HaveASolidColour) {
    const std::set<std::string> expected = {"Li3N",  "Li2O",  "CuCl2", "FeOH2", "FeOH3",
                                            "FeCl2", "FeCl3", "KMnO4", "MnCl2"};
    std::set<std::string> without;
    for (const auto& key : plainKeys())
        if (!field(key, "col0")) without.insert(key);
    EXPECT_EQ(without, expected);
    for (const auto& key : expected) EXPECT_NE(field(key, "col1"), nullptr) << key;
}

// Mixtures don't come into this, as their rows all carry tp 3. Of the 127 plain rows ten have no
// category, water among them, so a reader of tp must cope with its absence.
TEST_F(SubstanceTableTest, OnlyTheseRowsLackACategory) {
    const std::set<std::string> expected = {"AgBr", "AgF",  "AgI", "Al2SO43", "CsCl",
                                            "CsF",  "Cu2S", "KH",  "K2O",     "H2O"};
    std::set<std::string> without;
    for (const auto& key : plainKeys())
        if (!field(key, "tp")) without.insert(key);
    EXPECT_EQ(without, expected);
}

// The counts catch a field that was lost or added in a row no other test looks at. A deliberate
// change to the built-in data has to change the number here as well.
TEST_F(SubstanceTableTest, EachFieldAppearsInItsNumberOfRows) {
    const std::map<std::string, int> expected = {
        {"aname", 127}, {"mp", 127},  {"bp", 127},  {"mm", 127},  {"solu", 127}, {"h_c", 127},
        {"h_d", 46},    {"ds1", 102}, {"ds2", 61},  {"ds3", 29},  {"ds4", 38},   {"col0", 118},
        {"col1", 19},   {"col2", 1},  {"col3", 4},  {"col4", 50}, {"alp", 123},  {"alp1", 9},
        {"alp2", 1},    {"alp3", 2},  {"alp4", 39}, {"ptn1", 11}, {"ptn2", 3},   {"ptn3", 0},
        {"KOH", 11},    {"KH", 19},   {"MOH", 8},   {"MH", 4},
    };
    for (const auto& [name, count] : expected) {
        int rows = 0;
        // Mixture rows are walked too but add nothing, since none of their six field names is in
        // the list. That is why the fields of all plain rows come to 127 and not 137.
        for (const auto& [key, s] : db.SDb)
            if (s.row.contains(name)) ++rows;
        EXPECT_EQ(rows, count) << name;
    }
    // A built-in row has one of the four constants at most, so the precedence among them, tested
    // further down, matters only for rows that come from elsewhere.
    for (const auto& key : plainKeys()) {
        int constants = 0;
        for (const char* c : {"KOH", "KH", "MOH", "MH"})
            if (field(key, c)) ++constants;
        EXPECT_LE(constants, 1) << key;
    }
}

// ---- cRead: what a matter loads ---------------------------------------------------------

TEST_F(SubstanceTableTest, MatterLoadsTheConstantsOfItsRow) {
    // The numbers are what the matter holds after loading, not what the row says. Where the row
    // has no such field, alp2, ptn1 and ptn2 become 1, while alp, the heat of dissolution and the
    // four constants become 0.
    struct Case {
        const char* key;
        double mp, bp, mm, h_c, solu, alp, alp2, ptn1, ptn2, disHeat, MOH, MH, KOH, KH;
        const char* rname;
    };
    const Case cases[] = {
        {"CuSO4", 650, 99999, 159.6, 683, 32, 1, 1, 1, 1, 0, 0, 0, 0, 1e-8, "CuSO4"},
        {"FeCl3", 306, 315, 162.2, 440.49, 74.4, 1, 1, 1, 1, 0, 0, 0, 0, 3.6e-4, "FeCl3"},
        {"AgF", 435, 1159, 126.87, 44, 182, 1, 1, 1, 1, 233, 7.2e-4, 0, 0, 0, "AgF"},
        {"H2SO4", 10, 337, 98.08, 1420, 99999, 0.06, 1, 1, 1, 10, 0, 2, 0, 0, "H2SO4"},
        {"NaOH", 318, 1388, 40, 1000, 111000, 1, 1, 1, 1, 0, 1, 0, 0, 0, "NaOH"},
        {"Cs", 28.5, 671, 132.9, 242.36, 0, 1, 0.5, 1, 2, 0, 0, 0, 0, 0, "Cs"},
        {"Fe", 1538, 2862, 55.85, 440.49, 0, 1, 1, 5, 1, 0, 0, 0, 0, 0, "Fe"},
        {"H2O", 0, 100, 18.02, 4120, 0, 0.06, 1, 3, 1, 0, 0, 0, 0, 0, "H2O"},
        {"C12H22O11", 186, 99999, 342.3, 1244, 211.5, 1, 1, 1, 1, -2, 0, 0, 0, 0, "C12H22O11"},
        // Soluble but without a heat of dissolution.
        {"NaCl", 801, 1413, 58.44, 864, 35.9, 1, 1, 1, 1, 0, 0, 0, 0, 0, "NaCl"},
        {"CaOH2", 99998, 99999, 74.09, 1181, 0.173, 1, 1, 1, 1, 0, 2, 0, 0, 0, "Ca(OH)2"},
        // No alp in the row.
        {"N2", -210, -195.8, 28.01, 1040, 0.0018, 0, 1, 1, 1, 0, 0, 0, 0, 0, "N2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto m = matter(c.key, 5);
        // A null matter would be dereferenced by the checks that follow, so an unknown key has to
        // stop the test.
        ASSERT_TRUE(m);
        EXPECT_DOUBLE_EQ(m->cMp, c.mp);
        EXPECT_DOUBLE_EQ(m->cBp, c.bp);
        EXPECT_DOUBLE_EQ(m->cMm, c.mm);
        EXPECT_DOUBLE_EQ(m->cH_C, c.h_c);
        EXPECT_DOUBLE_EQ(m->cSolu, c.solu);
        EXPECT_DOUBLE_EQ(m->cAlp, c.alp);
        EXPECT_DOUBLE_EQ(m->cAlp2, c.alp2);
        EXPECT_DOUBLE_EQ(m->cPtn1, c.ptn1);
        EXPECT_DOUBLE_EQ(m->cPtn2, c.ptn2);
        // This is h_d of the row where there is one, as with 233 for AgF, and it may be negative,
        // as for sucrose with -2. NaCl dissolves but has no h_d, so it gets 0.
        EXPECT_DOUBLE_EQ(m->cDisHeat, c.disHeat);
        EXPECT_DOUBLE_EQ(m->cMOH, c.MOH);
        EXPECT_DOUBLE_EQ(m->cMH, c.MH);
        EXPECT_DOUBLE_EQ(m->cKOH, c.KOH);
        EXPECT_DOUBLE_EQ(m->cKH, c.KH);
        // The display name comes from htmlnm and not from the key, which shows only where the two
        // differ: CaOH2 loads as Ca(OH)2.
        EXPECT_EQ(m->cRName, c.rname);
    }
}

TEST_F(SubstanceTableTest, SolutionColourAndOpacityComeOnlyWithSolubility) {
    // CuSO4 has a solubility of 32, so its col4 and alp4 are taken over even while the matter is
    // still an undissolved solid.
    auto copper = matter("CuSO4", 5);
    EXPECT_EQ(copper->cSoluColor, 0x5895C1);
    EXPECT_DOUBLE_EQ(copper->cAlp4, 0.7);

    // A solution colour without col4 is col0.
    auto salt = matter("NaCl", 5);
    EXPECT_EQ(salt->cSoluColor, 0xFFFFFF);

    // An insoluble row takes none of its solution values, whatever it holds.
    db.putSubstance("Zq", {{"nm", "Zq"},
                           {"htmlnm", "Zq"},
                           {"mp", 100},
                           {"bp", 200},
                           {"mm", 10},
                           {"solu", 0},
                           {"h_c", 500},
                           {"h_d", 77},
                           {"col0", 0x101010},
                           {"col4", 0x123456},
                           {"alp", 1},
                           {"alp4", 0.5}});
    // The row has h_d 77, col4 and alp4, yet its solubility of 0 keeps the loader from taking any
    // of the three.
    auto insoluble = matter("Zq", 5);
    ASSERT_TRUE(insoluble);
    // Colour and opacity are only required to differ from the row's values, because what an
    // insoluble matter holds there instead is left open. The heat of dissolution is pinned to 0.
    EXPECT_NE(insoluble->cSoluColor, 0x123456);
    EXPECT_NE(insoluble->cAlp4, 0.5);
    EXPECT_DOUBLE_EQ(insoluble->cDisHeat, 0);
}

// Taken together the cases fix the order MOH, MH, KOH, KH: the first one present is loaded and the
// others stay 0. For example, a row with KH 4 and KOH 3 gives KOH 3 and KH 0.
TEST_F(SubstanceTableTest, OnlyTheFirstAcidBaseConstantCounts) {
    struct Case {
        json constants;
        double MOH, MH, KOH, KH;
    };
    const Case cases[] = {
        {{{"KH", 4.0}, {"MOH", 1.0}}, 1, 0, 0, 0},
        {{{"KOH", 3.0}, {"MH", 2.0}}, 0, 2, 0, 0},
        {{{"KH", 4.0}, {"KOH", 3.0}}, 0, 0, 3, 0},
        {{{"KH", 4.0}}, 0, 0, 0, 4},
        {{{"MH", 2.0}, {"MOH", 1.0}, {"KOH", 3.0}, {"KH", 4.0}}, 1, 0, 0, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A key of its own for each case, Zq1 to Zq5, keeps the rows apart, so no constant of an
        // earlier case can be left in a later row.
        const std::string key = "Zq" + std::to_string(++n);
        json row = {{"nm", key},  {"htmlnm", key}, {"mp", 100}, {"bp", 200}, {"mm", 10},
                    {"solu", 10}, {"h_c", 500},    {"col0", 0}, {"alp", 1}};
        // The base row has none of the four constants, so after the merge it holds exactly those
        // of the case.
        row.update(c.constants);
        db.putSubstance(key, row);
        auto m = matter(key, 5);
        ASSERT_TRUE(m) << key;
        SCOPED_TRACE(c.constants.dump());
        EXPECT_DOUBLE_EQ(m->cMOH, c.MOH);
        EXPECT_DOUBLE_EQ(m->cMH, c.MH);
        EXPECT_DOUBLE_EQ(m->cKOH, c.KOH);
        EXPECT_DOUBLE_EQ(m->cKH, c.KH);
    }
}

// The states are 1 solid, 2 liquid, 3 gas and 4 dissolved. A density missing from the row falls
// back to 1.5, 1.1, 0.001 and 1.1 in that order, and a missing colour to col0 and then to white.
TEST_F(SubstanceTableTest, DensityAndColourFollowTheMatterState) {
    struct Case {
        const char* key;
        double temp;
        bool dissolved;
        int state;
        double density;
        int color;
    };
    const Case cases[] = {
        {"K", 25, false, 1, 0.862, 0xA3AFAB},    // solid without col1: col0
        {"K", 800, false, 3, 0.08, 0xE79ACF},    // its own gas colour
        {"Cs", 100, false, 2, 1.1, 0xFFFFFF},    // liquid without ds2; col2
        {"HCl", -150, false, 1, 1.5, 0xFFFFFF},  // solid without ds1
        {"Fe", 3000, false, 3, 0.001, 0x918C88}, // gas without ds3
        {"FeCl3", 25, false, 1, 2.898, 0xEBE83B},
        {"FeCl3", 310, false, 2, 1.82, 0xFFFFFF}, // no col2 and no col0: white
        {"FeCl3", 25, true, 4, 1.1, 0xEBE83B},    // dissolved without ds4; col4
        {"CuSO4", 25, true, 4, 2.284, 0x5895C1},
        {"NaCl", 25, true, 4, 1.1, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.temp));
        auto m = matter(c.key, 2, c.temp);
        // Dissolving is a separate step after creation, as temperature alone only leads to states
        // 1 to 3. It has to reload density and colour too, which the checks below depend on.
        if (c.dissolved) m->cFlowSolu(true);
        EXPECT_EQ(m->cState, c.state);
        EXPECT_DOUBLE_EQ(m->cDensity, c.density);
        EXPECT_EQ(m->cColor, c.color);
        // The volume must follow the density of the state: 2 of solid HCl at the fallback density
        // 1.5 take up about 1.33. A reload that left the old volume standing would fail here.
        EXPECT_DOUBLE_EQ(m->cVol, 2 / c.density);
    }
}

// Called with 2, cRead goes by cState as it stands and not by the temperature: the potassium stays
// at 25 degrees, yet setting state 3 by hand yields its gas density.
TEST_F(SubstanceTableTest, DensityAndColourAreReloadedForAChangedState) {
    auto k = matter("K", 2, 25);
    k->cState = 3;
    EXPECT_TRUE(cRead(db, *k, 2));
    EXPECT_DOUBLE_EQ(k->cDensity, 0.08);
    EXPECT_EQ(k->cColor, 0xE79ACF);
    // Going back from gas to liquid shows that nothing is left behind: K has no col2, so its
    // colour must return to col0 instead of staying at the gas colour.
    k->cState = 2;
    EXPECT_TRUE(cRead(db, *k, 2));
    EXPECT_DOUBLE_EQ(k->cDensity, 0.828);
    EXPECT_EQ(k->cColor, 0xA3AFAB);
}

// The key differs from NaCl only in case, so this is a near miss. The constructor accepts it and
// leaves the constants at 0 and the display name empty, so a caller can recognise such a matter by
// its molar mass of 0.
TEST_F(SubstanceTableTest, ANameWithoutARowLoadsNothing) {
    cMatter stray("Nacl", 2, 25, domain);
    EXPECT_DOUBLE_EQ(stray.cMm, 0);
    EXPECT_DOUBLE_EQ(stray.cDensity, 0);
    EXPECT_DOUBLE_EQ(stray.cH_C, 0);
    EXPECT_DOUBLE_EQ(stray.cBp, 0);
    EXPECT_EQ(stray.cRName, "");
    // With a valid state set, the only reason left for the reload to return false is the missing
    // row.
    stray.cState = 1;
    EXPECT_FALSE(cRead(db, stray, 1));
    EXPECT_FALSE(cRead(db, stray, 2));
    // The failed calls must not have written anything either, not even the fallback density of 1.5
    // that a solid with a row would get.
    EXPECT_DOUBLE_EQ(stray.cDensity, 0);
    EXPECT_DOUBLE_EQ(stray.cMm, 0);
}

// ---- cLoad: questions at room temperature -----------------------------------------------

TEST_F(SubstanceTableTest, LoadAnswersAtRoomTemperature) {
    // Four questions, cState, cDensity, Col and Alp, are worked out for the room temperature; the
    // other names return the row's field as it is. An unknown key answers 0, while a known key
    // without the field answers null.
    struct Case {
        const char* key;
        const char* question;
        double room;
        json expected;
    };
    // A temperature exactly on a melting or boiling point belongs to no state and gives 0, and so
    // do mixtures. Their density is then the gas fallback of 0.001. Unlike a matter, which turns
    // white, liquid FeCl3 answers null for its colour.
    const std::vector<Case> cases = {
        {"HCl", "cState", 25, 3},
        {"H2O", "cState", 25, 2},
        {"NaCl", "cState", 25, 1},
        {"H2O", "cState", -10, 1},
        {"H2O", "cState", 0, 0},   // exactly on the melting point
        {"H2O", "cState", 100, 0}, // exactly on the boiling point
        {"H2O", "cState", 101, 3},
        {"H2SO4_", "cState", 25, 0},
        {"Rainbow", "cState", 25, 0},
        {"Nope", "cState", 25, 0},
        {"NaCl", "cDensity", 25, 2.165},
        {"H2O", "cDensity", 25, 1},
        {"H2SO4", "cDensity", 0, 1.5},   // solid without ds1
        {"NaOH", "cDensity", 500, 1.1},  // liquid without ds2
        {"Fe", "cDensity", 3000, 0.001}, // gas without ds3
        {"H2O", "cDensity", 0, 0.001},   // no state
        {"H2SO4_", "cDensity", 25, 0.001},
        {"Nope", "cDensity", 25, 0},
        {"K", "Col", 25, 0xA3AFAB},
        {"K", "Col", 800, 0xE79ACF},
        {"FeCl3", "Col", 25, 0xEBE83B},
        {"FeCl3", "Col", 310, nullptr}, // neither col2 nor col0
        {"Nope", "Col", 25, 0},
        {"Br2", "Alp", 25, 0.9}, // liquid without alp2: alp
        {"Br2", "Alp", 70, 0.5}, // gas: alp3
        {"Cs", "Alp", 30, 0.5},  // liquid: alp2
        {"Cs", "Alp", 25, 1},    // solid without alp1: alp
        {"N2", "Alp", 25, nullptr},
        {"Nope", "Alp", 25, 0},
        {"NaCl", "mm", 25, 58.44},
        {"CaOH2", "htmlnm", 25, "Ca(OH)2"},
        {"H2SO4_", "mixn", 25, "98%"},
        {"H2SO4_", "mix", 25, json::array({"H2SO4", "H2O"})},
        {"Thermite", "mixr", 25, json::array({25, 75})},
        {"Fe", "ptn1", 25, 5},
        {"NaCl", "ptn1", 25, nullptr},
        {"NaCl", "mix", 25, nullptr},
        {"Nope", "mm", 25, 0},
    };
    for (const auto& c : cases) {
        // The temperature is set before each question because the answer is worked out at the time
        // of asking. H2O at 101 is above its boiling point of 100 and gives 3, at -10 it gives 1.
        domain.sTemp = c.room;
        expectJson(db.cLoad(c.key, c.question), c.expected,
                   std::string(c.key) + " " + c.question + " at " + std::to_string(c.room));
    }
}

// The first question uses the fixture's own room temperature, at which potassium is solid. At 760
// it is just past its boiling point of 759, so the same database must answer 3 without being
// rebuilt.
TEST_F(SubstanceTableTest, LoadFollowsTheRoomTemperatureOfItsWorld) {
    EXPECT_EQ(db.cLoad("K", "cState"), 1);
    domain.sTemp = 760;
    EXPECT_EQ(db.cLoad("K", "cState"), 3);
    EXPECT_DOUBLE_EQ(db.cLoad("K", "cDensity").get<double>(), 0.08);
}

// ---- Formula display ---------------------------------------------------------------------

TEST(FormulaDisplayTest, SubscriptsEveryDigit) {
    // Digits are replaced one by one wherever they stand, even at the start of a text, so 12
    // becomes two subscript characters. Letters, brackets and spaces pass through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"Al2(SO4)3", "Al\u2082(SO\u2084)\u2083"},
        {"Fe(NO3)3", "Fe(NO\u2083)\u2083"},
        {"C12H22O11", "C\u2081\u2082H\u2082\u2082O\u2081\u2081"},
        {"0123456789", "\u2080\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089"},
        {"NaCl", "NaCl"},
        {"Water Gas", "Water Gas"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(iSubscriptor::iSub(text), expected) << text;
}

// Neighbouring characters of the same size share one run, so the 22 in C12H22O11 is a single run
// of size 17. Concatenating the runs gives back the input text.
TEST(FormulaDisplayTest, ChooserFormulaShowsNumbersSmaller) {
    using Runs = std::vector<FormulaRun>;
    // Not only digits are small: the space in Water Gas is a run of size 17 by itself. An empty
    // text gives no run at all, not one empty run.
    const std::pair<std::string, Runs> cases[] = {
        {"Fe(NO3)3", {{"Fe(NO", 23}, {"3", 17}, {")", 23}, {"3", 17}}},
        {"C12H22O11", {{"C", 23}, {"12", 17}, {"H", 23}, {"22", 17}, {"O", 23}, {"11", 17}}},
        {"Water Gas", {{"Water", 23}, {" ", 17}, {"Gas", 23}}},
        {"NaCl", {{"NaCl", 23}}},
        {"", {}},
    };
    for (const auto& [text, runs] : cases) EXPECT_EQ(CGN::Ch2(text), runs) << text;
    // Each run becomes one font element with its size, and the elements follow each other without
    // separators, so the markup adds no visible space to the formula.
    EXPECT_EQ(CGN::markup(CGN::Ch2("H2O")),
              "<font size='23'>H</font><font size='17'>2</font><font size='23'>O</font>");
}
