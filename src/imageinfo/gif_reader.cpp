// SPDX-License-Identifier: MIT

#include "readers.h"

namespace veldrin::detail {

bool isGif(const Head& head) {
    return head.bytes[0] == 0x47 && head.bytes[1] == 0x49 && head.bytes[2] == 0x46;
}

// Needs only the head: width and height are the little-endian 16-bit values at bytes 6 and 8.
Measured readGif(const OpenFile&, const Head& head) {
    const std::uint8_t* b = head.bytes.data();
    if (!isGif(head))
        return {};
    Measured m;
    m.info.ImageKind = image_kind::Gif;
    m.info.Width = static_cast<std::int32_t>(le16(b + 6));
    m.info.Height = static_cast<std::int32_t>(le16(b + 8));
    // Low three bits of byte 10 plus one: 0xF7 gives 8.
    m.info.BitDepth = (b[10] & 7) + 1;
    return m;
}

} // namespace veldrin::detail
