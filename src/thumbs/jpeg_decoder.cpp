// SPDX-License-Identifier: MIT

#include "decoders.h"

#include <QCoreApplication>

#include "imageinfo/exif_orientation.h"
#include "startup/errors.h"
#include "startup/native_name.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace veldrin::detail {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

// libjpeg reports failures through a callback that must not return: it jumps back to guarded().
// Warnings (data cut short, corrupt data) mark the picture damaged and decoding goes on, as a
// browser shows what arrived.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool warned = false;
    char message[JMSG_LENGTH_MAX] = {};
};

void onError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return; // trace messages
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
        reinterpret_cast<ErrorManager*>(cinfo->err)->warned = true;
        break;
    default:
        break; // an unusual header that decodes all the same
    }
}

// Reads the file in pieces from its descriptor; past its end an end-of-image marker stands in, with
// the warning libjpeg's own file reader gives.
struct Source {
    jpeg_source_mgr pub;
    PictureFile* file;
    unsigned char buffer[kChunk];
};

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo) {
    auto* s = reinterpret_cast<Source*>(cinfo->src);
    std::size_t n = s->file->read(s->buffer, kChunk);
    if (n == 0) {
        WARNMS(cinfo, JWRN_JPEG_EOF);
        s->buffer[0] = 0xFF;
        s->buffer[1] = JPEG_EOI;
        n = 2;
    }
    s->pub.next_input_byte = s->buffer;
    s->pub.bytes_in_buffer = n;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
    auto* s = reinterpret_cast<Source*>(cinfo->src);
    while (count > 0) {
        if (count <= static_cast<long>(s->pub.bytes_in_buffer)) {
            s->pub.next_input_byte += count;
            s->pub.bytes_in_buffer -= static_cast<std::size_t>(count);
            return;
        }
        count -= static_cast<long>(s->pub.bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
}

void termSource(j_decompress_ptr) {}

struct Decompression {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    Source src;
    bool created = false;
};

// Runs a step of libjpeg; false when it failed. Nothing in this frame or in step has a destructor,
// so a jump back skips none.
template <typename Step> bool guarded(Decompression& d, Step&& step) {
    if (setjmp(d.err.jump))
        return false;
    step();
    return true;
}

// Coefficient memory of a file whose scans must all be read before the first row: every block of
// every component, 64 coefficients of 2 bytes.
std::int64_t coefficientBytes(const jpeg_decompress_struct& cinfo) {
    std::int64_t total = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        const std::int64_t w = (std::int64_t(comp.width_in_blocks) + comp.h_samp_factor - 1) /
                               comp.h_samp_factor * comp.h_samp_factor;
        const std::int64_t h = (std::int64_t(comp.height_in_blocks) + comp.v_samp_factor - 1) /
                               comp.v_samp_factor * comp.v_samp_factor;
        total += w * h * 128;
    }
    return total;
}

class JpegDecoder final : public PictureDecoder {
public:
    JpegDecoder(std::unique_ptr<PictureFile> file, const DecodeRequest& request)
        : m_file(std::move(file)), m_d(std::make_unique<Decompression>()) {
        // A constructor that throws runs no destructor: what the library holds goes here.
        try {
            open(request);
        } catch (...) {
            release();
            throw;
        }
    }

    ~JpegDecoder() override { release(); }

    void readRow(std::uint32_t* row) override {
        Decompression& d = *m_d;
        if (!m_started) {
            m_line.resize(static_cast<std::size_t>(m_width) * 4);
            if (!guarded(d, [&] { jpeg_start_decompress(&d.cinfo); }))
                fail();
            m_started = true;
        }
        if (d.cinfo.output_scanline >= d.cinfo.output_height) {
            std::fill(row, row + m_width, 0xFF808080u);
            return;
        }
        JSAMPROW lines[1] = {m_cmyk ? m_line.data() : reinterpret_cast<JSAMPROW>(row)};
        if (!guarded(d, [&] { jpeg_read_scanlines(&d.cinfo, lines, 1); }))
            fail();
        m_damaged = m_damaged || d.err.warned;
        if (m_cmyk) {
            // Adobe's CMYK JPEGs store the inks inverted, so each channel is the ink's complement times K.
            const unsigned char* p = m_line.data();
            for (int x = 0; x < m_width; ++x, p += 4) {
                const std::uint32_t c = p[0], m = p[1], y = p[2], k = p[3];
                row[x] = 0xFF000000u | ((c * k + 127) / 255) << 16 | ((m * k + 127) / 255) << 8 |
                         ((y * k + 127) / 255);
            }
        } else {
            for (int x = 0; x < m_width; ++x)
                row[x] |= 0xFF000000u;
        }
    }

private:
    void open(const DecodeRequest& request) {
        Decompression& d = *m_d;
        d.cinfo.err = jpeg_std_error(&d.err.pub);
        d.err.pub.error_exit = onError;
        d.err.pub.emit_message = onMessage;
        if (!guarded(d, [&] { jpeg_create_decompress(&d.cinfo); }))
            fail();
        d.created = true;
        d.src.file = m_file.get();
        d.src.pub.init_source = initSource;
        d.src.pub.fill_input_buffer = fillInputBuffer;
        d.src.pub.skip_input_data = skipInputData;
        d.src.pub.resync_to_restart = jpeg_resync_to_restart;
        d.src.pub.term_source = termSource;
        d.src.pub.bytes_in_buffer = 0;
        d.src.pub.next_input_byte = nullptr;
        d.cinfo.src = &d.src.pub;
        if (!guarded(d, [&] { jpeg_read_header(&d.cinfo, TRUE); }))
            fail();
        checkPixelCount(m_file->path(), d.cinfo.image_width, d.cinfo.image_height);

        // The same walk that measured the picture finds its turn, so page and thumbnail agree.
        m_orientation = jpegOrientation(m_file->path());
        const int denominator =
            shrinkDenominator(int(d.cinfo.image_width), int(d.cinfo.image_height), m_orientation, request);
        m_cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
        d.cinfo.out_color_space = m_cmyk ? JCS_CMYK : JCS_EXT_BGRX;
        d.cinfo.scale_num = 1;
        d.cinfo.scale_denom = static_cast<unsigned>(denominator);
        if (!guarded(d, [&] { jpeg_calc_output_dimensions(&d.cinfo); }))
            fail();
        m_width = static_cast<int>(d.cinfo.output_width);
        m_height = static_cast<int>(d.cinfo.output_height);

        // One row of blocks per component and the upsampling buffers for a file read scan by scan;
        // every coefficient for one whose scans must all arrive first (progressive).
        const std::int64_t rowWork = std::int64_t(d.cinfo.image_width) * d.cinfo.num_components * 48 +
                                     std::int64_t(m_width) * 64 + 256 * 1024;
        const std::int64_t whole = jpeg_has_multiple_scans(&d.cinfo) ? coefficientBytes(d.cinfo) : 0;
        m_workingBytes = rowWork + whole + sizeof(Decompression);
        // libjpeg keeps to what was reserved: it cannot spill to disk, so it stops rather than grow.
        d.cinfo.mem->max_memory_to_use = static_cast<long>(m_workingBytes);
    }

    void release() {
        if (m_d->created)
            jpeg_destroy_decompress(&m_d->cinfo);
        m_d->created = false;
    }

    [[noreturn]] void fail() const {
        throw VeldrinError(ErrorKind::Other,
                           QCoreApplication::translate("thumbs", "JPEG を読み込めません: %1（%2）")
                               .arg(QString::fromLocal8Bit(m_d->err.message), displayName(m_file->path())));
    }

    std::unique_ptr<PictureFile> m_file;
    std::unique_ptr<Decompression> m_d;
    std::vector<unsigned char> m_line;
    bool m_cmyk = false;
    bool m_started = false;
};

} // namespace

std::unique_ptr<PictureDecoder> openJpeg(std::unique_ptr<PictureFile> file, const DecodeRequest& request) {
    return std::make_unique<JpegDecoder>(std::move(file), request);
}

} // namespace veldrin::detail
