// SPDX-License-Identifier: MIT

#include "fuzz_entries.h"

#include "whole_file_jpeg.h"

#include "imageinfo/exif_orientation.h"
#include "imageinfo/image_info.h"
#include "imageinfo/tga_loader.h"

#include "startup/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace veldrin::fuzz {

// Computed once per process; the process id in the name gives each fuzzing process its own file,
// and an exit handler removes it.
const QString& scratchPath() {
    static const QString path = [] {
        // Memory-backed when possible: rewriting a file in place on ext4 flushes it on every input.
        const QString folder = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                  : QDir::tempPath();
        QString p = folder + QStringLiteral("/veldrin-fuzz-%1.bin").arg(::getpid());
        // Static so that the capture-less exit handler can still reach the encoded name after this
        // lambda returns.
        static const QByteArray encoded = QFile::encodeName(p);
        std::atexit([] { ::unlink(encoded.constData()); });
        return p;
    }();
    return path;
}

// The file is truncated and created with mode 0600 before each write. The loop resumes short
// writes; a write that returns 0 or fails ends it, and the result is then false.
bool writeScratch(const std::uint8_t* data, std::size_t size) {
    const QByteArray path = QFile::encodeName(scratchPath());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    ::close(fd);
    return done == size;
}

namespace {

// A reader's result, or the kind of the VeldrinError it raised with an empty info; -1 means no
// error. The defaulted equality compares both fields.
struct Outcome {
    ImageInfo info;
    int error = -1;
    bool operator==(const Outcome&) const = default;
};

// Only VeldrinError becomes an outcome; any other exception leaves this function.
template <typename Read> Outcome outcomeOf(Read read) {
    try {
        return {read(), -1};
    } catch (const VeldrinError& e) {
        return {{}, int(e.kind())};
    }
}

// An input shorter than the signature never matches.
bool startsWith(const std::uint8_t* data, std::size_t size, std::initializer_list<std::uint8_t> signature) {
    if (size < signature.size())
        return false;
    std::size_t i = 0;
    for (std::uint8_t b : signature) {
        if (data[i++] != b)
            return false;
    }
    return true;
}

// A reader's result must equal what signature detection gives for a file of its format.
bool sameAsDetected(ImageInfo (*reader)(const QString&), bool hasSignature) {
    const Outcome alone = outcomeOf([&] { return reader(scratchPath()); });
    const Outcome detected = outcomeOf([&] { return GetImageInfo(scratchPath(), 0); });
    // With a matching signature the reader must agree with GetImageInfo, errors included. Without
    // one, the reader must report kind 0 and raise nothing.
    return hasSignature ? alone == detected : alone.info.ImageKind == 0 && alone.error == -1;
}

bool checkJpeg(const std::uint8_t* data, std::size_t size) {
    const Outcome alone = outcomeOf([&] { return ReadJpegInfo(scratchPath()); });
    // The whole-file scan reads bytes 0 and 1, so it runs only from 2 bytes up. For 0 or 1 bytes
    // the expected outcome is the empty info with no error.
    const Outcome whole =
        size > 1 ? outcomeOf([&] { return testing::wholeFileJpegInfo(data, size); }) : Outcome{};
    if (alone != whole)
        return false;
    if (!sameAsDetected(ReadJpegInfo, startsWith(data, size, {0xFF, 0xD8})))
        return false;
    const int fromFile = jpegOrientation(scratchPath());
    const int fromBytes = exifOrientation(data, size);
    // Each orientation must lie in 1 to 8 on its own; the two need not be equal.
    return fromFile >= 1 && fromFile <= 8 && fromBytes >= 1 && fromBytes <= 8;
}

// The readers of today's formats: as detected, and an orientation that is one of the eight.
bool checkModern(ImageInfo (*reader)(const QString&), const std::uint8_t* data, std::size_t size,
                 std::initializer_list<std::int32_t> kinds) {
    const std::int32_t kind = kindOfSignature(data, size);
    // For example, the HEIF target claims bytes detected as Avif as well as Heif.
    const bool ours = std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    // Bytes that carry two signatures ("II*\0ftypheic") are read by each reader as its own; detection
    // takes the first format of its table.
    if ((ours || kind == image_kind::Unknown) && !sameAsDetected(reader, ours))
        return false;
    // Checked for every input, whatever its detected kind.
    const int orientation = pictureOrientation(scratchPath());
    return orientation >= 1 && orientation <= 8;
}

bool checkTga(std::size_t size) {
    const std::optional<Bitmap> bitmap = LoadTGA(scratchPath());
    // A file the loader rejects passes.
    if (!bitmap)
        return true;
    // Widened to 64 bits so that width times height cannot overflow. A 100-byte file allows 12,800
    // pixels. A 2000 x 1000 result (2,000,000 pixels) exceeds both that and 1,048,576, so it
    // fails.
    const std::uint64_t pixels = std::uint64_t(bitmap->width) * std::uint64_t(bitmap->height);
    // The decoder's allocation bound: 128 pixels a byte of the file, or a picture of at most 1 MiB.
    if (bitmap->isNull() || bitmap->pixels.size() != pixels ||
        (pixels > 128 * std::uint64_t(size) && pixels > (std::uint64_t(1) << 20)))
        return false;
    // Every decoded pixel must carry 0xFF in its top byte.
    for (std::uint32_t p : bitmap->pixels) {
        if (p >> 24 != 0xFF)
            return false;
    }
    return true;
}

} // namespace

const char* targetName(Target target) {
    switch (target) {
    case Target::ReadBmp:
        return "read_bmp";
    case Target::ReadGif:
        return "read_gif";
    case Target::ReadJpeg:
        return "read_jpeg";
    case Target::ReadPng:
        return "read_png";
    case Target::LoadTga:
        return "load_tga";
    case Target::ReadWebp:
        return "read_webp";
    case Target::ReadTiff:
        return "read_tiff";
    case Target::ReadHeif:
        return "read_heif";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

bool runTarget(Target target, const std::uint8_t* data, std::size_t size) {
    // Every check reads the scratch file, so a failed write stops the process rather than checking
    // stale contents.
    if (!writeScratch(data, size))
        std::abort();
    switch (target) {
    case Target::ReadBmp:
        // The magic-byte prefix decides whether detection must agree with the reader or the reader
        // must report nothing.
        return sameAsDetected(ReadBmpInfo, startsWith(data, size, {0x42, 0x4D}));
    case Target::ReadGif:
        return sameAsDetected(ReadGifInfo, startsWith(data, size, {0x47, 0x49, 0x46}));
    case Target::ReadPng:
        return sameAsDetected(ReadPngInfo, startsWith(data, size, {0x89, 0x50, 0x4E, 0x47}));
    case Target::ReadJpeg:
        return checkJpeg(data, size);
    case Target::LoadTga:
        return checkTga(size);
    case Target::ReadWebp:
        return checkModern(ReadWebpInfo, data, size, {image_kind::Webp});
    case Target::ReadTiff:
        return checkModern(ReadTiffInfo, data, size, {image_kind::Tiff});
    case Target::ReadHeif:
        return checkModern(ReadHeifInfo, data, size, {image_kind::Heif, image_kind::Avif});
    }
    // A false result makes the libFuzzer entry point abort.
    return false;
}

} // namespace veldrin::fuzz
