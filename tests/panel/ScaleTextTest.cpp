// What the pH paper and the thermometer show for a reading.
#include "panel/ThermometerText.h"
#include "panel/pHScale.h"

#include <gtest/gtest.h>

namespace {

// The whole part of the reading picks the colour, so 6.99 still has the colour of 6. The pointer
// moves 10.7 units for each pH step from -126.3 at 1: 1.99 gives -126.3 + 0.99 * 10.7 = -115.707.
// Readings are held between 1 and 14.
TEST(pHScaleTest, BandsClampAndPointers) {
    struct Case {
        double reading;
        std::uint32_t color;
        double pointer; // paper units
    };
    const Case cases[] = {
        {0.4, 0xB83500, -126.3},  {1, 0xB83500, -126.3},     {1.99, 0xB83500, -115.707},
        {2, 0xE13700, -115.6},    {6.99, 0xFCE001, -62.207}, {7, 0xCAE700, -62.1},
        {12.99, 0x2D0490, 1.993}, {13, 0x080046, 2.1},       {14, 0x080046, 12.8},
        {17.5, 0x080046, 12.8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pHScale::getpHColor(c.reading), c.color) << c.reading;
        EXPECT_NEAR(pHScale::pointerX(c.reading), c.pointer, 1e-9) << c.reading;
    }
}

// 99.96 must carry over to 100.0, and -0.04 must lose its sign when it rounds to zero.
TEST(ThermometerTextTest, OneDecimalAndTheDegreeSign) {
    struct Case {
        double celsius;
        const char* shown;
    };
    for (const Case c : {Case{25, "25.0℃"}, Case{23.4499999, "23.4℃"}, Case{99.96, "100.0℃"},
                         Case{-0.04, "0.0℃"}, Case{-12.34, "-12.3℃"}, Case{1.0 / 3, "0.3℃"}})
        EXPECT_EQ(thermometerText(c.celsius), c.shown) << c.celsius;
}

} // namespace
