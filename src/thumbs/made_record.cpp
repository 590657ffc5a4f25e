// SPDX-License-Identifier: MIT

#include "thumbs/made_record.h"

#include "startup/native_name.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veldrin {
namespace {

// Every record begins with these bytes, and recordIn rejects any comment segment that does not, so
// a foreign JPEG comment is never taken for a record.
const QByteArray kPrefix = QByteArrayLiteral("VELDRIN ");

// The modification time is written as seconds, a dot and nanoseconds padded to nine digits, so
// seconds 12 with nanoseconds 5 gives "modified=12.000000005" and records stay byte-comparable.
QByteArray sourcePart(const SourceIdentity& source) {
    // The name as its bytes, percent-encoded, so that any name fits the one-line record.
    return " source=" + toNativeName(source.name).toPercentEncoding() +
           " size=" + QByteArray::number(source.size) +
           " modified=" + QByteArray::number(source.modifiedSeconds) + '.' +
           QByteArray::number(static_cast<qlonglong>(source.modifiedNanoseconds)).rightJustified(9, '0');
}

QByteArray header(const char* kind) {
    // Because the format version is part of the bytes, a record made under another
    // kMadeFormatVersion never compares equal to one made now.
    return kPrefix + QByteArray::number(kMadeFormatVersion) + ' ' + kind;
}

} // namespace

// The folder is joined to the name with no separator in between, so it must already end with one;
// the identity keeps only the bare name, and a failed stat or anything but a regular file gives no
// identity.
std::optional<SourceIdentity> identityOf(const QString& folder, const QString& name) {
    struct stat st {};
    if (::stat(toNativeName(QString(folder + name)).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return SourceIdentity{name, static_cast<std::int64_t>(st.st_size),
                          static_cast<std::int64_t>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

QByteArray thumbnailRecord(const SourceIdentity& source, int width, int height, int stretchMode, int quality,
                           bool progressive) {
    // For 160 by 120, mode 1, quality 85 and baseline output the text after the header reads "
    // 160x120 mode=1 quality=85 progressive=0 source=..." followed by the source part.
    return header("thumbnail") + ' ' + QByteArray::number(width) + 'x' + QByteArray::number(height) +
           " mode=" + QByteArray::number(stretchMode) + " quality=" + QByteArray::number(quality) +
           " progressive=" + (progressive ? "1" : "0") + sourcePart(source);
}

QByteArray conversionRecord(const SourceIdentity& source, int quality, bool progressive) {
    return header("conversion") + " quality=" + QByteArray::number(quality) +
           " progressive=" + (progressive ? "1" : "0") + sourcePart(source);
}

// Finds the record as the first comment segment among the leading segments of a complete JPEG, or
// nothing.
std::optional<QByteArray> recordIn(const QString& path) {
    int fd;
    do {
        // O_NONBLOCK keeps the open from waiting on a FIFO or device; the fstat below then rejects
        // anything that is not a regular file.
        fd = ::open(toNativeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return std::nullopt;
    // Closes the descriptor on every return path below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Eight bytes is the least that can hold the start marker, one segment header and the end
    // marker.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 8)
        return std::nullopt;
    // Our files hold the record right after the JPEG's own header segment, in the first bytes.
    std::array<unsigned char, 1024> head{};
    const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
    unsigned char tail[2] = {};
    // The last two bytes must be the end-of-image marker.
    if (n < 8 || ::pread(fd, tail, 2, st.st_size - 2) != 2 || tail[0] != 0xFF || tail[1] != 0xD9)
        return std::nullopt; // cut short: not a complete file of ours
    if (head[0] != 0xFF || head[1] != 0xD8)
        return std::nullopt;
    // Each segment is 0xFF, a marker byte and a big-endian length that counts its own two bytes
    // but not the marker.
    ssize_t p = 2;
    while (p + 4 <= n && head[static_cast<std::size_t>(p)] == 0xFF) {
        const unsigned char marker = head[static_cast<std::size_t>(p) + 1];
        const int length = head[static_cast<std::size_t>(p) + 2] << 8 | head[static_cast<std::size_t>(p) + 3];
        // A segment must end inside the bytes read: at p 2 with length 16 it spans bytes 2 to 19
        // and the next starts at 20, while a comment reaching past the 1024 read bytes gives no
        // record.
        if (length < 2 || p + 2 + length > n)
            return std::nullopt;
        if (marker == 0xFE) {
            // The payload starts after the marker and length bytes and is length minus two bytes
            // long.
            QByteArray comment(reinterpret_cast<const char*>(head.data()) + p + 4, length - 2);
            if (!comment.startsWith(kPrefix))
                return std::nullopt;
            return comment;
        }
        // Application segments are skipped; any other marker before a comment ends the search.
        if (marker < 0xE0 || marker > 0xEF)
            return std::nullopt; // past the application segments: no record
        p += 2 + length;
    }
    return std::nullopt;
}

} // namespace veldrin
