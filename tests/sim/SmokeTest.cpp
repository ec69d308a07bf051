/*
 * Checks that after one step a new beaker holds O2 alone.
 */
#include "tests/fixtures/ModelFixture.h"

TEST_F(ModelFixture, NewBeakerHoldsItsAir) {
    auto beaker = container("Beaker1");
    step();
    ASSERT_EQ(beaker->cMt->cG().size(), 1u);
    EXPECT_EQ(beaker->cMt->cG()[0]->cName, "O2");
}
