// corvane-icon-render: draws an SVG file as a square PNG of a given size, for the icon theme.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <iostream>
#include <string>

// Exit code 2 means a wrong call and 1 a failed read, size check or write, so a build script can
// tell them apart.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: corvane-icon-render ICON.svg SIZE OUT.png\n";
        return 2;
    }
    QSvgRenderer svg{QString::fromLocal8Bit(argv[1])};
    const int size = std::stoi(argv[2]);
    if (!svg.isValid() || size <= 0) {
        std::cerr << "corvane-icon-render: cannot draw " << argv[1] << "\n";
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so whatever the drawing leaves uncovered would
    // otherwise be random.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter, and so finishes its drawing, before the image is
        // saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, size, size));
    }
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::cerr << "corvane-icon-render: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
