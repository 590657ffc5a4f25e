// SPDX-License-Identifier: MIT

#include "readers.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace veldrin::detail {
namespace {

// A picture's EXIF block is small; a larger one is not read for its orientation.
constexpr std::uint32_t kMaxExif = 256 * 1024;
// The chunks of a WebP file are few; a file claiming thousands is not walked further.
constexpr int kMaxChunks = 64;

bool fourcc(const std::uint8_t* b, const char* code) {
    return std::memcmp(b, code, 4) == 0;
}

// The orientation in the EXIF chunk, walked to by the chunks' sizes alone: the image data between is
// never read.
int exifOrientationOf(const OpenFile& file) {
    std::int64_t at = 12;
    for (int i = 0; i < kMaxChunks && at + 8 <= file.length(); ++i) {
        std::uint8_t header[8];
        if (file.readAt(at, header, sizeof header) != sizeof header)
            return 1;
        const std::uint32_t size = le32(header + 4);
        if (fourcc(header, "EXIF")) {
            if (size > kMaxExif)
                return 1;
            std::vector<std::uint8_t> exif(size);
            exif.resize(file.readAt(at + 8, exif.data(), exif.size()));
            // Some writers keep the "Exif\0\0" of a JPEG's block in front of the TIFF structure.
            const std::size_t skip = exif.size() >= 6 && std::memcmp(exif.data(), "Exif\0\0", 6) == 0 ? 6 : 0;
            return tiffOrientation(exif.data() + skip, exif.size() - skip);
        }
        at += 8 + std::int64_t(size) + (size & 1);
    }
    return 1;
}

} // namespace

bool isWebp(const Head& head) {
    return fourcc(head.bytes.data(), "RIFF") && fourcc(head.bytes.data() + 8, "WEBP");
}

// The size a browser shows: the canvas of an extended file, else the one frame's; the EXIF turn of
// an extended file that has an EXIF chunk.
Measured readWebp(const OpenFile& file, const Head& head) {
    if (!isWebp(head))
        return {};
    const std::uint8_t* b = head.bytes.data();
    Measured m;
    m.info.ImageKind = image_kind::Webp;
    m.info.BitDepth = 24;
    const std::uint8_t* chunk = b + 12;
    const std::uint8_t* data = b + 20;
    if (fourcc(chunk, "VP8 ")) {
        // A key frame's tag (bit 0 clear), its start code, then 14-bit sizes with 2 bits of scale.
        if ((data[0] & 1) != 0 || data[3] != 0x9D || data[4] != 0x01 || data[5] != 0x2A)
            return m;
        m.info.Width = static_cast<std::int32_t>(le16(data + 6) & 0x3FFF);
        m.info.Height = static_cast<std::int32_t>(le16(data + 8) & 0x3FFF);
    } else if (fourcc(chunk, "VP8L")) {
        if (data[0] != 0x2F)
            return m;
        const std::uint32_t bits = le32(data + 1);
        m.info.Width = static_cast<std::int32_t>((bits & 0x3FFF) + 1);
        m.info.Height = static_cast<std::int32_t>((bits >> 14 & 0x3FFF) + 1);
        m.info.BitDepth = bits >> 28 & 1 ? 32 : 24;
    } else if (fourcc(chunk, "VP8X")) {
        const std::uint8_t flags = data[0];
        m.info.Width = static_cast<std::int32_t>(le24(data + 4) + 1);
        m.info.Height = static_cast<std::int32_t>(le24(data + 7) + 1);
        m.info.BitDepth = flags & 0x10 ? 32 : 24;
        if (flags & 0x08)
            m.orientation = exifOrientationOf(file);
    }
    return m;
}

} // namespace veldrin::detail
