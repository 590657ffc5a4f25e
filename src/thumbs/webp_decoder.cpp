// SPDX-License-Identifier: MIT

#include "decoders.h"

#include "imageinfo/exif_orientation.h"

#include <QCoreApplication>

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace veldrin::detail {
namespace {

QString statusText(VP8StatusCode status) {
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return QCoreApplication::translate("thumbs", "メモリが不足しています。");
    case VP8_STATUS_NOT_ENOUGH_DATA:
        return QCoreApplication::translate("thumbs", "データが途中で終わっているか壊れています");
    default:
        return QCoreApplication::translate("thumbs", "WebP のデータが壊れています");
    }
}

// A WebP picture, decoded whole by libwebp at the smallest of 1/8, 1/4, 1/2 and its own size that
// still covers the request (the library scales while it decodes); an animation gives its first frame,
// laid on the canvas at its place. The file itself is held while it decodes, as libwebp wants it.
class WebpDecoder final : public PictureDecoder {
public:
    WebpDecoder(std::unique_ptr<PictureFile> file, const DecodeRequest& request) : m_file(std::move(file)) {
        // The first bytes tell the sizes; the file is read whole only once its memory is reserved.
        const QByteArray& head = m_file->head();
        WebPBitstreamFeatures features;
        if (WebPGetFeatures(reinterpret_cast<const std::uint8_t*>(head.constData()),
                            static_cast<std::size_t>(head.size()), &features) != VP8_STATUS_OK)
            failPicture(m_file->path(), statusText(VP8_STATUS_BITSTREAM_ERROR));
        m_orientation = pictureOrientation(m_file->path());
        m_animated = features.has_animation;
        if (m_animated) {
            m_width = features.width; // the canvas
            m_height = features.height;
            checkPixelCount(m_file->path(), m_width, m_height);
            // The canvas and the first frame, at most as large.
            m_workingBytes = m_file->size() + std::int64_t(m_width) * m_height * 8;
            m_decodesWhole = true;
            return;
        }
        checkPixelCount(m_file->path(), features.width, features.height);
        const int d = shrinkDenominator(features.width, features.height, m_orientation, request);
        m_width = (features.width + d - 1) / d;
        m_height = (features.height + d - 1) / d;
        m_scaled = d > 1;
        // A lossless picture is decoded whole before it is scaled; a lossy one macroblock row by row.
        const bool lossless = features.format == 2;
        m_workingBytes = m_file->size() + std::int64_t(m_width) * m_height * 4 +
                         (lossless ? std::int64_t(features.width) * features.height * 4
                                   : std::int64_t(features.width) * 64) +
                         1024 * 1024;
        m_decodesWhole = true;
    }

    ~WebpDecoder() override {
        if (m_demux)
            WebPDemuxDelete(m_demux);
    }

    void readRow(std::uint32_t* row) override {
        if (m_pixels.empty())
            decode();
        if (m_next < m_height)
            std::copy_n(m_pixels.begin() + std::ptrdiff_t(m_next) * m_width, m_width, row);
        else
            std::fill(row, row + m_width, 0u);
        ++m_next;
    }

private:
    void decodeInto(const std::uint8_t* bytes, std::size_t size, int width, int height, int x, int y) {
        WebPDecoderConfig config;
        if (!WebPInitDecoderConfig(&config))
            failPicture(m_file->path(), statusText(VP8_STATUS_OUT_OF_MEMORY));
        config.output.colorspace = MODE_BGRA;
        if (m_scaled) {
            config.options.use_scaling = 1;
            config.options.scaled_width = width;
            config.options.scaled_height = height;
            // Smooth chroma and the deblocking filter leave nothing that survives a reduction of four
            // or more; the filter's own thread lets a lone decode use a second core.
            if (WebPGetFeatures(bytes, size, &config.input) == VP8_STATUS_OK &&
                std::int64_t(width) * 4 <= config.input.width &&
                std::int64_t(height) * 4 <= config.input.height) {
                config.options.no_fancy_upsampling = 1;
                config.options.bypass_filtering = 1;
            }
            config.options.use_threads = 1;
        }
        const VP8StatusCode status = WebPDecode(bytes, size, &config);
        if (status != VP8_STATUS_OK) {
            WebPFreeDecBuffer(&config.output);
            failPicture(m_file->path(), statusText(status));
        }
        const WebPRGBABuffer& out = config.output.u.RGBA;
        for (int r = 0; r < config.output.height && y + r < m_height; ++r) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(out.rgba + std::size_t(r) * out.stride);
            for (int c = 0; c < config.output.width && x + c < m_width; ++c)
                m_pixels[std::size_t(y + r) * m_width + std::size_t(x + c)] = in[c];
        }
        WebPFreeDecBuffer(&config.output);
    }

    void decode() {
        m_data = m_file->readAll();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_data.constData());
        const auto size = static_cast<std::size_t>(m_data.size());
        m_pixels.assign(std::size_t(m_width) * std::size_t(m_height), 0u);
        if (!m_animated) {
            decodeInto(bytes, size, m_width, m_height, 0, 0);
        } else {
            const WebPData data{bytes, size};
            m_demux = WebPDemux(&data);
            if (!m_demux)
                failPicture(m_file->path(), statusText(VP8_STATUS_BITSTREAM_ERROR));
            WebPIterator frame;
            if (!WebPDemuxGetFrame(m_demux, 1, &frame))
                failPicture(m_file->path(), statusText(VP8_STATUS_BITSTREAM_ERROR));
            decodeInto(frame.fragment.bytes, frame.fragment.size, frame.width, frame.height, frame.x_offset,
                       frame.y_offset);
            WebPDemuxReleaseIterator(&frame);
        }
    }

    std::unique_ptr<PictureFile> m_file;
    QByteArray m_data;
    WebPDemuxer* m_demux = nullptr;
    bool m_animated = false;
    bool m_scaled = false;
    std::vector<std::uint32_t> m_pixels;
    int m_next = 0;
};

} // namespace

std::unique_ptr<PictureDecoder> openWebp(std::unique_ptr<PictureFile> file, const DecodeRequest& request) {
    return std::make_unique<WebpDecoder>(std::move(file), request);
}

} // namespace veldrin::detail
