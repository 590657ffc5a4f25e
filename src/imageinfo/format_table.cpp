// SPDX-License-Identifier: MIT

#include "readers.h"

namespace veldrin::detail {
namespace {

// The formats by their signatures; a further format is one more row, with its reader's own file.
const FormatReader kReaders[] = {
    {image_kind::Bmp, isBmp, readBmp},    {image_kind::Gif, isGif, readGif},
    {image_kind::Jpeg, isJpeg, readJpeg}, {image_kind::Png, isPng, readPng},
    {image_kind::Webp, isWebp, readWebp}, {image_kind::Tiff, isTiff, readTiff},
    {image_kind::Heif, isHeif, readHeif},
};

} // namespace

std::span<const FormatReader> formatReaders() {
    return kReaders;
}

const FormatReader* readerOf(std::int32_t kind) {
    for (const FormatReader& r : kReaders) {
        if (r.kind == kind)
            return &r;
    }
    return nullptr;
}

} // namespace veldrin::detail
