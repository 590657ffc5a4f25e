// SPDX-License-Identifier: MIT

#include "readers.h"

#include "startup/errors.h"

namespace veldrin::detail {

bool isJpeg(const Head& head) {
    return head.bytes[0] == 0xFF && head.bytes[1] == 0xD8;
}

// Read segment by segment: a 50 MB photograph must not be read whole to learn its size. Results and
// errors match a scan of the whole file held in memory.
Measured readJpeg(const OpenFile& file, const Head& head) {
    if (!isJpeg(head))
        return {};
    FileWindow window(file, head.bytes.data(), head.count);
    const std::int64_t frame = findJpegFrame(window, [](std::uint8_t, std::int64_t, int) { return true; });
    if (frame < 0)
        return {};
    // The frame's height and width occupy bytes p+5 to p+8.
    if (frame + 8 > window.length() - 1)
        throwSubscriptOutOfRange();
    const std::uint8_t* b = window.peek(frame + 5, 4);
    Measured m;
    m.info.ImageKind = image_kind::Jpeg;
    m.info.Height = b[0] * 256 + b[1];
    m.info.Width = b[2] * 256 + b[3];
    m.info.BitDepth = 24;
    // The same walk that finds the frame finds the EXIF turn, so page and thumbnail agree.
    m.orientation = jpegOrientationOf(file, head.bytes.data(), head.count);
    return m;
}

} // namespace veldrin::detail
