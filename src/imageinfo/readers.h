// SPDX-License-Identifier: MIT
#pragma once

// The header readers behind GetImageInfo and readFileFacts, one file each, and the table that picks
// one by the file's signature. Not installed.

#include "file_access.h"
#include "imageinfo/image_info.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace veldrin::detail {

// One read serves every fixed header (BMP needs 54 bytes) and, for most JPEGs without a large EXIF
// block, the markers up to the frame header as well.
inline constexpr std::size_t HeadSize = 256;

struct Head {
    std::array<std::uint8_t, HeadSize> bytes{}; // bytes beyond the end of a short file stay 0
    std::size_t count = 0;
};

Head readHead(const OpenFile& file);

// What a header tells: the picture's format and stored size, and how it is turned for showing (an
// EXIF orientation, 1 to 8; from 5 on, width and height exchange when shown).
struct Measured {
    ImageInfo info;
    int orientation = 1;
};

// A reader: the format's signature, and the reading of a file that has it. A reader never allocates
// more than a few kilobytes, whatever the header claims; a damaged or lying header gives zeros or
// raises the errors GetImageInfo documents.
struct FormatReader {
    std::int32_t kind;
    bool (*matches)(const Head& head);
    Measured (*read)(const OpenFile& file, const Head& head);
};

std::span<const FormatReader> formatReaders();
// The reader of a kind, or nullptr.
const FormatReader* readerOf(std::int32_t kind);

Measured readBmp(const OpenFile& file, const Head& head);
Measured readGif(const OpenFile& file, const Head& head);
Measured readJpeg(const OpenFile& file, const Head& head);
Measured readPng(const OpenFile& file, const Head& head);
Measured readWebp(const OpenFile& file, const Head& head);
Measured readTiff(const OpenFile& file, const Head& head);
Measured readHeif(const OpenFile& file, const Head& head); // HEIF and AVIF

bool isBmp(const Head& head);
bool isGif(const Head& head);
bool isJpeg(const Head& head);
bool isPng(const Head& head);
bool isWebp(const Head& head);
bool isTiff(const Head& head);
bool isHeif(const Head& head);

// Little- and big-endian numbers.
inline std::uint32_t le16(const std::uint8_t* b) {
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8;
}
inline std::uint32_t le24(const std::uint8_t* b) {
    return le16(b) | std::uint32_t(b[2]) << 16;
}
inline std::uint32_t le32(const std::uint8_t* b) {
    return le16(b) | le16(b + 2) << 16;
}
inline std::uint32_t be16(const std::uint8_t* b) {
    return std::uint32_t(b[0]) << 8 | b[1];
}
inline std::uint32_t be32(const std::uint8_t* b) {
    return be16(b) << 16 | be16(b + 2);
}
inline std::uint64_t be64(const std::uint8_t* b) {
    return std::uint64_t(be32(b)) << 32 | be32(b + 4);
}

// Header values are unsigned; the record holds signed 32-bit numbers (overflow error beyond).
std::int32_t toInt32(std::uint32_t value);

// The orientation (1 to 8) in a TIFF structure (the body of an EXIF block, or a TIFF file's own
// first directory); 1 when there is none or it is damaged. Never reads outside [tiff, tiff + size).
int tiffOrientation(const std::uint8_t* tiff, std::size_t size);

} // namespace veldrin::detail
