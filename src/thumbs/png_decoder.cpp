// SPDX-License-Identifier: MIT

#include "decoders.h"

#include <QCoreApplication>

#include "startup/errors.h"
#include "startup/native_name.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace veldrin::detail {
namespace {

// libpng's errors jump back to guarded() with their text kept; its warnings (a profile it does not
// like, say) are not the user's concern and never reach the terminal.
struct Messages {
    char text[200] = {};
};

void onError(png_structp png, png_const_charp message) {
    auto* m = static_cast<Messages*>(png_get_error_ptr(png));
    std::strncpy(m->text, message ? message : "", sizeof m->text - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* file = static_cast<PictureFile*>(png_get_io_ptr(png));
    if (file->read(data, size) != size)
        png_error(png, "Read Error: the file ends before the picture does");
}

// Runs a step of libpng; false when it failed. Nothing in this frame or in step has a destructor,
// so a jump back skips none.
template <typename Step> bool guarded(png_structp png, Step&& step) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    step();
    return true;
}

class PngDecoder final : public PictureDecoder {
public:
    explicit PngDecoder(std::unique_ptr<PictureFile> file) : m_file(std::move(file)) {
        // A constructor that throws runs no destructor: what the library holds goes here.
        try {
            open();
        } catch (...) {
            release();
            throw;
        }
    }

    ~PngDecoder() override { release(); }

    void readRow(std::uint32_t* row) override {
        if (m_next >= m_height) {
            std::fill(row, row + m_width, 0u);
            return;
        }
        if (m_interlaced) {
            if (m_next == 0)
                readWhole();
            std::copy(m_whole.begin() + std::ptrdiff_t(m_next) * m_width,
                      m_whole.begin() + std::ptrdiff_t(m_next + 1) * m_width, row);
            ++m_next;
            return;
        }
        ++m_next;
        if (m_failed) {
            std::fill(row, row + m_width, 0u); // the rest of a picture cut short shows nothing
            return;
        }
        auto* bytes = reinterpret_cast<png_bytep>(row);
        if (!guarded(m_png, [&] { png_read_row(m_png, bytes, nullptr); })) {
            if (m_next == 1)
                fail(); // not a single row: nothing to show
            m_failed = m_damaged = true;
            std::fill(row, row + m_width, 0u);
        }
    }

private:
    void open() {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_messages, onError, onWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
        if (!m_png || !m_info)
            failPicture(m_file->path(), QCoreApplication::translate("thumbs", "メモリが不足しています。"));
        png_set_read_fn(m_png, m_file.get(), readBytes);
        png_uint_32 width = 0, height = 0;
        int depth = 0, colour = 0, interlace = 0;
        if (!guarded(m_png, [&] {
                png_read_info(m_png, m_info);
                png_get_IHDR(m_png, m_info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
            }))
            fail();
        checkPixelCount(m_file->path(), width, height);
        m_width = static_cast<int>(width);
        m_height = static_cast<int>(height);
        if (!guarded(m_png, [&] { setTransforms(depth, colour); }))
            fail();
        m_interlaced = interlace != PNG_INTERLACE_NONE;
        // Rows of up to 16-bit samples in libpng's buffers; an interlaced file fills the whole picture
        // in passes before its first row is complete.
        m_workingBytes =
            std::int64_t(m_width) * 8 * 3 + 256 * 1024 +
            (m_interlaced ? std::int64_t(m_width) * m_height * 4 + std::int64_t(m_height) * 8 : 0);
    }

    void release() {
        if (m_png)
            png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
        m_png = nullptr;
        m_info = nullptr;
    }

    // 8-bit blue, green, red, alpha from any colour type and depth, gamma taken to sRGB as browsers do.
    void setTransforms(int depth, int colour) {
        if (colour == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(m_png);
        if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
            png_set_expand_gray_1_2_4_to_8(m_png);
        const bool transparency = png_get_valid(m_png, m_info, PNG_INFO_tRNS) != 0;
        if (transparency)
            png_set_tRNS_to_alpha(m_png);
        if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(m_png);
        if (depth == 16)
            png_set_scale_16(m_png);
        if (!png_get_valid(m_png, m_info, PNG_INFO_sRGB))
            png_set_gamma(m_png, PNG_DEFAULT_sRGB, PNG_DEFAULT_sRGB);
        png_set_bgr(m_png);
        if (!(colour & PNG_COLOR_MASK_ALPHA) && !transparency)
            png_set_filler(m_png, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
    }

    void readWhole() {
        m_whole.assign(std::size_t(m_width) * std::size_t(m_height), 0u);
        std::vector<png_bytep> rows(static_cast<std::size_t>(m_height));
        for (int y = 0; y < m_height; ++y)
            rows[static_cast<std::size_t>(y)] =
                reinterpret_cast<png_bytep>(m_whole.data() + std::size_t(y) * m_width);
        png_bytepp pointers = rows.data();
        // A pass cut short leaves the rows it did not reach as far as the earlier passes went.
        if (!guarded(m_png, [&] { png_read_image(m_png, pointers); }))
            m_damaged = true;
    }

    [[noreturn]] void fail() const { failPicture(m_file->path(), QString::fromLatin1(m_messages.text)); }

    std::unique_ptr<PictureFile> m_file;
    Messages m_messages;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    bool m_interlaced = false;
    bool m_failed = false;
    int m_next = 0;
    std::vector<std::uint32_t> m_whole;
};

} // namespace

std::unique_ptr<PictureDecoder> openPng(std::unique_ptr<PictureFile> file, const DecodeRequest&) {
    return std::make_unique<PngDecoder>(std::move(file));
}

} // namespace veldrin::detail
