// SPDX-License-Identifier: MIT

#pragma once

#include "imageinfo/bitmap.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace veldrin {

// The 18-byte header at the start of a Truevision TGA file (little-endian, packed).
struct TgaHeader {
    std::uint8_t IDField = 0;    // length of the image ID that follows the header
    std::uint8_t ColorMap = 0;   // colour map type, 0 = none
    std::uint8_t ImageType = 0;  // 1 colour-mapped, 2 true-colour, 3 grey; 9, 10, 11 run-length encoded
    std::uint16_t ColMapOri = 0; // first colour map index (not used)
    std::int16_t ColMapLen = 0;  // number of colour map entries
    std::uint8_t ColMapEnt = 0;  // bits per colour map entry
    std::uint16_t XOrigin = 0;
    std::uint16_t YOrigin = 0;
    std::int16_t ImageWidth = 0;
    std::int16_t ImageHeight = 0;
    std::uint8_t PixelDepth = 0; // bits per pixel
    std::uint8_t Descriptor = 0; // 0x10: right-to-left pixels; 0x20: rows from the top down

    static constexpr std::size_t Size = 18;
    static TgaHeader fromBytes(const std::uint8_t (&bytes)[Size]);
};

// The 256-entry colour table of 8-bit pictures, each entry blue, green, red, reserved in memory order
// (0xRRGGBB in the low 24 bits).
using TgaColourTable = std::array<std::uint32_t, 256>;

// The open TGA file, read front to back by the steps below; bytes past its end read as 0.
class TgaInput;

// A TGA file opened for decoding row by row: every check of LoadTGA has passed (the header, the
// colour map, a size the file can plausibly supply), so the picture will decode; only its pixels
// have not been read. Rows come from the top down, left to right, whatever order the file stores;
// pixels past the end of a file cut short are black. Holds a few rows at most, never the picture.
class TgaPicture {
public:
    // Nothing when the file is missing, not a regular file, or rejected.
    static std::optional<TgaPicture> open(const QString& fileName);

    TgaPicture(TgaPicture&&) noexcept;
    TgaPicture& operator=(TgaPicture&&) noexcept;
    ~TgaPicture();

    int width() const;
    int height() const;
    // Fills row with the next row from the top: width() opaque pixels 0xFFRRGGBB.
    void readRow(std::uint32_t* row);
    // The file ended before the pixels did.
    bool truncated() const;

private:
    struct State;
    explicit TgaPicture(std::unique_ptr<State> state);
    std::unique_ptr<State> m;
};

// Decodes a TGA file (types 1, 2, 3 and their run-length forms 9, 10, 11; 8, 16, 24 or 32 bits per
// pixel) into an upright, left-to-right picture with opaque pixels. Pixels past the end of a file cut
// short are black. Nothing when the file is missing, rejected, or too short to plausibly stand for
// the pixels its header announces. Never throws.
std::optional<Bitmap> LoadTGA(const QString& fileName);

// The checking steps of opening a TGA.
bool CheckHeader(const TgaHeader& header);
// Reads the colour map (24- or 32-bit entries) into the table, at most 256 entries from index 0, and
// skips the entries beyond 256.
bool LoadPalette(TgaInput& file, const TgaHeader& header, TgaColourTable& colours);
void SetGrayPalette(TgaColourTable& colours);

} // namespace veldrin
