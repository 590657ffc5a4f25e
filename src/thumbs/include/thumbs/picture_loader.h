// SPDX-License-Identifier: MIT

#pragma once

#include "imageinfo/bitmap.h"
#include "thumbs/jpeg_library.h"

#include <QByteArray>
#include <QString>

namespace veldrin {

// Pictures are shown the way a browser shows them: EXIF (or the format's own) orientations are
// applied, and transparent pixels are laid over white (the catalogue's default page colour; a JPEG
// thumbnail has no transparency of its own). Every picture is decoded row by row where its format
// allows, under the memory budget of pictureMemory(). Failures raise VeldrinError with a short
// description that names the file: a file that cannot be read, an unknown or broken format, a
// picture above the pixel limit or one that would need more memory than the whole budget.

// The whole picture, upright. When coverWidth and coverHeight are positive, a format that can shrink
// on load (a JPEG at 1/8, 1/4 or 1/2 of its size) does so as far as the result still covers them.
Bitmap loadPicture(const QString& path, int coverWidth = 0, int coverHeight = 0);

// The picture scaled to width x height as shown, with a stretch mode; only the rows that the scaler
// needs are ever held. The picture is empty when the scaler cannot make that size.
struct ScaledPicture {
    Bitmap picture;
    bool damaged = false; // the file ended early or was damaged; it is shown as far as it went
};
ScaledPicture scalePicture(const QString& path, int width, int height, int mode);

// The picture at its own size, upright, written as a JPEG file through the module, with comment
// in it. The module's result (0 when the file was written); damaged tells as above.
int convertPicture(const JpegLibrary& library, const QString& path, const QString& jpegPath, int quality,
                   bool progressive, const QByteArray& comment, bool* damaged = nullptr);

} // namespace veldrin
