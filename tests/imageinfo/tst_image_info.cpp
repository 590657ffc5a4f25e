// SPDX-License-Identifier: MIT

#include "picture_bytes.h"
#include "whole_file_jpeg.h"

#include "imageinfo/image_info.h"

#include "drop_root.h"
#include "startup/errors.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace veldrin;
using namespace veldrin::testing;

Q_DECLARE_METATYPE(ImageInfo)

namespace {

// Error column value for a read that returned normally; thrown kinds are stored as int(ErrorKind).
constexpr int NoError = -1;

// Pairs what a read returned with the kind it threw, so one QCOMPARE checks both. After a throw,
// info stays default-constructed.
struct Outcome {
    ImageInfo info;
    int error = NoError;
    bool operator==(const Outcome&) const = default;
};

// Only VeldrinError is caught and turned into its kind; any other exception leaves the test
// function and fails it.
template <typename Read> Outcome outcomeOf(Read read) {
    try {
        return {read(), NoError};
    } catch (const VeldrinError& e) {
        return {{}, int(e.kind())};
    }
}

// QCOMPARE prints mismatching Outcomes through this overload as kind, width x height x depth and
// error. QTest frees the returned string with delete[], which is why qstrdup is used.
char* toString(const Outcome& o) {
    const QByteArray text = QByteArray::number(o.info.ImageKind) + ' ' + QByteArray::number(o.info.Width) +
                            'x' + QByteArray::number(o.info.Height) + 'x' +
                            QByteArray::number(o.info.BitDepth) + " error " + QByteArray::number(o.error);
    return qstrdup(text.constData());
}

// Reads the rchar counter of /proc/self/io, the number of bytes this process has passed through
// read calls, cache hits included. Returns 0 if the line is missing.
std::uint64_t bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    return 0;
}

// Minimal JPEG segments shared by several rows: an APP0 with a 14-byte JFIF body, and a 65-byte
// quantisation table and a 29-byte Huffman table, both filled with one repeated byte.
const QByteArray app0 = jpegSegment(0xE0, QByteArray("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
const QByteArray dqt = jpegSegment(0xDB, QByteArray(65, '\x10'));
const QByteArray dht = jpegSegment(0xC4, QByteArray(29, '\x01'));

} // namespace

class TestImageInfo : public QObject {
    Q_OBJECT
private slots:
    void readers_data();
    void readers();
    void usableFile_data();
    void usableFile();
    void unopenableFileRaisesFileError();
    void jpegMatchesWholeFileScan();
    void largeJpegIsNotReadWhole();

private:
    QTemporaryDir m_dir;
};

// Columns are the file name to write, its bytes, the mode passed to GetImageInfo, the expected
// info as {kind, width, height, depth}, and the expected ErrorKind or NoError. The rows use kind 1
// for BMP, 2 for GIF, 3 for JPEG and 4 for PNG.
void TestImageInfo::readers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("mode");
    QTest::addColumn<ImageInfo>("expected");
    QTest::addColumn<int>("error");

    const int overflow = int(ErrorKind::Overflow);
    const int outOfRange = int(ErrorKind::SubscriptOutOfRange);
    const QByteArray png = pngHeader(800, 600, 8, 2);
    auto row = [](const char* tag, const char* name, const QByteArray& bytes, int mode, ImageInfo expected,
                  int error = NoError) {
        QTest::newRow(tag) << QString::fromUtf8(name) << bytes << mode << expected << error;
    };

    row("bmp", "a.bmp", bmpHeader(640, 480, 24), 0, {1, 640, 480, 24});
    // A negative, top-down BMP height is reported as its magnitude, so -480 reads as 480.
    row("bmp top-down", "a.bmp", bmpHeader(640, std::uint32_t(-480), 32), 0, {1, 640, 480, 32});
    row("bmp largest height", "a.bmp", bmpHeader(1, 0x7FFFFFFF, 8), 1, {1, 1, 0x7FFFFFFF, 8});
    // Width 2^31 and height -2^31 have no positive int form, so they throw Overflow instead of
    // wrapping.
    row("bmp width 2^31", "a.bmp", bmpHeader(0x80000000u, 1, 8), 0, {}, overflow);
    row("bmp height -2^31", "a.bmp", bmpHeader(1, 0x80000000u, 8), 1, {}, overflow);
    // The two signature bytes alone are enough for kind 1, with zero size and depth.
    row("bmp signature only", "a.bmp", "BM", 0, {1, 0, 0, 0});
    // Mode 1 only recognises BMP, so a GIF yields an empty info without an error.
    row("bmp reader on gif", "a.gif", gifHeader(3, 4, 0), 1, {});
    row("gif packed F7", "a.gif", gifHeader(320, 200, 0xF7), 0, {2, 320, 200, 8});
    row("gif packed 00", "a.gif", gifHeader(65535, 1, 0), 2, {2, 65535, 1, 1});
    row("png grey", "a.png", pngHeader(1, 2, 8, 0), 0, {4, 1, 2, 8});
    row("png palette", "a.png", pngHeader(3, 4, 4, 3), 4, {4, 3, 4, 4});
    // PNG depth is bits per sample times channels, 16 x 3 = 48 for RGB, while both colour types
    // with alpha report 0.
    row("png rgb 16", "a.png", pngHeader(5, 6, 16, 2), 0, {4, 5, 6, 48});
    row("png rgba", "a.png", pngHeader(5, 6, 8, 6), 0, {4, 5, 6, 0});
    row("png grey alpha", "a.png", pngHeader(5, 6, 8, 4), 0, {4, 5, 6, 0});
    row("png height 2^31", "a.png", pngHeader(5, 0x80000000u, 8, 2), 0, {}, overflow);
    // Mode 0 goes by content, so PNG bytes under a .jpg name still read as PNG; modes 3 and 5 give
    // nothing for them.
    row("png named jpg", "photo.jpg", png, 0, {4, 800, 600, 24});
    row("png named jpg mode 3", "photo.jpg", png, 3, {});
    row("png named jpg mode 5", "photo.jpg", png, 5, {});
    // Mode 5 matches the .JPEG and .BMP extensions regardless of case. A .tga name gives nothing,
    // and so do modes 6 and -1, which lie outside 0..5.
    row("JPEG capitals mode 5", "PHOTO.JPEG", jpegFile({jpegFrame(0xC0, 64, 48)}), 5, {3, 64, 48, 24});
    row("BMP capitals mode 5", "X.BMP", bmpHeader(7, 9, 1), 5, {1, 7, 9, 1});
    row("other name mode 5", "a.tga", png, 5, {});
    row("mode 6", "a.png", png, 6, {});
    row("mode -1", "a.png", png, -1, {});
    // A file shorter than two bytes, or one whose name starts with a dot, reads as empty in every
    // mode tried; .jpg alone counts as such a dot name.
    row("one byte", "a.bmp", "B", 0, {});
    row("one byte mode 1", "a.bmp", "B", 1, {});
    row("hidden", ".hidden.png", png, 0, {});
    row("hidden mode 4", ".hidden.png", png, 4, {});
    row("named .jpg only", ".jpg", png, 0, {});
    row("unknown signature", "a.bin", "RIFF\0\0\0\0WEBP", 0, {});

    // The frame header is found after APP0, an Exif APP1 and the table segments, each skipped by
    // its length.
    row("jpeg tables before frame", "a.jpg",
        jpegFile({app0, jpegSegment(0xE1, exifPayload(true, 6)), dqt, dht, jpegFrame(0xC0, 640, 480)}), 0,
        {3, 640, 480, 24});
    row("jpeg progressive", "a.jpg", jpegFile({app0, dqt, jpegFrame(0xC2, 1024, 768)}), 0,
        {3, 1024, 768, 24});
    row("jpeg lossless", "a.jpg", jpegFile({jpegFrame(0xC3, 9, 8)}), 3, {3, 9, 8, 24});
    row("jpeg arithmetic", "a.jpg", jpegFile({jpegFrame(0xCB, 10, 11)}), 0, {3, 10, 11, 24});
    // The reader passes over the C5, C8, CC and CF segments and takes the size from the C9 frame,
    // 5x6.
    row("jpeg non-frame C markers skipped", "a.jpg",
        jpegFile({jpegFrame(0xC5, 1, 1), jpegFrame(0xC8, 2, 2), jpegFrame(0xCC, 3, 3), jpegFrame(0xCF, 4, 4),
                  jpegFrame(0xC9, 5, 6)}),
        0, {3, 5, 6, 24});
    row("jpeg without frame", "a.jpg", jpegFile({app0, dqt}), 0, {});
    // A byte other than 0xFF where a marker should start, or an extra 0xFF ahead of the marker,
    // ends the scan with an empty info and no error.
    row("jpeg stray byte", "a.jpg", QByteArray("\xFF\xD8\x00", 3) + jpegFrame(0xC0, 1, 1), 0, {});
    row("jpeg fill bytes", "a.jpg", QByteArray("\xFF\xD8\xFF", 3) + jpegFrame(0xC0, 2, 2), 0, {});
    // A frame whose bytes stop before its size fields throws SubscriptOutOfRange; one ending
    // exactly at the last byte is read, here as 2x1.
    row("jpeg frame cut off", "a.jpg", QByteArray("\xFF\xD8\xFF\xC0\x00\x11\x08\x01", 8), 0, {}, outOfRange);
    row("jpeg frame one byte short", "a.jpg", QByteArray("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x01\x00", 10), 0,
        {}, outOfRange);
    row("jpeg frame ends at last byte", "a.jpg",
        QByteArray("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x01\x00\x02", 11), 0, {3, 2, 1, 24});
    // A frame marker with its length and one more byte throws, while one whose data ends right
    // after the length field gives an empty info.
    row("jpeg frame at length-5", "a.jpg", QByteArray("\xFF\xD8\xFF\xE0\x00\x02\xFF\xC0\x00\x11\x08", 11), 3,
        {}, outOfRange);
    row("jpeg frame at length-4", "a.jpg", QByteArray("\xFF\xD8\xFF\xE0\x00\x02\xFF\xC0\x00\x11", 10), 0, {});
}

void TestImageInfo::readers() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, mode);
    QFETCH(ImageInfo, expected);
    QFETCH(int, error);

    // A fresh folder for each row, so the file takes exactly the row's name.
    QTemporaryDir dir;
    const QString path = writeFile(dir.filePath(name), bytes);
    QVERIFY(!path.isEmpty());
    QCOMPARE(outcomeOf([&] { return GetImageInfo(path, mode); }), (Outcome{expected, error}));

    // Mode 0 reads the head once, and its outcome must match what the single reader that claims
    // the file returns. A reader claims the file by throwing or by setting a kind; if none does,
    // alone stays empty with NoError.
    if (mode == 0) {
        // One pass over the head must give what the reader of the detected format gives alone.
        Outcome alone;
        for (auto reader : {ReadBmpInfo, ReadGifInfo, ReadJpegInfo, ReadPngInfo}) {
            const Outcome o = outcomeOf([&] { return reader(path); });
            if (o.error != NoError || o.info.ImageKind != 0)
                alone = o;
        }
        QCOMPARE(alone, (Outcome{expected, error}));
    }
}

// Only the file's own name counts as hidden, so two.bmp inside .folder stays usable. Folders,
// FIFOs, missing paths and files under two bytes are not usable, while a symlink to a usable file
// is.
void TestImageInfo::usableFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    QTest::newRow("two bytes") << "two.bmp" << true;
    QTest::newRow("one byte") << "one.bmp" << false;
    QTest::newRow("empty") << "empty.bmp" << false;
    QTest::newRow("hidden") << ".two.bmp" << false;
    QTest::newRow("in hidden folder") << ".folder/two.bmp" << true;
    QTest::newRow("folder") << "folder.bmp" << false;
    QTest::newRow("fifo") << "fifo.bmp" << false;
    QTest::newRow("link to file") << "link.bmp" << true;
    QTest::newRow("missing") << "missing.bmp" << false;
}

void TestImageInfo::usableFile() {
    QFETCH(QString, name);
    QFETCH(bool, usable);
    QDir dir(m_dir.path());
    // m_dir lives across rows, so the fixtures are made once, on the first row, and reused by the
    // rest.
    if (!dir.exists(QStringLiteral("two.bmp"))) {
        writeFile(dir.filePath(QStringLiteral("two.bmp")), "BM");
        writeFile(dir.filePath(QStringLiteral("one.bmp")), "B");
        writeFile(dir.filePath(QStringLiteral("empty.bmp")), "");
        writeFile(dir.filePath(QStringLiteral(".two.bmp")), "BM");
        dir.mkpath(QStringLiteral(".folder"));
        writeFile(dir.filePath(QStringLiteral(".folder/two.bmp")), "BM");
        dir.mkpath(QStringLiteral("folder.bmp"));
        // mkfifo must succeed, or the fifo row would be testing a missing path instead.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.bmp"))).constData(), 0600), 0);
        QVERIFY(
            QFile::link(dir.filePath(QStringLiteral("two.bmp")), dir.filePath(QStringLiteral("link.bmp"))));
    }
    const QString path = dir.filePath(name);
    QCOMPARE(IsUsableFile(path), usable);
    // Unusable files read as nothing in every mode, without blocking on the FIFO.
    if (!usable) {
        for (int mode = 0; mode <= 5; ++mode)
            QCOMPARE(GetImageInfo(path, mode), ImageInfo{});
    }
}

void TestImageInfo::unopenableFileRaisesFileError() {
    QTemporaryDir dir;
    // The folder stays searchable and listable for others, so once the user is switched, only the
    // file's own permission bits can deny reading.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ExeOther | QFile::ReadOther));
    const QString path = writeFile(dir.filePath(QStringLiteral("locked.png")), pngHeader(1, 1, 8, 0));
    // Owner write only, with no read bit for anyone.
    QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    // Root ignores permission bits, so the check is made under DropRoot. faccessat with AT_EACCESS
    // tests read access for the effective ids, and the test is skipped while access is still
    // granted.
    DropRoot asNobody;
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) == 0)
        QSKIP("the file stays readable for this user");
    // Every mode from 0 to 5 must throw PermissionDenied rather than return an empty info.
    for (int mode = 0; mode <= 5; ++mode) {
        const Outcome o = outcomeOf([&] { return GetImageInfo(path, mode); });
        QCOMPARE(o.error, int(ErrorKind::PermissionDenied));
    }
}

void TestImageInfo::jpegMatchesWholeFileScan() {
    // A fixed seed makes the 1500 random files the same on every run.
    QRandomGenerator random(20240611);
    QTemporaryDir dir;
    const int markers[] = {0xC0, 0xC2, 0xC4, 0xC8, 0xCB, 0xD8, 0xDA, 0xDB, 0xE0, 0xE1, 0xFE, 0xFF, 0x00};
    for (int round = 0; round < 1500; ++round) {
        // Nine in ten files start with SOI and the rest with EOI; one segment start in twenty gets
        // a random byte instead of 0xFF.
        QByteArray b = random.bounded(10) ? QByteArray("\xFF\xD8", 2) : QByteArray("\xFF\xD9", 2);
        const int segments = random.bounded(8);
        for (int s = 0; s < segments; ++s) {
            b.append(random.bounded(20) ? char(0xFF) : char(random.bounded(256)));
            b.append(char(markers[random.bounded(int(std::size(markers)))]));
            // Mostly honest lengths; sometimes long ones that cross the reader's window.
            const int length = random.bounded(8) ? random.bounded(24) : random.bounded(3000, 9000);
            // The two-byte big-endian length counts itself, so length - 2 body bytes follow and
            // lengths 0 and 1 add none; lengths up to 9000 fit in the field.
            appendBE(b, std::uint32_t(length), 2);
            for (int i = 2; i < length; ++i)
                b.append(char(random.bounded(4) ? random.bounded(256) : 0));
        }
        // Cuts the file to a random size from 0 up to its full length.
        b.truncate(random.bounded(b.size() + 1));
        // A fresh name each round: rewriting one file in place makes ext4 flush it to disk every time.
        const QString path = writeFile(dir.filePath(QStringLiteral("random%1.jpg").arg(round)), b);
        QVERIFY(!path.isEmpty());
        const auto* data = reinterpret_cast<const std::uint8_t*>(b.constData());
        // Files of 0 or 1 byte are not usable, so they must give the empty outcome without
        // consulting the whole-file scan.
        const Outcome expected =
            b.size() > 1 ? outcomeOf([&] { return wholeFileJpegInfo(data, std::size_t(b.size())); })
                         : Outcome{};
        QCOMPARE(outcomeOf([&] { return ReadJpegInfo(path); }), expected);
        // Mode 0 treats the file as JPEG only when it starts with SOI; otherwise the outcome is
        // empty, even where ReadJpegInfo found something.
        QCOMPARE(outcomeOf([&] { return GetImageInfo(path, 0); }),
                 b.startsWith("\xFF\xD8") ? expected : Outcome{});
    }
}

void TestImageInfo::largeJpegIsNotReadWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.jpg"));
    // The head of a 6000x4000 JPEG, followed by zeros out to 50 MiB once resize extends the file.
    QByteArray head = jpegFile({app0, dqt, jpegFrame(0xC0, 6000, 4000)});
    QVERIFY(!writeFile(path, head).isEmpty());
    QVERIFY(QFile::resize(path, 50 * 1024 * 1024));
    // Both reads together must stay under 64 KiB of read traffic, so neither may load the whole 50
    // MiB.
    const std::uint64_t before = bytesReadSoFar();
    QCOMPARE(ReadJpegInfo(path), (ImageInfo{3, 6000, 4000, 24}));
    QCOMPARE(GetImageInfo(path, 0), (ImageInfo{3, 6000, 4000, 24}));
    QVERIFY2(bytesReadSoFar() - before < 64 * 1024, "the picture data was read");
}

QTEST_GUILESS_MAIN(TestImageInfo)
#include "tst_image_info.moc"
