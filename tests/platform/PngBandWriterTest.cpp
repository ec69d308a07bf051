// Pictures written a band at a time read back as drawn whole.
#include "platform/gui/PngBandWriter.h"
#include "platform/gui/BandedPicture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Stripes and a diagonal that cross the band edges, so a misplaced band shows.
void stripes(QPainter& p) {
    for (int y = 0; y < 700; y += 50) p.fillRect(0, y, 300, 25, QColor::fromHsv(y % 360, 200, 220));
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(0, 0, 300, 700);
}

TEST(PngBandWriterTest, ReadsBackAsTheWholePicture) {
    struct Case {
        int width, height;
    };
    // Fewer rows than a band, whole bands, a part band at the bottom, many compressed chunks.
    const Case cases[] = {{1, 1},
                          {17, BandedPicture::kBandRows - 1},
                          {300, 2 * BandedPicture::kBandRows},
                          {300, 5 * BandedPicture::kBandRows + 37}};
    const QString path = QDir(QString::fromStdString(::testing::TempDir())).filePath("bands.png");
    for (const Case& c : cases) {
        const BandedPicture picture(c.width, c.height, stripes);
        ASSERT_TRUE(PngBandWriter::save(picture, path)) << c.width << " x " << c.height;
        const QImage read(path);
        ASSERT_EQ(read.size(), QSize(c.width, c.height));
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), picture.whole())
            << c.width << " x " << c.height;
    }
}

TEST(PngBandWriterTest, AFolderThatCannotBeWrittenIsAFailure) {
    const BandedPicture picture(4, 4, stripes);
    EXPECT_FALSE(PngBandWriter::save(picture, "/proc/no-such-folder/bands.png"));
}

} // namespace
