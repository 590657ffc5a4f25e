// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>

namespace veldrin::test {

// The picture every file below shows when upright: 320 x 240 in four quadrants, red top left, green
// top right, blue bottom left, white bottom right. Parts that the test must not see (a HEIF's own
// thumbnail, a second frame or page) are yellow.
inline constexpr int kModernWidth = 320;
inline constexpr int kModernHeight = 240;

// Writes, with the formats' own libraries, the pictures of today's phones and the web into folder
// (which ends in "/"), and returns their names, or an empty list when one could not be written:
//   thumbnail.heic  with a 160 x 120 thumbnail item
//   plain.heic      without one
//   rotated.heic    turned a quarter clockwise by its rotation (shown 240 x 320)
//   alpha.avif      the white quadrant fully transparent (stored black)
//   lossless.webp, rotated.webp (EXIF orientation 6), animated.webp (a yellow second frame)
//   pages.tif       a yellow second page
//   tiled.tif       in 16 x 16 tiles
//   rotated.tif     orientation tag 6
QStringList writeModernPictures(const QString& folder);

// A TIFF whose header claims width x height pixels over a single tiny strip.
bool writeClaimingTiff(const QString& path, int width, int height);

} // namespace veldrin::test
