// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace veldrin {

// A picture file opened for decoding. Its header has been read: the size of the rows it will give,
// how those rows are turned for showing, and how much memory decoding them takes are known before
// any pixel memory is taken. Rows then come from the top down, in the order the file stores them.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // The size of the rows given, which may be a reduced copy of the picture (a JPEG's DCT scale, a
    // WebP's scaled decode, a HEIF's own thumbnail) when the request allowed it.
    int width() const { return m_width; }
    int height() const { return m_height; }
    // How the rows are turned for showing, as an EXIF orientation (1 upright ... 8).
    int orientation() const { return m_orientation; }
    // The memory decoding will hold besides the caller's row, to be reserved before the first row.
    std::int64_t workingBytes() const { return m_workingBytes; }
    // The library decodes the whole picture at once, and it cannot be had in parts.
    bool decodesWhole() const { return m_decodesWhole; }

    // Fills row with width() pixels, 0xAARRGGBB with straight alpha: the next row from the top.
    // Raises VeldrinError, naming the file, when the picture cannot be decoded at all.
    virtual void readRow(std::uint32_t* row) = 0;

    // The data ended early or was damaged: the picture is given as far as it went, the rest filled
    // as a browser shows it.
    bool damaged() const { return m_damaged; }

protected:
    PictureDecoder() = default;

    int m_width = 0;
    int m_height = 0;
    int m_orientation = 1;
    std::int64_t m_workingBytes = 0;
    bool m_decodesWhole = false;
    bool m_damaged = false;
};

// What a picture is opened for: the size, as shown, that the decoded rows must at least cover (0 for
// the picture's own size).
struct DecodeRequest {
    int coverWidth = 0;
    int coverHeight = 0;
};

// Opens path for decoding. The decoder is chosen by the file's signature (a TGA by its name's
// extension). Raises VeldrinError, naming the file, for a file that is missing, not a regular file,
// empty, of an unknown format or with a header that cannot be decoded.
std::unique_ptr<PictureDecoder> openPicture(const QString& path, const DecodeRequest& request = {});

} // namespace veldrin
