// SPDX-License-Identifier: MIT

#include "imageinfo/tga_loader.h"

#include "file_access.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace veldrin {

// Sequential reading over the open file. Past the end nothing arrives and the caller's bytes stay 0.
class TgaInput {
public:
    explicit TgaInput(const detail::OpenFile& file) : m_file(file) {}

    std::int64_t remaining() const { return std::max<std::int64_t>(0, m_file.length() - m_position); }

    std::size_t read(void* buffer, std::size_t size) {
        auto* out = static_cast<std::uint8_t*>(buffer);
        std::size_t done = 0;
        while (done < size) {
            if (m_next < m_count) {
                const std::size_t n = std::min(size - done, m_count - m_next);
                std::memcpy(out + done, m_buffer.data() + m_next, n);
                m_next += n;
                done += n;
                m_position += static_cast<std::int64_t>(n);
                continue;
            }
            if (size - done >= m_buffer.size()) {
                const std::size_t n = m_file.readAt(m_position, out + done, size - done);
                m_position += static_cast<std::int64_t>(n);
                done += n;
                break;
            }
            m_next = 0;
            m_count = m_file.readAt(m_position, m_buffer.data(), m_buffer.size());
            if (m_count == 0)
                break;
        }
        return done;
    }

    // Reads one byte; false at the end of the file.
    bool readByte(std::uint8_t& byte) {
        if (m_next < m_count) {
            byte = m_buffer[m_next++];
            ++m_position;
            return true;
        }
        return read(&byte, 1) == 1;
    }

    std::int64_t position() const { return m_position; }

    void seek(std::int64_t position) {
        if (position == m_position)
            return;
        m_next = m_count = 0;
        m_position = position;
    }

    void skip(std::int64_t size) {
        if (size <= 0)
            return;
        const std::int64_t buffered = static_cast<std::int64_t>(m_count - m_next);
        if (size <= buffered) {
            m_next += static_cast<std::size_t>(size);
        } else {
            m_next = m_count = 0;
        }
        m_position += size;
    }

private:
    const detail::OpenFile& m_file;
    std::array<std::uint8_t, 65536> m_buffer{};
    std::size_t m_next = 0;
    std::size_t m_count = 0;
    std::int64_t m_position = 0;
};

namespace {

constexpr std::uint8_t RightToLeft = 0x10;
constexpr std::uint8_t TopDown = 0x20;
constexpr int MaxRunLength = 128;

bool validDepth(int depth) {
    return depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

// Whether the rest of the file can plausibly stand for the pixels a header announces. Each byte may
// stand for 128 / (1 + bytesPerPixel) pixels, as in the best run-length packet; small pictures pass
// whatever the length, since their missing pixels cost little. An 18-byte file claiming 32767 x 32767
// is refused before anything is allocated.
bool plausibleSize(int width, int height, int bytesPerPixel, std::int64_t remaining) {
    constexpr std::uint64_t SmallPictureBytes = 1 << 20;
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (pixelCount * static_cast<std::uint64_t>(bytesPerPixel) <= SmallPictureBytes)
        return true;
    const std::uint64_t rest = static_cast<std::uint64_t>(std::max<std::int64_t>(0, remaining));
    return rest >= std::numeric_limits<std::uint64_t>::max() / MaxRunLength ||
           pixelCount * (1 + static_cast<std::uint64_t>(bytesPerPixel)) <= rest * MaxRunLength;
}

std::uint8_t expand5(unsigned value) {
    return static_cast<std::uint8_t>(value << 3 | value >> 2);
}

// One stored row of file bytes as opaque pixels, in the file's order.
void toPixels(const std::uint8_t* src, int width, int bytesPerPixel, const TgaColourTable& colours,
              bool rightToLeft, std::uint32_t* dst) {
    for (int c = 0; c < width; ++c, src += bytesPerPixel) {
        std::uint32_t rgb = 0;
        switch (bytesPerPixel) {
        case 1:
            rgb = colours[*src] & 0xFFFFFFu;
            break;
        case 2: {
            const unsigned v = src[0] | src[1] << 8;
            rgb = std::uint32_t(expand5(v >> 10 & 31)) << 16 | std::uint32_t(expand5(v >> 5 & 31)) << 8 |
                  expand5(v & 31);
            break;
        }
        default: // 24 and 32 bits: blue, green, red (alpha ignored)
            rgb = std::uint32_t(src[2]) << 16 | std::uint32_t(src[1]) << 8 | src[0];
            break;
        }
        dst[rightToLeft ? width - 1 - c : c] = 0xFF000000u | rgb;
    }
}

// Colour map bytes that no step reads: entries beyond 256, or a map in a true-colour or grey file.
std::int64_t colourMapBytes(const TgaHeader& header, int entriesRead) {
    const int entries = std::max<int>(0, header.ColMapLen) - entriesRead;
    return entries > 0 ? static_cast<std::int64_t>(entries) * ((header.ColMapEnt + 7) / 8) : 0;
}

} // namespace

TgaHeader TgaHeader::fromBytes(const std::uint8_t (&b)[Size]) {
    auto u16 = [&](int at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); };
    TgaHeader h;
    h.IDField = b[0];
    h.ColorMap = b[1];
    h.ImageType = b[2];
    h.ColMapOri = u16(3);
    h.ColMapLen = static_cast<std::int16_t>(u16(5));
    h.ColMapEnt = b[7];
    h.XOrigin = u16(8);
    h.YOrigin = u16(10);
    h.ImageWidth = static_cast<std::int16_t>(u16(12));
    h.ImageHeight = static_cast<std::int16_t>(u16(14));
    h.PixelDepth = b[16];
    h.Descriptor = b[17];
    return h;
}

bool CheckHeader(const TgaHeader& header) {
    switch (header.ImageType) {
    case 1:
    case 2:
    case 3:
    case 9:
    case 10:
    case 11:
        break;
    default:
        return false;
    }
    if (header.ImageWidth < 1 || header.ImageHeight < 1 || !validDepth(header.PixelDepth))
        return false;
    if (header.ColorMap != 0 && (header.PixelDepth != 8 || header.ColMapLen == 0))
        return false;
    return true;
}

bool LoadPalette(TgaInput& file, const TgaHeader& header, TgaColourTable& colours) {
    if (header.ColMapLen < 0)
        return false;
    const int count = std::min<int>(header.ColMapLen, 256);
    const int entryBytes = header.ColMapEnt == 24 ? 3 : header.ColMapEnt == 32 ? 4 : 0;
    if (entryBytes == 0)
        return false;
    std::array<std::uint8_t, 256 * 4> map{};
    file.read(map.data(), static_cast<std::size_t>(count) * entryBytes);
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* e = map.data() + i * entryBytes;
        colours[i] = std::uint32_t(e[0]) | std::uint32_t(e[1]) << 8 | std::uint32_t(e[2]) << 16 |
                     (entryBytes == 4 ? std::uint32_t(e[3]) << 24 : 0u);
    }
    file.skip(colourMapBytes(header, count));
    return true;
}

void SetGrayPalette(TgaColourTable& colours) {
    for (std::uint32_t i = 0; i < colours.size(); ++i)
        colours[i] = i | i << 8 | i << 16;
}

// Where a stored row of a run-length file begins: the file position and the packet under way.
struct RowStart {
    std::int64_t position = -1; // -1: the file ended before this row
    int packetLeft = 0;
    bool packetIsRun = false;
    std::array<std::uint8_t, 4> runPixel{};
};

struct TgaPicture::State {
    explicit State(detail::OpenFile&& opened) : file(std::move(opened)), input(file) {}

    detail::OpenFile file;
    TgaInput input;
    TgaHeader header;
    TgaColourTable colours{};
    int bytesPerPixel = 0;
    std::int64_t dataStart = 0;
    bool topDown = false;
    bool rightToLeft = false;
    bool runLength = false;
    int nextRow = 0; // rows given so far, from the top
    bool truncated = false;
    std::vector<std::uint8_t> raw; // one stored row of file bytes

    // The run-length packet under way.
    int packetLeft = 0;
    bool packetIsRun = false;
    std::array<std::uint8_t, 4> runPixel{};
    // A run-length file stored bottom-up is read from its last row: where each stored row begins.
    std::vector<RowStart> rowStarts;

    int width() const { return header.ImageWidth; }
    int height() const { return header.ImageHeight; }

    // Reads the next pixel of the run-length stream into pixel; false at the end of the file.
    bool nextPixel(std::uint8_t* pixel) {
        if (packetLeft == 0) {
            std::uint8_t packet;
            if (!input.readByte(packet))
                return false;
            packetIsRun = packet & 0x80;
            packetLeft = (packet & 0x7F) + 1;
            if (packetIsRun) {
                runPixel.fill(0);
                if (input.read(runPixel.data(), static_cast<std::size_t>(bytesPerPixel)) !=
                    static_cast<std::size_t>(bytesPerPixel))
                    truncated = true;
            }
        }
        --packetLeft;
        if (packetIsRun) {
            std::memcpy(pixel, runPixel.data(), static_cast<std::size_t>(bytesPerPixel));
        } else {
            std::memset(pixel, 0, static_cast<std::size_t>(bytesPerPixel));
            if (input.read(pixel, static_cast<std::size_t>(bytesPerPixel)) !=
                static_cast<std::size_t>(bytesPerPixel))
                truncated = true;
        }
        return true;
    }

    // A stored row of the run-length stream into raw; what the file does not reach stays 0.
    void runLengthRow() {
        std::fill(raw.begin(), raw.end(), std::uint8_t{0});
        for (int x = 0; x < width(); ++x) {
            if (!nextPixel(raw.data() + static_cast<std::size_t>(x) * bytesPerPixel)) {
                truncated = true;
                return;
            }
        }
    }

    // Walks the whole stream once, noting where each stored row begins, without keeping pixels.
    void indexRows() {
        rowStarts.resize(static_cast<std::size_t>(height()));
        std::uint8_t pixel[4];
        for (RowStart& start : rowStarts) {
            start = {input.position(), packetLeft, packetIsRun, runPixel};
            for (int x = 0; x < width(); ++x) {
                if (packetLeft > 0 && !packetIsRun) {
                    // The rest of a raw packet, or of this row, is skipped in one step.
                    const int n = std::min(packetLeft, width() - x);
                    input.skip(std::int64_t(n) * bytesPerPixel);
                    packetLeft -= n;
                    x += n - 1;
                } else if (!nextPixel(pixel)) {
                    truncated = true;
                    return; // the rows after this one keep position -1: black
                }
            }
        }
    }

    void storedRow(int stored) {
        if (!runLength) {
            const std::size_t rowBytes = raw.size();
            std::fill(raw.begin(), raw.end(), std::uint8_t{0});
            input.seek(dataStart + std::int64_t(stored) * static_cast<std::int64_t>(rowBytes));
            if (input.read(raw.data(), rowBytes) != rowBytes)
                truncated = true;
            return;
        }
        if (topDown) {
            runLengthRow();
            return;
        }
        if (rowStarts.empty())
            indexRows();
        const RowStart& start = rowStarts[static_cast<std::size_t>(stored)];
        if (start.position < 0) {
            std::fill(raw.begin(), raw.end(), std::uint8_t{0});
            return;
        }
        input.seek(start.position);
        packetLeft = start.packetLeft;
        packetIsRun = start.packetIsRun;
        runPixel = start.runPixel;
        runLengthRow();
    }
};

TgaPicture::TgaPicture(std::unique_ptr<State> state) : m(std::move(state)) {}
TgaPicture::TgaPicture(TgaPicture&&) noexcept = default;
TgaPicture& TgaPicture::operator=(TgaPicture&&) noexcept = default;
TgaPicture::~TgaPicture() = default;

int TgaPicture::width() const {
    return m->width();
}

int TgaPicture::height() const {
    return m->height();
}

bool TgaPicture::truncated() const {
    return m->truncated;
}

void TgaPicture::readRow(std::uint32_t* row) {
    State& s = *m;
    if (s.nextRow >= s.height()) {
        std::fill(row, row + s.width(), 0xFF000000u);
        return;
    }
    const int k = s.nextRow++;
    s.storedRow(s.topDown ? k : s.height() - 1 - k);
    toPixels(s.raw.data(), s.width(), s.bytesPerPixel, s.colours, s.rightToLeft, row);
}

std::optional<TgaPicture> TgaPicture::open(const QString& fileName) {
    try {
        detail::OpenFile opened = detail::openRegularFile(fileName);
        if (!opened.isOpen())
            return std::nullopt;
        auto s = std::make_unique<State>(std::move(opened));
        TgaInput& file = s->input;
        std::uint8_t raw[TgaHeader::Size];
        if (file.read(raw, sizeof raw) != sizeof raw)
            return std::nullopt;
        const TgaHeader header = TgaHeader::fromBytes(raw);
        if (!CheckHeader(header))
            return std::nullopt;
        file.skip(header.IDField);

        switch (header.ImageType) {
        case 1:
        case 9:
            if (header.ColorMap == 0 || header.PixelDepth != 8 || !LoadPalette(file, header, s->colours))
                return std::nullopt;
            break;
        case 3:
        case 11:
            if (header.ColorMap == 1 || header.PixelDepth != 8)
                return std::nullopt;
            SetGrayPalette(s->colours);
            [[fallthrough]];
        default:
            // A colour map that no pixel refers to still sits between the header and the pixels.
            if (header.ColorMap != 0)
                file.skip(colourMapBytes(header, 0));
            break;
        }

        const int bytesPerPixel = header.PixelDepth / 8;
        if (!plausibleSize(header.ImageWidth, header.ImageHeight, bytesPerPixel, file.remaining()))
            return std::nullopt;
        s->header = header;
        s->bytesPerPixel = bytesPerPixel;
        s->dataStart = file.position();
        s->topDown = header.Descriptor & TopDown;
        s->rightToLeft = header.Descriptor & RightToLeft;
        s->runLength = header.ImageType >= 9;
        s->raw.resize(static_cast<std::size_t>(header.ImageWidth) * static_cast<std::size_t>(bytesPerPixel));
        return TgaPicture(std::move(s));
    } catch (...) {
        // Out of memory or any other failure: the picture cannot be opened.
        return std::nullopt;
    }
}

std::optional<Bitmap> LoadTGA(const QString& fileName) {
    try {
        std::optional<TgaPicture> picture = TgaPicture::open(fileName);
        if (!picture)
            return std::nullopt;
        Bitmap bitmap;
        bitmap.width = picture->width();
        bitmap.height = picture->height();
        bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) *
                             static_cast<std::size_t>(bitmap.height));
        for (int y = 0; y < bitmap.height; ++y)
            picture->readRow(bitmap.row(y));
        return bitmap;
    } catch (...) {
        // Out of memory: the load failed and leaves nothing behind.
        return std::nullopt;
    }
}

} // namespace veldrin
