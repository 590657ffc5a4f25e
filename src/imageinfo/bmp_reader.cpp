// SPDX-License-Identifier: MIT

#include "readers.h"

namespace veldrin::detail {

bool isBmp(const Head& head) {
    return head.bytes[0] == 0x42 && head.bytes[1] == 0x4D;
}

Measured readBmp(const OpenFile&, const Head& head) {
    const std::uint8_t* b = head.bytes.data();
    if (!isBmp(head))
        return {};
    Measured m;
    m.info.ImageKind = image_kind::Bmp;
    m.info.Width = toInt32(le32(b + 18));
    // A top-down bitmap stores its height negated; its size is the absolute value.
    const std::uint32_t height = le32(b + 22);
    m.info.Height = toInt32(height > 0x7FFFFFFFu ? 0u - height : height);
    m.info.BitDepth = static_cast<std::int32_t>(le16(b + 28));
    return m;
}

} // namespace veldrin::detail
