// SPDX-License-Identifier: MIT

#include "savejpg.h"

#include "startup/atomic_write.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <jpeglib.h>

namespace {

// The largest side a baseline JPEG header can carry.
constexpr int kMaxSide = 65500;

// Below this quality the eye cannot tell halved chroma from full chroma, and the files are smaller;
// above it the sharp colour edges of small thumbnails are worth the bytes.
constexpr int kFullChromaQuality = 90;

constexpr std::size_t kChunk = 64 * 1024;

// libjpeg reports failures through a callback that must not return; it jumps back to the encoder.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void onError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void onMessage(j_common_ptr, int) {} // the module never writes to the program's terminal

// The encoder's output goes to the temporary file in pieces; a failed write ends the encoding.
struct Destination {
    jpeg_destination_mgr pub;
    veldrin::AtomicFileWriter* writer;
    int error;
    unsigned char buffer[kChunk];
};

void initDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = kChunk;
}

void flushBytes(j_compress_ptr cinfo, std::size_t count) {
    auto* d = reinterpret_cast<Destination*>(cinfo->dest);
    if (count > 0 && (d->error = d->writer->write(d->buffer, count)) != 0)
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
}

boolean emptyOutputBuffer(j_compress_ptr cinfo) {
    flushBytes(cinfo, kChunk);
    initDestination(cinfo);
    return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
    flushBytes(cinfo, kChunk - cinfo->dest->free_in_buffer);
}

// Everything that runs between setjmp and a jump back keeps its state in this record.
struct Encoding {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    Destination dest;
    veldrin::AtomicFileWriter writer;
    std::vector<unsigned char> row;
    bool sourceFailed = false;
};

// Nothing in this frame has a destructor, so a jump back from libjpeg skips none.
int encode(Encoding& e, int width, int height, int quality, int progressive, const unsigned char* comment,
           int commentLength, SaveJPEGRowSource nextRow, void* context) {
    jpeg_compress_struct& cinfo = e.cinfo;
    cinfo.err = jpeg_std_error(&e.err.pub);
    e.err.pub.error_exit = onError;
    e.err.pub.emit_message = onMessage;
    if (setjmp(e.err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return e.dest.error != 0 ? SAVEJPG_WRITE_FAILED : SAVEJPG_ENCODE_FAILED;
    }
    jpeg_create_compress(&cinfo);
    e.dest.pub.init_destination = initDestination;
    e.dest.pub.empty_output_buffer = emptyOutputBuffer;
    e.dest.pub.term_destination = termDestination;
    e.dest.writer = &e.writer;
    e.dest.error = 0;
    cinfo.dest = &e.dest.pub;

    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    const int sampling = quality >= kFullChromaQuality ? 1 : 2;
    cinfo.comp_info[0].h_samp_factor = sampling;
    cinfo.comp_info[0].v_samp_factor = sampling;
    cinfo.dct_method = JDCT_ISLOW;
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    if (comment && commentLength > 0)
        jpeg_write_marker(&cinfo, JPEG_COM, comment, static_cast<unsigned>(commentLength));
    JSAMPROW rows[1] = {e.row.data()};
    while (cinfo.next_scanline < cinfo.image_height) {
        if (nextRow(context, e.row.data()) != 0) {
            e.sourceFailed = true;
            jpeg_destroy_compress(&cinfo);
            return SAVEJPG_SOURCE_FAILED;
        }
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return SAVEJPG_OK;
}

struct BufferRows {
    const unsigned char* pixels;
    int stride;
    int width;
    int next;
};

int bufferRow(void* context, unsigned char* row) {
    auto* b = static_cast<BufferRows*>(context);
    std::memcpy(row, b->pixels + static_cast<std::size_t>(b->next++) * static_cast<std::size_t>(b->stride),
                static_cast<std::size_t>(b->width) * 4);
    return 0;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
SaveJPEGRows(int width, int height, const char* fileName, int quality, int progressive,
             const unsigned char* comment, int commentLength, SaveJPEGRowSource nextRow, void* context) {
    if (!nextRow || !fileName || !*fileName || commentLength < 0 || commentLength > 65533)
        return SAVEJPG_BAD_ARGUMENT;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return SAVEJPG_BAD_ARGUMENT;
    quality = quality < 1 ? 1 : quality > 100 ? 100 : quality;

    Encoding* e = new (std::nothrow) Encoding{};
    if (!e)
        return SAVEJPG_ENCODE_FAILED;
    int result = SAVEJPG_ENCODE_FAILED;
    try {
        e->row.resize(static_cast<std::size_t>(width) * 4);
        // The rename alone keeps an interrupted save from leaving half a file; a thumbnail can always
        // be made again, so it does not wait for the disk, which would halve the speed of a run.
        if (const int openError = e->writer.open(fileName)) {
            errno = openError;
            result = SAVEJPG_WRITE_FAILED;
        } else {
            result =
                encode(*e, width, height, quality, progressive, comment, commentLength, nextRow, context);
            int error = e->dest.error;
            if (result == SAVEJPG_OK && (error = e->writer.commit(veldrin::Durability::Renamed)) != 0)
                result = SAVEJPG_WRITE_FAILED;
            if (result != SAVEJPG_OK)
                e->writer.abandon();
            // errno tells the caller why a write failed.
            if (result == SAVEJPG_WRITE_FAILED)
                errno = error;
        }
    } catch (...) {
        result = SAVEJPG_ENCODE_FAILED; // out of memory for the row
    }
    const int saved = errno;
    delete e;
    errno = saved;
    return result;
}

extern "C" __attribute__((visibility("default"))) int DCSavetoJPEG(const void* pixels, int stride, int width,
                                                                   int height, const char* fileName,
                                                                   int quality, int progressive) {
    if (!pixels || !fileName || !*fileName)
        return SAVEJPG_BAD_ARGUMENT;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || stride / 4 < width)
        return SAVEJPG_BAD_ARGUMENT;
    BufferRows rows{static_cast<const unsigned char*>(pixels), stride, width, 0};
    return SaveJPEGRows(width, height, fileName, quality, progressive, nullptr, 0, bufferRow, &rows);
}
