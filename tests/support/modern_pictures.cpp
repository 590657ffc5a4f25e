// SPDX-License-Identifier: MIT

#include "modern_pictures.h"

#include <QFile>

#include <libheif/heif.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

// x265, which libheif encodes HEIC with, keeps a few blocks of every encoder it opens until the
// process ends; a sanitizer build's leak check is told so and still sees everything else.
extern "C" const char* __lsan_default_suppressions() {
    // Each line is one suppression; only leaks whose stack passes through the libx265 library are
    // hidden.
    return "leak:libx265.so\n";
}

namespace veldrin::test {
namespace {

using Rgba = std::array<std::uint8_t, 4>;
// Yellow is none of the quadrant colours, so it marks the thumbnail, the second animation frame
// and the second TIFF page.
constexpr Rgba kYellow{255, 255, 0, 255};

// Straight RGBA rows of the four quadrants; transparentCorner makes the white one transparent black.
std::vector<std::uint8_t> quadrants(int w, int h, bool transparentCorner = false) {
    // The quadrant index is twice the lower-half flag plus the right-half flag: 0 red, 1 green, 2
    // blue, 3 white or transparent. In a 64 by 64 picture, pixel (40, 10) has index 0 * 2 + 1 and
    // is green. In odd sizes, the middle row and column fall in the lower and right halves.
    const Rgba colours[4] = {{255, 0, 0, 255},
                             {0, 255, 0, 255},
                             {0, 0, 255, 255},
                             transparentCorner ? Rgba{0, 0, 0, 0} : Rgba{255, 255, 255, 255}};
    // The size is computed in size_t, so width times height times 4 cannot overflow int.
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::memcpy(&rgba[(std::size_t(y) * w + x) * 4], colours[(y >= h / 2) * 2 + (x >= w / 2)].data(),
                        4);
    return rgba;
}

std::vector<std::uint8_t> filled(int w, int h, Rgba colour) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        std::memcpy(&rgba[i], colour.data(), 4);
    return rgba;
}

// True only when the file opened and every byte was written; QFile closes the file when f goes out
// of scope.
bool save(const QString& path, const std::uint8_t* data, std::size_t size) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

// HEIF ---------------------------------------------------------------------------------------------

heif_image* heifImage(const std::vector<std::uint8_t>& rgba, int w, int h, bool alpha) {
    // The input always has four bytes per pixel; with alpha false, only the first three of each
    // are copied. Rows are placed by the stride libheif reports, which may exceed the row width.
    heif_image* image = nullptr;
    heif_image_create(w, h, heif_colorspace_RGB,
                      alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, w, h, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const int bytes = alpha ? 4 : 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::memcpy(plane + y * stride + x * bytes, &rgba[(std::size_t(y) * w + x) * 4],
                        std::size_t(bytes));
    return image;
}

// Some libheif versions write the turned size into the "ispe" property, which holds the coded one;
// the file is mended to what phones and the standard write.
bool mendSpatialExtent(const QString& path) {
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* coded = nullptr;
    heif_decoding_options* options = heif_decoding_options_alloc();
    // Decoding without turning gives the coded width and height, which the ispe property should
    // hold.
    options->ignore_transformations = 1;
    bool ok =
        heif_context_read_from_file(context, QFile::encodeName(path).constData(), nullptr).code ==
            heif_error_Ok &&
        heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
        heif_decode_image(handle, &coded, heif_colorspace_RGB, heif_chroma_interleaved_RGB, options).code ==
            heif_error_Ok;
    const int w = ok ? heif_image_get_width(coded, heif_channel_interleaved) : 0;
    const int h = ok ? heif_image_get_height(coded, heif_channel_interleaved) : 0;
    // A mend is needed only when ispe holds the coded size crossed over; a square picture looks
    // the same either way.
    const bool swapped = ok && heif_image_handle_get_ispe_width(handle) == h &&
                         heif_image_handle_get_ispe_height(handle) == w && w != h;
    heif_decoding_options_free(options);
    if (coded)
        heif_image_release(coded);
    if (handle)
        heif_image_handle_release(handle);
    heif_context_free(context);
    // When nothing needs mending the result is true; a failed decode gives false.
    if (!ok || !swapped)
        return ok;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    // The first occurrence of the four letters is taken as the property. at + 16 is the end of its
    // height field: 4 bytes of name, 4 of version and flags, 4 of width and 4 of height.
    const qsizetype at = bytes.indexOf("ispe");
    if (at < 0 || at + 16 > bytes.size())
        return false;
    // Version and flags, then the width and the height as 32-bit numbers.
    const QByteArray width = bytes.mid(at + 8, 4);
    // The width is copied first because the first replace overwrites it. The file keeps its
    // length, so writing over it from the start needs no truncation.
    bytes.replace(at + 8, 4, bytes.mid(at + 12, 4)).replace(at + 12, 4, width);
    return f.seek(0) && f.write(bytes) == bytes.size();
}

bool writeHeif(const QString& path, heif_compression_format format, heif_orientation orientation,
               bool thumbnail, bool alpha) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    bool ok = heif_context_get_encoder_for_format(context, format, &encoder).code == heif_error_Ok;
    if (ok) {
        // Quality 90 on libheif's 0 to 100 scale, used by the lossy encoders.
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_encoding_options* options = heif_encoding_options_alloc();
        options->image_orientation = orientation;
        heif_image* image =
            heifImage(quadrants(kModernWidth, kModernHeight, alpha), kModernWidth, kModernHeight, alpha);
        heif_image_handle* handle = nullptr;
        ok = heif_context_encode_image(context, image, encoder, options, &handle).code == heif_error_Ok;
        if (ok && thumbnail) {
            // A thumbnail of another colour, so that a test sees which of the two was decoded.
            heif_image* yellow =
                heifImage(filled(kModernWidth, kModernHeight, kYellow), kModernWidth, kModernHeight, false);
            // The thumbnail is scaled to fit within 160 pixels.
            ok =
                heif_context_encode_thumbnail(context, yellow, handle, encoder, options, 160, nullptr).code ==
                heif_error_Ok;
            heif_image_release(yellow);
        }
        if (handle)
            heif_image_handle_release(handle);
        heif_image_release(image);
        heif_encoding_options_free(options);
        heif_encoder_release(encoder);
        ok = ok &&
             heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok;
    }
    heif_context_free(context);
    // Only turned pictures need the ispe mend; for them, a failed mend fails the whole write.
    return ok && (orientation == heif_orientation_normal || mendSpatialExtent(path));
}

// WebP ---------------------------------------------------------------------------------------------

bool writeWebp(const QString& path, bool lossless, int orientation) {
    // Orientation 1 writes the plain encoder output; any other value wraps it with an EXIF chunk.
    const std::vector<std::uint8_t> rgba = quadrants(kModernWidth, kModernHeight);
    std::uint8_t* out = nullptr;
    const std::size_t size =
        lossless ? WebPEncodeLosslessRGBA(rgba.data(), kModernWidth, kModernHeight, kModernWidth * 4, &out)
                 : WebPEncodeRGBA(rgba.data(), kModernWidth, kModernHeight, kModernWidth * 4, 90, &out);
    bool ok = size > 0;
    if (ok && orientation != 1) {
        // A little-endian TIFF structure with the one tag, as cameras write the EXIF chunk.
        const std::uint8_t exif[] = {
            'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, std::uint8_t(orientation),
            0,   0,   0,  0, 0, 0, 0};
        const WebPData image{out, size};
        // copy_data 1 makes the mux copy the picture bytes, so out is still freed by WebPFree at
        // the end.
        WebPMux* mux = WebPMuxCreate(&image, 1);
        const WebPData chunk{exif, sizeof exif};
        WebPData assembled{};
        ok = mux && WebPMuxSetChunk(mux, "EXIF", &chunk, 1) == WEBP_MUX_OK &&
             WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK && save(path, assembled.bytes, assembled.size);
        WebPDataClear(&assembled);
        WebPMuxDelete(mux);
    } else if (ok) {
        ok = save(path, out, size);
    }
    WebPFree(out);
    return ok;
}

bool writeAnimatedWebp(const QString& path) {
    // Default options and config are used. If either fails to initialise, no encoder has been made
    // yet.
    WebPAnimEncoderOptions options;
    WebPConfig config;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config))
        return false;
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(kModernWidth, kModernHeight, &options);
    bool ok = encoder != nullptr;
    // Frame timestamps are in milliseconds: the quadrant frame starts at 0 and the yellow one at
    // 100.
    int time = 0;
    for (const std::vector<std::uint8_t>& frame :
         {quadrants(kModernWidth, kModernHeight), filled(kModernWidth, kModernHeight, kYellow)}) {
        WebPPicture picture;
        // Once a step fails, later frames skip initialisation and the loop ends.
        ok = ok && WebPPictureInit(&picture);
        if (!ok)
            break;
        picture.width = kModernWidth;
        picture.height = kModernHeight;
        picture.use_argb = 1;
        ok = WebPPictureImportRGBA(&picture, frame.data(), kModernWidth * 4) &&
             WebPAnimEncoderAdd(encoder, &picture, time, &config);
        WebPPictureFree(&picture);
        time += 100;
    }
    WebPData data{};
    // The closing add with no picture sets the end time to 200, giving the last frame its 100 ms
    // duration.
    ok = ok && WebPAnimEncoderAdd(encoder, nullptr, time, nullptr) &&
         WebPAnimEncoderAssemble(encoder, &data) && save(path, data.bytes, data.size);
    WebPDataClear(&data);
    if (encoder)
        WebPAnimEncoderDelete(encoder);
    return ok;
}

// TIFF ---------------------------------------------------------------------------------------------

void tiffPage(TIFF* tiff, int w, int h, int orientation, int tile) {
    // 8-bit RGB, contiguous, LZW. A positive tile gives square tiles; otherwise the page uses
    // strips of 16 rows.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, orientation);
    if (tile > 0) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, tile);
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    }
}

// Drops the fourth byte of every pixel, turning RGBA into the packed RGB the pages use.
std::vector<std::uint8_t> rgb(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        out.insert(out.end(), &rgba[i], &rgba[i] + 3);
    return out;
}

// Each page sets its fields, writes its data and ends with TIFFWriteDirectory, which begins the
// next page in the same file.
bool writeTiff(const QString& path, bool twoPages, int orientation, int tile) {
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    bool ok = true;
    const int w = kModernWidth, h = kModernHeight;
    const std::vector<std::uint8_t> pages[2] = {rgb(quadrants(w, h)), rgb(filled(w, h, kYellow))};
    for (int page = 0; page < (twoPages ? 2 : 1) && ok; ++page) {
        tiffPage(tiff, w, h, orientation, tile);
        std::vector<std::uint8_t> buffer;
        if (tile > 0) {
            buffer.resize(std::size_t(TIFFTileSize(tiff)));
            // Width and height must be multiples of tile, since each tile copies tile full rows of
            // tile pixels. For tile 16, the tile at x 16, y 32 takes its third row from byte (34 *
            // w + 16) * 3.
            for (int y = 0; y < h && ok; y += tile)
                for (int x = 0; x < w && ok; x += tile) {
                    for (int r = 0; r < tile; ++r)
                        std::memcpy(&buffer[std::size_t(r) * tile * 3],
                                    &pages[page][(std::size_t(y + r) * w + x) * 3], std::size_t(tile) * 3);
                    ok = TIFFWriteTile(tiff, buffer.data(), std::uint32_t(x), std::uint32_t(y), 0, 0) > 0;
                }
        } else {
            // Strip mode writes one scanline at a time; the cast is needed because
            // TIFFWriteScanline takes a non-const buffer.
            for (int y = 0; y < h && ok; ++y)
                ok = TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(&pages[page][std::size_t(y) * w * 3]),
                                       std::uint32_t(y), 0) == 1;
        }
        // The page directory is written only when all of its data was.
        ok = ok && TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return ok;
}

} // namespace

// Writes a TIFF whose tags declare width by height pixels in one uncompressed strip, while the
// strip holds only 64 zero bytes. The declared size can therefore far exceed the data.
bool writeClaimingTiff(const QString& path, int width, int height) {
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    tiffPage(tiff, width, height, ORIENTATION_TOPLEFT, 0);
    // These override the LZW compression and 16-row strips that tiffPage set.
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
    std::uint8_t row[64] = {};
    const bool ok = TIFFWriteRawStrip(tiff, 0, row, sizeof row) > 0 && TIFFWriteDirectory(tiff);
    TIFFClose(tiff);
    return ok;
}

// folder must end with a separator, since names are appended to it directly. The chain stops at
// the first failed write and then returns an empty list, leaving earlier files in place. On
// success the names come back in write order.
QStringList writeModernPictures(const QString& folder) {
    const bool ok =
        writeHeif(folder + "thumbnail.heic", heif_compression_HEVC, heif_orientation_normal, true, false) &&
        writeHeif(folder + "plain.heic", heif_compression_HEVC, heif_orientation_normal, false, false) &&
        writeHeif(folder + "rotated.heic", heif_compression_HEVC, heif_orientation_rotate_90_cw, false,
                  false) &&
        writeHeif(folder + "alpha.avif", heif_compression_AV1, heif_orientation_normal, false, true) &&
        writeWebp(folder + "lossless.webp", true, 1) && writeWebp(folder + "rotated.webp", false, 6) &&
        writeAnimatedWebp(folder + "animated.webp") &&
        writeTiff(folder + "pages.tif", true, ORIENTATION_TOPLEFT, 0) &&
        writeTiff(folder + "tiled.tif", false, ORIENTATION_TOPLEFT, 16) &&
        writeTiff(folder + "rotated.tif", false, ORIENTATION_RIGHTTOP, 0);
    if (!ok)
        return {};
    return {"thumbnail.heic", "plain.heic",    "rotated.heic", "alpha.avif", "lossless.webp",
            "rotated.webp",   "animated.webp", "pages.tif",    "tiled.tif",  "rotated.tif"};
}

} // namespace veldrin::test
