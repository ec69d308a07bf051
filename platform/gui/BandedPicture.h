#pragma once

#include <QImage>
#include <QPainter>
#include <functional>

// A picture drawn a band of rows at a time, so a large one is never held whole.
class BandedPicture {
  public:
    static constexpr int kBandRows = 128; // rows, pixels

    // A picture of width × height pixels; paint draws all of it in pixel units (each band
    // clips what it does not need).
    BandedPicture(int width, int height, std::function<void(QPainter&)> paint);

    int width() const { return width_; }
    int height() const { return height_; }
    // The rows from top on (at most kBandRows, fewer at the bottom), on white.
    QImage band(int top) const;
    // The whole picture in one image.
    QImage whole() const;

  private:
    QImage draw(int top, int rows) const;

    int width_, height_;
    std::function<void(QPainter&)> paint_;
};
