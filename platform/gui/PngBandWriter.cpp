/*
 * Streams a picture into a PNG file. save writes the header, fetches band after band, turns each
 * row into a filter byte and RGB triples, and feeds it to RowCompressor, which deflates into a
 * fixed buffer and writes a data chunk when that is full. finish must follow the last row and come
 * before the end chunk. All of it goes to a QSaveFile, so a return before commit leaves an earlier
 * file at the path as it was.
 */
#include "platform/gui/PngBandWriter.h"

#include "platform/gui/BandedPicture.h"

#include <QSaveFile>
#include <QtEndian>
#include <array>
#include <vector>
#include <zlib.h>

namespace {

constexpr size_t kChunkBytes = size_t{64} * 1024; // compressed bytes per data chunk

// One PNG chunk: length, type, data and the CRC of type and data.
void writeChunk(QSaveFile& file, const char type[4], const unsigned char* data, size_t size) {
    std::array<unsigned char, 4> word{};
    qToBigEndian(static_cast<quint32>(size), word.data());
    file.write(reinterpret_cast<const char*>(word.data()), 4);
    file.write(type, 4);
    if (size) file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    // Skipped for an empty chunk: given a null pointer, zlib returns its starting value and the
    // CRC of the type would be lost.
    if (size) crc = crc32(crc, data, static_cast<uInt>(size));
    qToBigEndian(static_cast<quint32>(crc), word.data());
    file.write(reinterpret_cast<const char*>(word.data()), 4);
}

void writeHeader(QSaveFile& file, int width, int height) {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    // The length is given because the array also ends in a zero byte that is not part of the
    // signature.
    file.write(signature, 8);
    std::array<unsigned char, 13> header{};
    // The last three bytes stay zero: deflate compression, the standard filter method, no
    // interlacing.
    qToBigEndian(static_cast<quint32>(width), header.data());
    qToBigEndian(static_cast<quint32>(height), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB
    writeChunk(file, "IHDR", header.data(), header.size());
}

// Deflates image rows into data chunks as the compressed bytes fill a chunk.
class RowCompressor {
  public:
    explicit RowCompressor(QSaveFile& file) : file_(file), out_(kChunkBytes) {
        ok_ = deflateInit(&z_, Z_DEFAULT_COMPRESSION) == Z_OK;
    }
    ~RowCompressor() { deflateEnd(&z_); }
    RowCompressor(const RowCompressor&) = delete;
    RowCompressor& operator=(const RowCompressor&) = delete;

    void add(const std::vector<unsigned char>& row) { run(row.data(), row.size(), Z_NO_FLUSH); }
    bool finish() {
        run(nullptr, 0, Z_FINISH);
        return ok_;
    }

  private:
    void run(const unsigned char* data, size_t size, int flush) {
        if (!ok_) return;
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = static_cast<uInt>(size);
        int result = Z_OK;
        // One row may yield no output or fill the buffer more than once. The loop runs until the
        // input is used up and, when finishing, until deflate stops answering Z_OK.
        do {
            z_.next_out = out_.data() + used_;
            z_.avail_out = static_cast<uInt>(out_.size() - used_);
            result = deflate(&z_, flush);
            used_ = out_.size() - z_.avail_out;
            // While rows come in only a full buffer is written; finishing also writes a partly
            // filled one.
            if (used_ == out_.size() || (flush == Z_FINISH && used_)) {
                writeChunk(file_, "IDAT", out_.data(), used_);
                used_ = 0;
            }
        } while (z_.avail_in > 0 || (flush == Z_FINISH && result == Z_OK));
        if (result == Z_STREAM_ERROR) ok_ = false;
    }

    QSaveFile& file_;
    z_stream z_{};
    std::vector<unsigned char> out_;
    size_t used_ = 0; // bytes of out_ not yet written
    bool ok_ = false;
};

} // namespace

bool PngBandWriter::save(const BandedPicture& picture, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    writeHeader(file, picture.width(), picture.height());
    // A filter byte and three bytes a pixel: width 100 needs 301. The buffer is reused for every
    // row.
    std::vector<unsigned char> row(1 + 3 * static_cast<size_t>(picture.width()));
    {
        RowCompressor rows(file);
        for (int top = 0; top < picture.height(); top += BandedPicture::kBandRows) {
            const QImage band = picture.band(top);
            for (int y = 0; y < band.height(); ++y) {
                const auto* pixels = reinterpret_cast<const QRgb*>(band.constScanLine(y));
                row[0] = 0; // no filter
                for (int x = 0; x < band.width(); ++x) {
                    unsigned char* rgb = row.data() + 1 + 3 * static_cast<size_t>(x);
                    rgb[0] = static_cast<unsigned char>(qRed(pixels[x]));
                    rgb[1] = static_cast<unsigned char>(qGreen(pixels[x]));
                    rgb[2] = static_cast<unsigned char>(qBlue(pixels[x]));
                }
                rows.add(row);
            }
        }
        // A compressor error in any earlier row shows here, since ok_ is never set again.
        if (!rows.finish()) return false;
    }
    writeChunk(file, "IEND", nullptr, 0);
    // QSaveFile remembers a failed write and commit then returns false, so the single writes are
    // not checked.
    return file.commit();
}
