// SPDX-License-Identifier: MIT

#include "decoders.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace veldrin::detail {
namespace {

// These are the numbers stored in the info header's compression field.
enum Compression { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, Jpeg = 4, Png = 5, AlphaBitFields = 6 };

// Little-endian reads; the caller makes sure the bytes are inside its buffer.
std::uint32_t le16(const std::uint8_t* b) {
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8;
}
std::uint32_t le32(const std::uint8_t* b) {
    return le16(b) | le16(b + 2) << 16;
}

// A colour channel held under a bit mask, widened to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // shift is the mask's lowest set bit and bits counts the set bits from there up: 0x03E0 gives
    // shift 5 and bits 5.
    explicit Channel(std::uint32_t m = 0) : mask(m) {
        if (m == 0)
            return;
        shift = std::countr_zero(m);
        bits = std::min(8 * 4, std::popcount(m >> shift));
    }
    // Scales a field of the given width to 0–255 with rounding. For 5 bits the maximum is 31: 31
    // gives 255 and 16 gives (4080 + 15) / 31 = 132. Values above the maximum are clamped first.
    std::uint32_t of(std::uint32_t pixel) const {
        if (bits == 0)
            return 0;
        const std::uint64_t max = (std::uint64_t(1) << bits) - 1;
        const std::uint64_t v = std::min<std::uint64_t>((pixel & mask) >> shift, max);
        return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
    }
};

// Windows and OS/2 bitmaps of 1, 2, 4, 8, 16, 24 and 32 bits a pixel, plain or with bit fields, read
// row by row from wherever the file keeps them (bottom-up rows are read from the end), and
// run-length files decoded whole at one byte a pixel. What the file does not hold (a picture cut
// short, a data offset past its end) is transparent, as a browser leaves it. Compressions that are
// really JPEG or PNG go to the platform's reader.
class BmpDecoder final : public PictureDecoder {
public:
    // Nothing when the file is one of the kinds only the platform's reader knows.
    static std::unique_ptr<BmpDecoder> open(std::unique_ptr<PictureFile>& file) {
        // The buffer holds the 14-byte file header, the largest info header and 16 more bytes.
        // Bytes past the end of a short file stay zero.
        std::array<std::uint8_t, 14 + 124 + 16> h{};
        const std::size_t got = file->readAt(0, h.data(), h.size());
        // 26 bytes is the file header plus the smallest info header, the 12-byte OS/2 one.
        if (got < 26)
            failPicture(file->path(), QCoreApplication::translate("thumbs", "ヘッダーが途中で切れています"));
        auto d = std::unique_ptr<BmpDecoder>(new BmpDecoder);
        // The file header keeps the pixel data offset at byte 10; the info header begins at 14
        // with its own size.
        d->m_dataOffset = le32(&h[10]);
        const std::uint32_t headerSize = le32(&h[14]);
        const std::uint8_t* info = &h[14];
        std::int64_t width = 0, height = 0;
        std::uint32_t planes = 1;
        d->m_compression = Rgb;
        std::size_t paletteEntryBytes = 4;
        std::uint32_t coloursUsed = 0;
        std::array<std::uint32_t, 4> masks{};
        // The 12-byte core header has unsigned 16-bit sizes, no compression field and 3-byte
        // palette entries.
        if (headerSize == 12) {
            width = le16(info + 4);
            height = le16(info + 6);
            planes = le16(info + 8);
            d->m_bits = static_cast<int>(le16(info + 10));
            paletteEntryBytes = 3;
        } else if (headerSize >= 40 && headerSize <= 124 && got >= 14 + 40) {
            width = static_cast<std::int32_t>(le32(info + 4));
            height = static_cast<std::int32_t>(le32(info + 8));
            planes = le16(info + 12);
            d->m_bits = static_cast<int>(le16(info + 14));
            d->m_compression = static_cast<int>(le32(info + 16));
            coloursUsed = le32(info + 32);
            // Masks follow a plain 40-byte header, or sit inside a longer one.
            const std::uint8_t* m = info + 40;
            // With a 40-byte header, bit-field masks follow the header in the file. An alpha mask
            // is read only from a header of 56 bytes or more, or for compression 6.
            const bool hasAlphaMask = headerSize >= 56 || d->m_compression == AlphaBitFields;
            for (int i = 0; i < (hasAlphaMask ? 4 : 3); ++i)
                masks[static_cast<std::size_t>(i)] = le32(m + 4 * i);
            if (headerSize == 64)
                return nullptr; // OS/2 2.x, whose compression numbers mean other things
        } else {
            return nullptr;
        }
        if (d->m_compression == Jpeg || d->m_compression == Png)
            return nullptr;
        // A negative height marks rows stored top to bottom.
        d->m_topDown = height < 0;
        height = height < 0 ? -height : height;
        const int bits = d->m_bits;
        const bool known =
            planes == 1 &&
            (((bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 24) && d->m_compression == Rgb) ||
             (bits == 8 && d->m_compression == Rle8) || (bits == 4 && d->m_compression == Rle4) ||
             ((bits == 16 || bits == 32) && (d->m_compression == Rgb || d->m_compression == BitFields ||
                                             d->m_compression == AlphaBitFields)));
        // Run-length data stored top-down is left to the platform's reader.
        if (!known || (d->m_topDown && (d->m_compression == Rle8 || d->m_compression == Rle4)))
            return nullptr;
        // checkPixelCount runs before width and height are narrowed to int.
        checkPixelCount(file->path(), width, height);
        d->m_width = static_cast<int>(width);
        d->m_height = static_cast<int>(height);

        // A palette index past the entries read comes out opaque black.
        d->m_palette.fill(0xFF000000u); // indices past the colour table are black
        if (bits <= 8) {
            // A colour count of 0 means the full 2^bits; 8 bits with no count gives 256 entries.
            // Entries are blue, green, red and are stored opaque. The palette starts right after
            // the info header, and a short read leaves zeros, which come out black.
            const std::size_t entries = std::min<std::size_t>(coloursUsed ? coloursUsed : (1u << bits), 256);
            std::array<std::uint8_t, 256 * 4> raw{};
            file->readAt(14 + headerSize, raw.data(), entries * paletteEntryBytes);
            for (std::size_t i = 0; i < entries; ++i) {
                const std::uint8_t* e = raw.data() + i * paletteEntryBytes;
                d->m_palette[i] = 0xFF000000u | std::uint32_t(e[2]) << 16 | std::uint32_t(e[1]) << 8 | e[0];
            }
        } else if (d->m_compression == Rgb) {
            // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit pixels are 8-8-8 with the top
            // byte unused.
            masks = bits == 16 ? std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                               : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
        }
        if (bits == 16 || bits == 32) {
            d->m_red = Channel(masks[0]);
            d->m_green = Channel(masks[1]);
            d->m_blue = Channel(masks[2]);
            // Alpha is taken only with bit fields; plain 32-bit pixels are opaque.
            d->m_alpha = Channel(d->m_compression == Rgb ? 0 : masks[3]);
        }
        // Rows are padded to whole 4-byte words: 3 pixels at 24 bits is 72 bits, giving (72 + 31)
        // / 32 * 4 = 12 bytes.
        d->m_stride = (std::int64_t(width) * bits + 31) / 32 * 4;
        d->m_runLength = d->m_compression == Rle8 || d->m_compression == Rle4;
        // The figure is one row, 64 KiB more, and for run-length data one byte per pixel.
        d->m_workingBytes = d->m_stride + 64 * 1024 + (d->m_runLength ? width * height : 0);
        // The file moves into the decoder only on success. After a nullptr return, the caller
        // still owns the file and can give it to the platform's reader.
        d->m_file = std::move(file);
        return d;
    }

    // Each call fills the next output row, top row first. Calls after the last row give fully
    // transparent rows.
    void readRow(std::uint32_t* row) override {
        std::fill(row, row + m_width, 0u);
        if (m_next >= m_height)
            return;
        const int k = m_next++;
        // For bottom-up files, output row 0 is stored row height - 1.
        const int stored = m_topDown ? k : m_height - 1 - k;
        if (m_runLength) {
            if (m_indices.empty())
                decodeRunLength();
            // m_indices keeps rows in stored order, so the stored row number picks the row.
            const std::uint8_t* in = m_indices.data() + std::size_t(stored) * std::size_t(m_width);
            for (int x = 0; x < m_width; ++x)
                row[x] = m_palette[in[x]];
            return;
        }
        m_raw.resize(static_cast<std::size_t>(m_stride));
        // Every row is read straight from dataOffset + stored * stride, so rows can be read in any
        // order. A short read marks the picture damaged.
        const std::size_t got = m_file->readAt(std::int64_t(m_dataOffset) + std::int64_t(stored) * m_stride,
                                               m_raw.data(), m_raw.size());
        if (got < m_raw.size())
            m_damaged = true;
        // Pixels whose bytes are all there; the rest of the row stays transparent.
        const int complete =
            static_cast<int>(std::min<std::int64_t>(m_width, std::int64_t(got) * 8 / m_bits));
        const std::uint8_t* in = m_raw.data();
        for (int x = 0; x < complete; ++x)
            row[x] = pixel(in, x);
    }

private:
    BmpDecoder() = default;

    // Packed indices fill each byte from its high bits: at 4 bits, pixel 3 is bit 12, shift 0, the
    // low half of byte 1. 24-bit pixels are stored blue, green, red.
    std::uint32_t pixel(const std::uint8_t* in, int x) const {
        switch (m_bits) {
        case 1:
        case 2:
        case 4:
        case 8: {
            const int bit = x * m_bits;
            const int shift = 8 - m_bits - bit % 8;
            return m_palette[(in[bit / 8] >> shift) & ((1 << m_bits) - 1)];
        }
        case 24:
            return 0xFF000000u | std::uint32_t(in[3 * x + 2]) << 16 | std::uint32_t(in[3 * x + 1]) << 8 |
                   in[3 * x];
        default: {
            const std::uint32_t v = m_bits == 16 ? le16(in + 2 * x) : le32(in + 4 * x);
            // With no alpha mask, the pixel is opaque.
            const std::uint32_t a = m_alpha.bits ? m_alpha.of(v) : 0xFF;
            return a << 24 | m_red.of(v) << 16 | m_green.of(v) << 8 | m_blue.of(v);
        }
        }
    }

    // The whole run-length stream into one palette index a pixel, rows as stored (bottom-up).
    // Pixels a delta skips, or that the stream never reaches, keep index 0.
    void decodeRunLength() {
        // Index 0 is palette entry 0, not transparency.
        m_indices.assign(std::size_t(m_width) * std::size_t(m_height), 0);
        const bool four = m_compression == Rle4;
        std::int64_t at = m_dataOffset;
        std::uint8_t buffer[4096];
        std::size_t have = 0, used = 0;
        // Reads in 4096-byte chunks and gives false once the file has no more bytes.
        const auto next = [&](std::uint8_t& b) {
            if (used == have) {
                have = m_file->readAt(at, buffer, sizeof buffer);
                at += static_cast<std::int64_t>(have);
                used = 0;
                if (have == 0)
                    return false;
            }
            b = buffer[used++];
            return true;
        };
        int x = 0, y = 0;
        // Pixels past the width or height are dropped, but x still advances, so overlong runs
        // never write outside m_indices.
        const auto put = [&](std::uint8_t index) {
            if (x < m_width && y < m_height)
                m_indices[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] = index;
            ++x;
        };
        std::uint8_t count = 0, value = 0;
        // Decoding stops after the end of line that finishes the last row, or at an end-of-picture
        // mark.
        while (y < m_height) {
            if (!next(count) || !next(value)) {
                m_damaged = true;
                return;
            }
            if (count > 0) {
                for (int i = 0; i < count; ++i)
                    put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
                continue;
            }
            if (value == 0) { // end of line
                x = 0;
                ++y;
            } else if (value == 1) { // end of picture
                return;
            } else if (value == 2) { // delta
                std::uint8_t dx = 0, dy = 0;
                if (!next(dx) || !next(dy)) {
                    m_damaged = true;
                    return;
                }
                x += dx;
                y += dy;
            } else { // a run of literal pixels, padded to whole 16-bit words
                // RLE4 packs two pixels per byte: a literal run of 5 takes 3 bytes, and the last
                // low half is unused.
                const int bytes = four ? (value + 1) / 2 : value;
                std::uint8_t b = 0;
                for (int i = 0; i < bytes; ++i) {
                    if (!next(b)) {
                        m_damaged = true;
                        return;
                    }
                    if (four) {
                        put(b >> 4);
                        if (2 * i + 1 < value)
                            put(b & 0x0F);
                    } else {
                        put(b);
                    }
                }
                // An odd byte count is followed by one pad byte, which is skipped.
                if (bytes & 1)
                    next(b);
            }
        }
    }

    std::unique_ptr<PictureFile> m_file;
    std::uint32_t m_dataOffset = 0;
    int m_bits = 0;
    int m_compression = Rgb;
    bool m_topDown = false;
    bool m_runLength = false;
    std::int64_t m_stride = 0;
    std::array<std::uint32_t, 256> m_palette{};
    Channel m_red, m_green, m_blue, m_alpha;
    // This is the output row the next readRow fills.
    int m_next = 0;
    std::vector<std::uint8_t> m_raw;
    // These stay empty until the first readRow of a run-length picture.
    std::vector<std::uint8_t> m_indices;
};

} // namespace

std::unique_ptr<PictureDecoder> openBmp(std::unique_ptr<PictureFile> file, const DecodeRequest& request) {
    // If the BMP decoder declines, the file is still here and goes on to the platform's reader.
    if (std::unique_ptr<BmpDecoder> decoder = BmpDecoder::open(file))
        return decoder;
    return openWithQt(std::move(file), request);
}

} // namespace veldrin::detail
