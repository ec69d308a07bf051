#pragma once

#include <QString>

class BandedPicture;

// Writes a banded picture as an RGB PNG file, one band in memory at a time; the file appears
// only once it is written whole.
class PngBandWriter {
  public:
    // False when the file cannot be written.
    static bool save(const BandedPicture& picture, const QString& path);
};
