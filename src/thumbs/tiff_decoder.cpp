// SPDX-License-Identifier: MIT

#include "decoders.h"

#include <QCoreApplication>

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace veldrin::detail {
namespace {

// libtiff's own allocations are held to this, whatever a strip or tile claims to need.
constexpr tmsize_t kMaxAllocation = 256 * 1024 * 1024;
// The rows of pixels held at once.
constexpr std::int64_t kBandBytes = 8 * 1024 * 1024;

// The file through our descriptor: libtiff reads where it seeks, never past the end, never mapped.
struct Reader {
    PictureFile* file;
    std::int64_t position = 0;
    QString message; // the last error libtiff reported
};

tmsize_t readProc(thandle_t h, void* buffer, tmsize_t size) {
    auto* r = static_cast<Reader*>(h);
    const std::size_t n =
        r->file->readAt(r->position, buffer, static_cast<std::size_t>(std::max<tmsize_t>(size, 0)));
    r->position += static_cast<std::int64_t>(n);
    return static_cast<tmsize_t>(n);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t seekProc(thandle_t h, toff_t offset, int whence) {
    auto* r = static_cast<Reader*>(h);
    const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? r->position : r->file->size();
    r->position = base + static_cast<std::int64_t>(offset);
    return static_cast<toff_t>(r->position);
}

int closeProc(thandle_t) {
    return 0;
}

toff_t sizeProc(thandle_t h) {
    return static_cast<toff_t>(static_cast<Reader*>(h)->file->size());
}

int mapProc(thandle_t, void**, toff_t*) {
    return 0;
}

void unmapProc(thandle_t, void*, toff_t) {}

int onError(TIFF*, void* data, const char*, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    static_cast<Reader*>(data)->message = QString::fromLocal8Bit(text);
    return 1;
}

int onWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1; // unknown tags and the like: the picture is shown all the same
}

std::uint32_t straight(std::uint32_t abgr) {
    // libtiff gives red in the low byte and alpha laid in (premultiplied); the run wants 0xAARRGGBB
    // with straight alpha.
    const std::uint32_t r = TIFFGetR(abgr), g = TIFFGetG(abgr), b = TIFFGetB(abgr), a = TIFFGetA(abgr);
    if (a == 0)
        return 0;
    if (a == 255)
        return 0xFF000000u | r << 16 | g << 8 | b;
    const auto undo = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | undo(r) << 16 | undo(g) << 8 | undo(b);
}

// The first page of a TIFF, in every layout libtiff's RGBA reader knows (strips or tiles, any
// photometric), read a strip or a row of tiles at a time, in the order the file stores the rows; the
// file's orientation tag turns it for showing.
class TiffDecoder final : public PictureDecoder {
public:
    explicit TiffDecoder(std::unique_ptr<PictureFile> file) : m_file(std::move(file)) {
        // A constructor that throws runs no destructor: what the library holds goes here.
        try {
            open();
        } catch (...) {
            release();
            throw;
        }
    }

    ~TiffDecoder() override { release(); }

    void readRow(std::uint32_t* row) override {
        if (m_next >= m_height) {
            std::fill(row, row + m_width, 0u);
            return;
        }
        if (m_next >= m_bandStart + m_bandRows)
            readBand();
        const std::uint32_t* in = m_pixels.data() + std::size_t(m_next - m_bandStart) * std::size_t(m_width);
        std::transform(in, in + m_width, row, straight);
        ++m_next;
    }

private:
    void open() {
        m_reader.file = m_file.get();
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxAllocation);
        TIFFOpenOptionsSetErrorHandlerExtR(options, onError, &m_reader);
        TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, &m_reader);
        m_tiff = TIFFClientOpenExt("picture", "rm", &m_reader, readProc, writeProc, seekProc, closeProc,
                                   sizeProc, mapProc, unmapProc, options);
        TIFFOpenOptionsFree(options);
        if (!m_tiff)
            fail();
        char message[1024] = {};
        if (!TIFFRGBAImageOK(m_tiff, message) || !TIFFRGBAImageBegin(&m_image, m_tiff, 0, message)) {
            m_reader.message = QString::fromLocal8Bit(message);
            fail();
        }
        m_begun = true;
        m_width = static_cast<int>(m_image.width);
        m_height = static_cast<int>(m_image.height);
        checkPixelCount(m_file->path(), m_width, m_height);
        m_orientation = m_image.orientation >= 1 && m_image.orientation <= 8 ? m_image.orientation : 1;
        // Rows as the file stores them; the turn is the run's to make.
        m_image.req_orientation = m_image.orientation;
        std::uint32_t band = 0;
        const bool tiled = TIFFIsTiled(m_tiff);
        if (tiled)
            TIFFGetField(m_tiff, TIFFTAG_TILELENGTH, &band);
        else
            TIFFGetFieldDefaulted(m_tiff, TIFFTAG_ROWSPERSTRIP, &band);
        m_band = static_cast<int>(std::clamp<std::uint32_t>(band, 1, static_cast<std::uint32_t>(m_height)));
        // A strip of many megabytes (a scanner's single strip) is read in parts: libtiff decodes it
        // again from its start for each part, but the run holds one part of pixels at a time.
        const std::int64_t rowBytes = std::int64_t(m_width) * 4;
        if (!tiled && m_band * rowBytes > kBandBytes)
            m_band = static_cast<int>(std::max<std::int64_t>(1, kBandBytes / rowBytes));
        // The band of pixels, and libtiff's buffers of one strip or tile: the stored bytes and twice
        // the decoded ones (as measured on a single-strip LZW scan).
        const std::int64_t decoded =
            std::min<std::int64_t>(tiled ? TIFFTileSize64(m_tiff) : TIFFStripSize64(m_tiff), kMaxAllocation);
        const std::int64_t stored = std::min<std::int64_t>(
            static_cast<std::int64_t>(TIFFGetStrileByteCount(m_tiff, 0)), kMaxAllocation);
        m_workingBytes = m_band * rowBytes + 2 * decoded + stored + 1024 * 1024;
        // Such a strip cannot be had in smaller parts.
        m_decodesWhole = 2 * decoded + stored > kBandBytes;
    }

    void release() {
        if (m_begun)
            TIFFRGBAImageEnd(&m_image);
        if (m_tiff)
            TIFFClose(m_tiff);
        m_begun = false;
        m_tiff = nullptr;
    }

    void readBand() {
        m_bandStart = m_next;
        m_bandRows = std::min(m_band, m_height - m_next);
        m_pixels.assign(std::size_t(m_bandRows) * std::size_t(m_width), 0u);
        m_image.row_offset = m_bandStart;
        m_image.col_offset = 0;
        // A strip that fails to decode leaves its rows transparent, as a browser leaves them.
        if (!TIFFRGBAImageGet(&m_image, m_pixels.data(), static_cast<std::uint32_t>(m_width),
                              static_cast<std::uint32_t>(m_bandRows))) {
            if (m_next == 0 && m_bandRows == m_height)
                fail();
            m_damaged = true;
        }
    }

    [[noreturn]] void fail() const {
        failPicture(m_file->path(), m_reader.message.isEmpty() ? QCoreApplication::translate(
                                                                     "thumbs", "画像の形式を判別できません。")
                                                               : m_reader.message);
    }

    std::unique_ptr<PictureFile> m_file;
    Reader m_reader;
    TIFF* m_tiff = nullptr;
    TIFFRGBAImage m_image{};
    bool m_begun = false;
    int m_band = 1;
    int m_bandStart = 0;
    int m_bandRows = 0;
    int m_next = 0;
    std::vector<std::uint32_t> m_pixels;
};

} // namespace

std::unique_ptr<PictureDecoder> openTiff(std::unique_ptr<PictureFile> file, const DecodeRequest&) {
    return std::make_unique<TiffDecoder>(std::move(file));
}

} // namespace veldrin::detail
