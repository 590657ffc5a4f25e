// SPDX-License-Identifier: MIT

#include "decoders.h"

#include <QCoreApplication>

#include "imageinfo/exif_orientation.h"

#include <libheif/heif.h>

#include <algorithm>
#include <vector>

namespace veldrin::detail {
namespace {

// The largest side libheif is allowed to take on; larger claims fail before anything is decoded.
constexpr int kMaxSide = 32768;

// The file through our descriptor.
struct Source {
    PictureFile* file;
    std::int64_t position = 0;
};

std::int64_t positionOf(void* data) {
    return static_cast<Source*>(data)->position;
}

int readFrom(void* buffer, size_t size, void* data) {
    auto* s = static_cast<Source*>(data);
    const std::size_t n = s->file->readAt(s->position, buffer, size);
    s->position += static_cast<std::int64_t>(n);
    return n == size ? 0 : 1;
}

int seekTo(std::int64_t position, void* data) {
    static_cast<Source*>(data)->position = position;
    return 0;
}

heif_reader_grow_status waitFor(std::int64_t size, void* data) {
    return size > static_cast<Source*>(data)->file->size() ? heif_reader_grow_status_size_beyond_eof
                                                           : heif_reader_grow_status_size_reached;
}

const heif_reader kReader{1, positionOf, readFrom, seekTo, waitFor};

// HEIF (HEIC) and AVIF pictures through libheif. The rows come as coded, at the size of the item's
// "ispe" property, and are turned by the rotation and mirror that the header reader finds, so that
// the picture always agrees with the size the list gives it. The primary picture is decoded whole, as
// libheif decodes; a thumbnail item that the file carries (phones write one) is decoded instead when
// it covers the request.
class HeifDecoder final : public PictureDecoder {
public:
    HeifDecoder(std::unique_ptr<PictureFile> file, const DecodeRequest& request) : m_file(std::move(file)) {
        try {
            open(request);
        } catch (...) {
            release();
            throw;
        }
    }

    ~HeifDecoder() override { release(); }

    void readRow(std::uint32_t* row) override {
        if (!m_image)
            decode();
        std::fill(row, row + m_width, 0u);
        if (m_next < std::min(m_height, m_decodedHeight)) {
            const std::uint8_t* in = m_plane + std::size_t(m_next) * std::size_t(m_stride);
            const int bytes = m_alpha ? 4 : 3;
            for (int x = 0; x < std::min(m_width, m_decodedWidth); ++x, in += bytes) {
                const std::uint32_t a = m_alpha ? in[3] : 0xFF;
                row[x] = a << 24 | std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
            }
        }
        ++m_next;
    }

private:
    void open(const DecodeRequest& request) {
        m_source.file = m_file.get();
        m_context = heif_context_alloc();
        heif_context_set_maximum_image_size_limit(m_context, kMaxSide);
        check(heif_context_read_from_reader(m_context, &kReader, &m_source, nullptr));
        check(heif_context_get_primary_image_handle(m_context, &m_handle));
        m_width = heif_image_handle_get_ispe_width(m_handle);
        m_height = heif_image_handle_get_ispe_height(m_handle);
        checkPixelCount(m_file->path(), m_width, m_height);
        m_orientation = pictureOrientation(m_file->path());
        if (request.coverWidth > 0 || request.coverHeight > 0)
            useThumbnail(request);
        m_alpha = heif_image_handle_has_alpha_channel(m_handle);
        // libheif's planes, the HEVC or AV1 decoder's frames and the interleaved result: about 12 bytes a
        // pixel for a photograph, as measured.
        m_workingBytes = std::int64_t(m_width) * m_height * (m_alpha ? 14 : 13) + 2 * 1024 * 1024;
        m_decodesWhole = true;
    }

    void release() {
        if (m_image)
            heif_image_release(m_image);
        if (m_handle)
            heif_image_handle_release(m_handle);
        if (m_context)
            heif_context_free(m_context);
        m_image = nullptr;
        m_handle = nullptr;
        m_context = nullptr;
    }

    void check(const heif_error& error) const {
        if (error.code != heif_error_Ok)
            failPicture(m_file->path(), QString::fromUtf8(error.message ? error.message : ""));
    }

    // The smallest thumbnail item that, as shown, still covers the request.
    void useThumbnail(const DecodeRequest& request) {
        const int count = heif_image_handle_get_number_of_thumbnails(m_handle);
        if (count <= 0)
            return;
        std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
        heif_image_handle_get_list_of_thumbnail_IDs(m_handle, ids.data(), count);
        heif_image_handle* best = nullptr;
        for (const heif_item_id id : ids) {
            heif_image_handle* thumbnail = nullptr;
            if (heif_image_handle_get_thumbnail(m_handle, id, &thumbnail).code != heif_error_Ok)
                continue;
            const int w = heif_image_handle_get_ispe_width(thumbnail);
            const int h = heif_image_handle_get_ispe_height(thumbnail);
            const bool exchanged = m_orientation >= 5;
            // A thumbnail of another shape (cropped, say) would not show the same picture.
            const bool sameShape = std::abs(std::int64_t(w) * m_height - std::int64_t(h) * m_width) <=
                                   std::max<std::int64_t>(m_width, m_height);
            if (sameShape && (exchanged ? h : w) >= request.coverWidth &&
                (exchanged ? w : h) >= request.coverHeight &&
                (!best || w < heif_image_handle_get_ispe_width(best))) {
                if (best)
                    heif_image_handle_release(best);
                best = thumbnail;
            } else {
                heif_image_handle_release(thumbnail);
            }
        }
        if (!best)
            return;
        heif_image_handle_release(m_handle);
        m_handle = best;
        m_width = heif_image_handle_get_ispe_width(m_handle);
        m_height = heif_image_handle_get_ispe_height(m_handle);
    }

    void decode() {
        heif_decoding_options* options = heif_decoding_options_alloc();
        options->ignore_transformations = 1; // turned by the run, as the header reader finds
        const heif_error error =
            heif_decode_image(m_handle, &m_image, heif_colorspace_RGB,
                              m_alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options);
        heif_decoding_options_free(options);
        check(error);
        m_plane = heif_image_get_plane_readonly(m_image, heif_channel_interleaved, &m_stride);
        m_decodedWidth = heif_image_get_width(m_image, heif_channel_interleaved);
        m_decodedHeight = heif_image_get_height(m_image, heif_channel_interleaved);
        if (!m_plane || m_decodedWidth <= 0 || m_decodedHeight <= 0)
            failPicture(m_file->path(), QCoreApplication::translate("thumbs", "画像の大きさが分かりません"));
        // A writer that put the turned size into "ispe" (as libheif 1.15 does) made a picture whose
        // size disagrees with its header: shown cut or padded it would mislead, so it is refused.
        if (m_decodedWidth != m_width && m_decodedWidth == m_height && m_decodedHeight == m_width)
            failPicture(m_file->path(),
                        QCoreApplication::translate("thumbs", "画像の大きさがヘッダーと合いません（%1 x %2）")
                            .arg(m_decodedWidth)
                            .arg(m_decodedHeight));
        m_damaged = m_decodedWidth < m_width || m_decodedHeight < m_height;
    }

    std::unique_ptr<PictureFile> m_file;
    Source m_source;
    heif_context* m_context = nullptr;
    heif_image_handle* m_handle = nullptr;
    heif_image* m_image = nullptr;
    bool m_alpha = false;
    const std::uint8_t* m_plane = nullptr;
    int m_stride = 0;
    int m_decodedWidth = 0;
    int m_decodedHeight = 0;
    int m_next = 0;
};

} // namespace

std::unique_ptr<PictureDecoder> openHeif(std::unique_ptr<PictureFile> file, const DecodeRequest& request) {
    return std::make_unique<HeifDecoder>(std::move(file), request);
}

} // namespace veldrin::detail
