// SPDX-License-Identifier: MIT

#include "decoders.h"

#include <QCoreApplication>

#include <gif_lib.h>

#include <algorithm>
#include <vector>

namespace veldrin::detail {
namespace {

// Decodes the first frame of a GIF through giflib for row-by-row use, with the PictureFile feeding
// the library through a read callback. The constructor opens the file, checks the screen size and
// walks the records up to the first image. On the way it takes the transparent index from any
// graphics control extension it meets; faults here raise through failPicture. readRow is then
// called once per screen row from the top: each row starts transparent and only pixels the frame
// covers are painted. A read error during rows does not raise; it marks the picture damaged and
// leaves later rows transparent.
int readBytes(GifFileType* gif, GifByteType* buffer, int size) {
    auto* file = static_cast<PictureFile*>(gif->UserData);
    return static_cast<int>(file->read(buffer, static_cast<std::size_t>(std::max(size, 0))));
}

// GifErrorString may have no text for a code, so a fixed reason is used then.
QString reason(int error) {
    const char* text = GifErrorString(error);
    return QString::fromLatin1(text ? text : "unknown error");
}

// The first frame of a GIF, laid on its logical screen as a browser shows it: what the frame does not
// cover is transparent. A frame stored row by row streams; an interlaced one, whose rows arrive in
// four passes, is held as one byte a pixel.
class GifDecoder final : public PictureDecoder {
public:
    explicit GifDecoder(std::unique_ptr<PictureFile> file) : m_file(std::move(file)) {
        // A constructor that throws runs no destructor: what the library holds goes here.
        try {
            open();
        } catch (...) {
            release();
            throw;
        }
    }

    ~GifDecoder() override { release(); }

    void readRow(std::uint32_t* row) override {
        // Zero is a fully transparent pixel, so pixels the frame does not reach stay clear.
        std::fill(row, row + m_width, 0u);
        if (m_next >= m_height)
            return;
        const int y = m_next++;
        const GifImageDesc& frame = m_gif->Image;
        // For a frame with Top 10, screen row 12 is frame row 2; screen rows above 10 or past the
        // frame's bottom stay transparent.
        const int frameRow = y - frame.Top;
        if (frameRow < 0 || frameRow >= frame.Height)
            return;
        const GifPixelType* indices = nullptr;
        if (m_interlaced) {
            // The whole interlaced frame is read at the first screen row it covers.
            if (m_whole.empty())
                readInterlaced();
            if (!m_rowRead[static_cast<std::size_t>(frameRow)])
                return; // a pass cut short never reached it
            indices = m_whole.data() + std::size_t(frameRow) * std::size_t(frame.Width);
        } else {
            // Rows of a frame that starts above the screen are read and dropped on the way.
            while (m_frameRowsRead <= frameRow && !m_ended) {
                // DGifGetLine returns the next stored row, so rows must be consumed in order; once
                // a read fails, no later row is attempted.
                if (DGifGetLine(m_gif, m_line.data(), frame.Width) != GIF_OK)
                    m_ended = m_damaged = true;
                ++m_frameRowsRead;
            }
            if (m_ended)
                return;
            indices = m_line.data();
        }
        paint(indices, row);
    }

private:
    void open() {
        int error = 0;
        m_gif = DGifOpen(m_file.get(), readBytes, &error);
        if (!m_gif)
            failPicture(m_file->path(), reason(error));
        m_width = m_gif->SWidth;
        m_height = m_gif->SHeight;
        checkPixelCount(m_file->path(), m_width, m_height);
        findFirstFrame();
        const GifImageDesc& frame = m_gif->Image;
        m_interlaced = frame.Interlace;
        // Counts the index row, the output row and a fixed 64 KiB, plus, when interlaced, one byte
        // per frame pixel and a flag per row. A 100 x 50 interlaced frame on a 100-wide screen
        // gives 200 + 400 + 65536 + 5050 = 71186 bytes.
        m_workingBytes = std::int64_t(frame.Width) * 2 + std::int64_t(m_width) * 4 + 64 * 1024 +
                         (m_interlaced ? (std::int64_t(frame.Width) + 1) * frame.Height : 0);
        m_line.assign(static_cast<std::size_t>(std::max(frame.Width, 1)), 0);
    }

    void release() {
        int error = 0;
        // The close error is ignored; the handle is nulled so a second call does nothing.
        if (m_gif)
            DGifCloseFile(m_gif, &error);
        m_gif = nullptr;
    }

    void findFirstFrame() {
        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(m_gif, &type) != GIF_OK)
                failPicture(m_file->path(), reason(m_gif->Error));
            if (type == IMAGE_DESC_RECORD_TYPE) {
                if (DGifGetImageDesc(m_gif) != GIF_OK)
                    failPicture(m_file->path(), reason(m_gif->Error));
                const GifImageDesc& frame = m_gif->Image;
                if (frame.Width < 1 || frame.Height < 1)
                    failPicture(m_file->path(),
                                QCoreApplication::translate("thumbs", "最初のフレームが空です"));
                // A frame's own colour table wins over the global one; with neither, every pixel
                // stays transparent.
                m_colours = frame.ColorMap ? frame.ColorMap : m_gif->SColorMap;
                return;
            }
            if (type == EXTENSION_RECORD_TYPE) {
                int code = 0;
                GifByteType* data = nullptr;
                if (DGifGetExtension(m_gif, &code, &data) != GIF_OK)
                    failPicture(m_file->path(), reason(m_gif->Error));
                // data[0] is the block's length; bit 0 of the first data byte flags transparency
                // and the fourth data byte holds the index. A later such block replaces an earlier
                // one.
                if (code == GRAPHICS_EXT_FUNC_CODE && data && data[0] >= 4)
                    m_transparent = (data[1] & 1) ? data[4] : -1;
                // The extension's remaining sub-blocks must be consumed before the next record can
                // be read.
                while (data) {
                    if (DGifGetExtensionNext(m_gif, &data) != GIF_OK)
                        failPicture(m_file->path(), reason(m_gif->Error));
                }
                continue;
            }
            // Any other record, such as the trailer, met before an image means the file holds no
            // picture.
            failPicture(m_file->path(), QCoreApplication::translate("thumbs", "ファイルに画像がありません"));
        }
    }

    void readInterlaced() {
        const GifImageDesc& frame = m_gif->Image;
        m_whole.assign(std::size_t(frame.Width) * std::size_t(frame.Height), 0);
        m_rowRead.assign(static_cast<std::size_t>(frame.Height), 0);
        // The four passes: every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
        const int starts[] = {0, 4, 2, 1};
        const int steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4 && !m_ended; ++pass) {
            // For a 10-row frame the passes fill rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5,
            // 7 and 9.
            for (int r = starts[pass]; r < frame.Height && !m_ended; r += steps[pass]) {
                // A failed line ends every pass; m_rowRead marks only delivered rows, so readRow
                // leaves the others transparent.
                if (DGifGetLine(m_gif, m_whole.data() + std::size_t(r) * std::size_t(frame.Width),
                                frame.Width) != GIF_OK)
                    m_ended = m_damaged = true;
                else
                    m_rowRead[static_cast<std::size_t>(r)] = 1;
            }
        }
    }

    void paint(const GifPixelType* indices, std::uint32_t* row) const {
        const GifImageDesc& frame = m_gif->Image;
        for (int x = 0; x < frame.Width; ++x) {
            const int at = frame.Left + x;
            if (at < 0 || at >= m_width)
                continue;
            const int index = indices[x];
            // Transparent indices, a missing colour table and indices past its end leave the pixel
            // clear.
            if (index == m_transparent || !m_colours || index >= m_colours->ColorCount)
                continue;
            const GifColorType& c = m_colours->Colors[index];
            row[at] = 0xFF000000u | std::uint32_t(c.Red) << 16 | std::uint32_t(c.Green) << 8 | c.Blue;
        }
    }

    std::unique_ptr<PictureFile> m_file;
    GifFileType* m_gif = nullptr;
    const ColorMapObject* m_colours = nullptr;
    // -1 when no transparent index was given.
    int m_transparent = -1;
    bool m_interlaced = false;
    bool m_ended = false;
    int m_next = 0;
    int m_frameRowsRead = 0;
    std::vector<GifPixelType> m_line;
    std::vector<GifPixelType> m_whole;
    std::vector<char> m_rowRead;
};

} // namespace

// The request goes unused: this decoder always reads the frame at full size.
std::unique_ptr<PictureDecoder> openGif(std::unique_ptr<PictureFile> file, const DecodeRequest&) {
    return std::make_unique<GifDecoder>(std::move(file));
}

} // namespace veldrin::detail
