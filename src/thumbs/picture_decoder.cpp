// SPDX-License-Identifier: MIT

#include "thumbs/picture_decoder.h"

#include <QCoreApplication>

#include "decoders.h"

#include "imageinfo/image_info.h"
#include "startup/errors.h"
#include "startup/native_name.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veldrin {
namespace detail {

// A throwing constructor runs no destructor, so each failure below closes the descriptor itself
// before throwing.
PictureFile::PictureFile(const QString& path) : m_path(path) {
    const QByteArray native = toNativeName(path);
    do {
        m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        throw fileError(errno, displayName(path), false);
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        const int error = errno;
        ::close(m_fd);
        throw fileError(error, displayName(path), false);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(m_fd);
        throw VeldrinError(
            ErrorKind::Other,
            QCoreApplication::translate("thumbs", "画像ファイルではありません（%1）").arg(displayName(path)));
    }
    if (info.st_size == 0) {
        ::close(m_fd);
        throw VeldrinError(
            ErrorKind::Other,
            QCoreApplication::translate("thumbs", "画像ファイルが空です（%1）").arg(displayName(path)));
    }
    m_size = info.st_size;
    m_head.resize(256);
    // The header holds up to 256 bytes, fewer when the file is shorter or a read fails.
    m_head.resize(static_cast<qsizetype>(readAt(0, m_head.data(), 256)));
}

PictureFile::~PictureFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

// Loops until the whole size arrives, the file ends or a read fails, retrying interruptions; a
// short count means end or error, and a negative offset reads nothing.
std::size_t PictureFile::readAt(std::int64_t offset, void* buffer, std::size_t size) const {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size && offset >= 0) {
        const ssize_t n = ::pread(m_fd, out + done, size - done, static_cast<off_t>(offset) + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t PictureFile::read(void* buffer, std::size_t size) {
    // Sequential reads advance only by the bytes actually received.
    const std::size_t n = readAt(m_position, buffer, size);
    m_position += static_cast<std::int64_t>(n);
    return n;
}

QByteArray PictureFile::readAll() const {
    QByteArray data(static_cast<qsizetype>(m_size), Qt::Uninitialized);
    // The size comes from the fstat at construction, so a file that shrank since then yields only
    // what is still there.
    data.resize(static_cast<qsizetype>(readAt(0, data.data(), static_cast<std::size_t>(m_size))));
    return data;
}

void failPicture(const QString& path, const QString& reason) {
    throw VeldrinError(ErrorKind::Other,
                       QCoreApplication::translate("thumbs", "画像を読み込めません: %1（%2）")
                           .arg(reason, displayName(path)));
}

void checkPixelCount(const QString& path, std::int64_t width, std::int64_t height) {
    if (width < 1 || height < 1)
        failPicture(path, QCoreApplication::translate("thumbs", "画像の大きさ（%1 x %2）が範囲外です。")
                              .arg(QString::number(width), QString::number(height)));
    // The product is taken in 64 bits, so even sides near the int range do not overflow.
    if (width * height > kMaxStreamedPixels) {
        throw VeldrinError(ErrorKind::Other,
                           QCoreApplication::translate("thumbs", "画像が大きすぎます（%1: %2 x %3）")
                               .arg(displayName(path), QString::number(width), QString::number(height)));
    }
}

// Returns the largest of 8, 4 and 2 at which the reduced picture still covers the requested size
// as shown: 4000 by 3000, upright, asked for 400 by 300 gives 8, since 500 by 375 still covers it.
int shrinkDenominator(int width, int height, int orientation, const DecodeRequest& request) {
    if (request.coverWidth <= 0 && request.coverHeight <= 0)
        return 1;
    // Orientations 5 to 8 exchange the sides, so stored height is compared with the requested
    // width.
    const bool exchanged = orientation >= 5;
    for (const int d : {8, 4, 2}) {
        const int w = (width + d - 1) / d;
        const int h = (height + d - 1) / d;
        if ((exchanged ? h : w) >= request.coverWidth && (exchanged ? w : h) >= request.coverHeight)
            return d;
    }
    return 1;
}

namespace {

struct Format {
    std::int32_t kind;
    DecoderFactory open;
};

// The decoders by the format the header readers tell from the signature; anything else is left to
// the platform's image reader. A further format is one more row, with its decoder's own file.
const std::array<Format, 7> kFormats{{
    {image_kind::Jpeg, openJpeg},
    {image_kind::Png, openPng},
    {image_kind::Gif, openGif},
    {image_kind::Bmp, openBmp},
    {image_kind::Webp, openWebp},
    {image_kind::Tiff, openTiff},
    {image_kind::Heif, openHeif},
}};

} // namespace
} // namespace detail

std::unique_ptr<PictureDecoder> openPicture(const QString& path, const DecodeRequest& request) {
    if (path.endsWith(QLatin1String(".tga"), Qt::CaseInsensitive))
        return detail::openTga(path);
    auto file = std::make_unique<detail::PictureFile>(path);
    // The signature is read from the header bytes gathered when the file was opened.
    std::int32_t kind = kindOfSignature(reinterpret_cast<const std::uint8_t*>(file->head().constData()),
                                        static_cast<std::size_t>(file->head().size()));
    // AVIF pictures go to the same decoder as HEIF ones.
    if (kind == image_kind::Avif)
        kind = image_kind::Heif;
    for (const detail::Format& format : detail::kFormats) {
        if (format.kind == kind)
            return format.open(std::move(file), request);
    }
    // A signature with no row in kFormats falls back to the platform's image reader.
    return detail::openWithQt(std::move(file), request);
}

} // namespace veldrin
