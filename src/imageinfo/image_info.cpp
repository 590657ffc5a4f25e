// SPDX-License-Identifier: MIT

#include "imageinfo/image_info.h"
#include "imageinfo/file_facts.h"

#include "file_access.h"
#include "readers.h"

#include "startup/errors.h"
#include "startup/native_name.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>

namespace veldrin {

namespace detail {

// A file shorter than the buffer leaves count below its size; readers that look further must check
// count.
Head readHead(const OpenFile& file) {
    Head head;
    head.count = file.readAt(0, head.bytes.data(), head.bytes.size());
    return head;
}

// Values above 0x7FFFFFFF, such as 0x80000000, throw through throwOverflow instead of turning
// negative.
std::int32_t toInt32(std::uint32_t value) {
    if (value > 0x7FFFFFFFu)
        throwOverflow();
    return static_cast<std::int32_t>(value);
}

} // namespace detail

namespace {

// One open and one read serve the signature and the fixed headers; a format that needs more reads
// on from there.
detail::Measured bySignature(const detail::OpenFile& file, const detail::Head& head) {
    // The first reader in table order whose signature matches wins; no match gives an empty
    // Measured.
    for (const detail::FormatReader& reader : detail::formatReaders()) {
        if (reader.matches(head))
            return reader.read(file, head);
    }
    return {};
}

detail::Measured readWith(std::int32_t kind, const QString& fileName) {
    const detail::OpenFile file = detail::openUsableFile(fileName);
    if (!file.isOpen())
        return {};
    // The reader is called without a signature check here; each reader checks its own.
    // openUsableFile may throw for a usable file that will not open.
    return detail::readerOf(kind)->read(file, detail::readHead(file));
}

} // namespace

// With folderFd given, the name is taken relative to that folder; otherwise the joined path is
// relative to the current directory. Failures end up in statusError or infoError, not in
// exceptions.
FileFacts readFileFacts(int folderFd, const QString& folder, const QString& fileName, bool header) {
    FileFacts facts;
    const QString path = folder + fileName;
    const QByteArray name = toNativeName(folderFd >= 0 ? fileName : path);
    const int at = folderFd >= 0 ? folderFd : AT_FDCWD;
    const auto keep = [&](const struct stat& st) {
        facts.statusKnown = true;
        facts.size = static_cast<std::int64_t>(st.st_size);
        facts.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec);
        facts.modifiedNanoseconds = st.st_mtim.tv_nsec;
    };
    struct stat st {};
    if (!header) {
        if (::fstatat(at, name.constData(), &st, 0) == 0)
            keep(st);
        else
            facts.statusError = errno;
        return facts;
    }
    // When the header is wanted, the file is opened first and then examined through its
    // descriptor, so the status describes the file that was opened.
    const int fd = detail::openForReadingAt(at, name);
    if (fd < 0) {
        const int openErrno = errno;
        if (::fstatat(at, name.constData(), &st, 0) != 0) {
            facts.statusError = errno;
            return facts;
        }
        keep(st);
        // Only a file that the folder shows as usable but that refuses to open is an error.
        if (detail::isUsableStatus(st) && !detail::isHiddenName(path))
            facts.infoError = fileError(openErrno, path, false).description();
        return facts;
    }
    // Owned from here so every return below closes the descriptor.
    detail::OpenFile file(fd, 0);
    if (::fstat(fd, &st) != 0) {
        facts.statusError = errno;
        return facts;
    }
    keep(st);
    if (!detail::isUsableStatus(st) || detail::isHiddenName(path))
        return facts;
    // Rewrapped with the length from fstat, which readers use to bound their reads; the old object
    // was released, so the move assignment closes nothing.
    file = detail::OpenFile(file.release(), facts.size);
    try {
        const detail::Measured measured = bySignature(file, detail::readHead(file));
        facts.info = measured.info;
        facts.orientation = measured.orientation;
    } catch (const VeldrinError& e) {
        facts.info = {};
        facts.infoError = e.description();
    } catch (const std::exception& e) {
        facts.info = {};
        facts.infoError = QString::fromLocal8Bit(e.what());
    }
    return facts;
}

// At most the head buffer's size is copied; a shorter input leaves count smaller.
std::int32_t kindOfSignature(const std::uint8_t* head, std::size_t size) {
    detail::Head h;
    h.count = std::min(size, h.bytes.size());
    std::copy_n(head, h.count, h.bytes.begin());
    for (const detail::FormatReader& reader : detail::formatReaders()) {
        if (reader.matches(h))
            return reader.kind;
    }
    return image_kind::Unknown;
}

// The same rule as openUsableFile and isUsableStatus, but by stat on the path, without opening the
// file.
bool IsUsableFile(const QString& FileName) {
    if (FileName.isEmpty() || detail::isHiddenName(FileName))
        return false;
    struct stat st;
    return ::stat(toNativeName(FileName).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 1;
}

ImageInfo ReadBmpInfo(const QString& FileName) {
    return readWith(image_kind::Bmp, FileName).info;
}

ImageInfo ReadGifInfo(const QString& FileName) {
    return readWith(image_kind::Gif, FileName).info;
}

ImageInfo ReadPngInfo(const QString& FileName) {
    return readWith(image_kind::Png, FileName).info;
}

ImageInfo ReadJpegInfo(const QString& FileName) {
    return readWith(image_kind::Jpeg, FileName).info;
}

ImageInfo ReadWebpInfo(const QString& FileName) {
    return readWith(image_kind::Webp, FileName).info;
}

ImageInfo ReadTiffInfo(const QString& FileName) {
    return readWith(image_kind::Tiff, FileName).info;
}

ImageInfo ReadHeifInfo(const QString& FileName) {
    return readWith(image_kind::Heif, FileName).info;
}

ImageInfo GetImageInfo(const QString& FileName, DetectMode detectMode) {
    switch (detectMode) {
    // Mode 0 picks the reader by signature; modes 1 to 4 force BMP, GIF, JPEG and PNG.
    case 0: {
        const detail::OpenFile file = detail::openUsableFile(FileName);
        if (!file.isOpen())
            return {};
        return bySignature(file, detail::readHead(file)).info;
    }
    case 1:
        return ReadBmpInfo(FileName);
    case 2:
        return ReadGifInfo(FileName);
    case 3:
        return ReadJpegInfo(FileName);
    case 4:
        return ReadPngInfo(FileName);
    // Mode 5 goes by extension, ignoring case: "A.JPEG" lowers to "a.jpeg" and is read as JPEG; an
    // unknown extension gives an empty ImageInfo.
    case 5: {
        const QString name = FileName.toLower();
        if (name.endsWith(u".bmp"))
            return ReadBmpInfo(FileName);
        if (name.endsWith(u".gif"))
            return ReadGifInfo(FileName);
        if (name.endsWith(u".jpg") || name.endsWith(u".jpeg"))
            return ReadJpegInfo(FileName);
        if (name.endsWith(u".png"))
            return ReadPngInfo(FileName);
        if (name.endsWith(u".webp"))
            return ReadWebpInfo(FileName);
        if (name.endsWith(u".tif") || name.endsWith(u".tiff"))
            return ReadTiffInfo(FileName);
        if (name.endsWith(u".heic") || name.endsWith(u".heif") || name.endsWith(u".avif"))
            return ReadHeifInfo(FileName);
        return {};
    }
    default:
        return {};
    }
}

} // namespace veldrin
