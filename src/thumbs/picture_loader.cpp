// SPDX-License-Identifier: MIT

#include "thumbs/picture_loader.h"

#include "thumbs/memory_budget.h"
#include "thumbs/picture_decoder.h"
#include "thumbs/stretch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace veldrin {
namespace {

// Straight alpha laid over white, rounded to the nearest value.
std::uint32_t overWhite(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 0xFF)
        return p;
    auto channel = [a](std::uint32_t c) { return (c * a + 255 * (255 - a) + 127) / 255; };
    return 0xFF000000u | channel((p >> 16) & 0xFF) << 16 | channel((p >> 8) & 0xFF) << 8 | channel(p & 0xFF);
}

void readShownRow(PictureDecoder& decoder, std::uint32_t* row) {
    decoder.readRow(row);
    std::transform(row, row + decoder.width(), row, overWhite);
}

// Turns the stored picture so that it shows as EXIF orientation o asks.
Bitmap orient(Bitmap stored, int o) {
    const int w = stored.width;
    const int h = stored.height;
    switch (o) {
    case 2:
        for (int y = 0; y < h; ++y)
            std::reverse(stored.row(y), stored.row(y) + w);
        return stored;
    case 3:
        std::reverse(stored.pixels.begin(), stored.pixels.end());
        return stored;
    case 4:
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(stored.row(y), stored.row(y) + w, stored.row(h - 1 - y));
        return stored;
    case 5:
    case 6:
    case 7:
    case 8:
        break;
    default:
        return stored;
    }
    // The sides exchange: shown pixel (x, y) comes from stored column sx of row sy.
    Bitmap shownPicture{h, w, std::vector<std::uint32_t>(stored.pixels.size())};
    for (int y = 0; y < w; ++y) {
        std::uint32_t* out = shownPicture.row(y);
        for (int x = 0; x < h; ++x) {
            int sx = 0, sy = 0;
            switch (o) {
            case 5: // transposed
                sx = y, sy = x;
                break;
            case 6: // turned a quarter clockwise
                sx = y, sy = h - 1 - x;
                break;
            case 7: // transposed across the other diagonal
                sx = w - 1 - y, sy = h - 1 - x;
                break;
            default: // 8, turned a quarter counter-clockwise
                sx = w - 1 - y, sy = x;
                break;
            }
            out[x] = stored.at(sx, sy);
        }
    }
    return shownPicture;
}

// For each orientation, whether the stored picture's x and y axes run against the shown ones; the
// scaler mirrors them so that scaling before turning equals turning before scaling.
bool storedXReversed(int o) {
    return o == 2 || o == 3 || o == 7 || o == 8;
}
bool storedYReversed(int o) {
    return o == 3 || o == 4 || o == 6 || o == 7;
}

Bitmap readWhole(PictureDecoder& decoder) {
    Bitmap picture{decoder.width(), decoder.height(),
                   std::vector<std::uint32_t>(std::size_t(decoder.width()) * std::size_t(decoder.height()))};
    for (int y = 0; y < picture.height; ++y)
        readShownRow(decoder, picture.row(y));
    return picture;
}

std::int64_t wholeBytes(const PictureDecoder& decoder) {
    return std::int64_t(decoder.width()) * decoder.height() * 4;
}

} // namespace

Bitmap loadPicture(const QString& path, int coverWidth, int coverHeight) {
    const std::unique_ptr<PictureDecoder> decoder = openPicture(path, {coverWidth, coverHeight});
    const bool turned = decoder->orientation() != 1;
    const MemoryBudget::Reservation held = pictureMemory().reserve(
        decoder->workingBytes() + wholeBytes(*decoder) * (turned ? 2 : 1), path, decoder->decodesWhole());
    return orient(readWhole(*decoder), decoder->orientation());
}

ScaledPicture scalePicture(const QString& path, int width, int height, int mode) {
    const std::unique_ptr<PictureDecoder> decoder = openPicture(path, {width, height});
    PictureDecoder& d = *decoder;
    const int o = d.orientation();
    const bool exchanged = o >= 5;
    const int storedWidth = exchanged ? height : width;
    const int storedHeight = exchanged ? width : height;
    const std::int64_t scaling =
        RowScaler::workingBytes(d.width(), d.height(), storedWidth, storedHeight, mode);
    const MemoryBudget::Reservation held = pictureMemory().reserve(
        d.workingBytes() + scaling * (o != 1 ? 2 : 1) + std::int64_t(d.width()) * 4, path, d.decodesWhole());

    ScaledPicture scaled;
    RowScaler scaler(d.width(), d.height(), storedWidth, storedHeight, mode, storedXReversed(o),
                     storedYReversed(o));
    if (!scaler.valid())
        return scaled;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(d.width()));
    for (int y = 0; y < d.height(); ++y) {
        readShownRow(d, row.data());
        scaler.push(row.data());
    }
    scaled.picture = orient(scaler.finish(), o);
    scaled.damaged = d.damaged();
    return scaled;
}

int convertPicture(const JpegLibrary& library, const QString& path, const QString& jpegPath, int quality,
                   bool progressive, const QByteArray& comment, bool* damaged) {
    const std::unique_ptr<PictureDecoder> decoder = openPicture(path);
    PictureDecoder& d = *decoder;
    // A progressive file is built from every coefficient of the picture at once (full chroma from
    // quality 90 on); a baseline one a few rows at a time.
    const std::int64_t pixels = std::int64_t(d.width()) * d.height();
    const std::int64_t encoding =
        progressive ? pixels * (quality >= 90 ? 6 : 3) : std::int64_t(std::max(d.width(), d.height())) * 96;
    // A turned picture is held whole to be turned.
    const std::int64_t turning = d.orientation() != 1 ? 2 * wholeBytes(d) : std::int64_t(d.width()) * 4;
    const MemoryBudget::Reservation held =
        pictureMemory().reserve(d.workingBytes() + encoding + turning + 1024 * 1024, path, d.decodesWhole());

    int result = 0;
    if (d.orientation() == 1) {
        result = library.saveRows(d.width(), d.height(), jpegPath, quality, progressive, comment,
                                  [&](std::uint32_t* row) {
                                      readShownRow(d, row);
                                      return true;
                                  });
    } else {
        result = library.save(orient(readWhole(d), d.orientation()), jpegPath, quality, progressive, comment);
    }
    if (damaged)
        *damaged = d.damaged();
    return result;
}

} // namespace veldrin
