// SPDX-License-Identifier: MIT

#pragma once

#include "imageinfo/bitmap.h"

#include <cstdint>
#include <memory>

namespace veldrin {

// The stretch modes of the thumbnail settings, numbered as the STRETCHBLT_INIT setting stores them.
enum class StretchMode {
    BlackOnWhite = 1, // AND of the source pixels that meet on one target pixel: dark lines survive
    WhiteOnBlack = 2, // OR of them: light lines survive
    ColorOnColor = 3, // the nearest source pixel
    Halftone = 4,     // the area-weighted average of the source area under each target pixel
};

// Scales the whole of source onto a new width x height picture with the stretch mode numbered mode.
// An unknown number acts as BlackOnWhite, the mode of a fresh drawing surface. An empty source, a
// size below 1 or a picture too large to hold gives an empty Bitmap. Every result pixel is opaque.
Bitmap stretchCopy(const Bitmap& source, int width, int height, int mode);

// The same scaling for a picture that arrives row by row, top first: only the few source rows that
// one target row needs are held, never the picture. With mirrorX or mirrorY an axis is scaled as the
// mirrored picture would be, and the result mirrored back, so that a picture scaled before it is
// turned comes out exactly as one turned first.
class RowScaler {
public:
    // Nothing usable (see valid()) when a size is below 1 or the result is too large to hold.
    RowScaler(int sourceWidth, int sourceHeight, int width, int height, int mode, bool mirrorX = false,
              bool mirrorY = false);
    ~RowScaler();
    RowScaler(const RowScaler&) = delete;
    RowScaler& operator=(const RowScaler&) = delete;

    bool valid() const;
    // The memory the scaler holds, the result included.
    static std::int64_t workingBytes(int sourceWidth, int sourceHeight, int width, int height, int mode);

    // The next source row: sourceWidth pixels, 0xAARRGGBB (alpha is ignored).
    void push(const std::uint32_t* row);
    // The result, once every source row has been pushed.
    Bitmap finish();

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace veldrin
