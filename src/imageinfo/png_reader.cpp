// SPDX-License-Identifier: MIT

#include "readers.h"

namespace veldrin::detail {

bool isPng(const Head& head) {
    const std::uint8_t* b = head.bytes.data();
    return b[0] == 0x89 && b[1] == 0x50 && b[2] == 0x4E && b[3] == 0x47;
}

Measured readPng(const OpenFile&, const Head& head) {
    const std::uint8_t* b = head.bytes.data();
    // Only the first four signature bytes are compared; the IHDR fields then sit at fixed places:
    // width 16, height 20, bit depth 24, colour type 25.
    if (!isPng(head))
        return {};
    Measured m;
    m.info.ImageKind = image_kind::Png;
    // toInt32 raises the overflow error for a stored width or height of 2^31 or more.
    m.info.Width = toInt32(be32(b + 16));
    m.info.Height = toInt32(be32(b + 20));
    // Grey (0) and palette (3) store one sample per pixel, truecolour (2) three, so 8-bit
    // truecolour gives 24; other colour types give 0.
    switch (b[25]) {
    case 0:
    case 3:
        m.info.BitDepth = b[24];
        break;
    case 2:
        m.info.BitDepth = b[24] * 3;
        break;
    default:
        m.info.BitDepth = 0;
        break;
    }
    return m;
}

} // namespace veldrin::detail
