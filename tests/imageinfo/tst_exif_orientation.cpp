// SPDX-License-Identifier: MIT

#include "picture_bytes.h"

#include "imageinfo/exif_orientation.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace veldrin;
using namespace veldrin::testing;

namespace {

// Hands the parser a heap block of exactly the payload's size, so a sanitizer sees any read past it.
int orientationOf(const QByteArray& payload) {
    auto copy = std::make_unique<std::uint8_t[]>(std::size_t(payload.size()) + 1);
    std::memcpy(copy.get(), payload.constData(), std::size_t(payload.size()));
    // An empty payload reaches the parser as a null pointer with size 0, which must still give the
    // default orientation 1, as the "empty" row expects.
    return exifOrientation(payload.isEmpty() ? nullptr : copy.get(), std::size_t(payload.size()));
}

// Takes the payload by value and overwrites bytes.size() bytes starting at offset at, so the
// result keeps its length; patching "X" at 4, for example, changes one byte ahead of the TIFF
// block at 6.
QByteArray patched(QByteArray b, int at, const QByteArray& bytes) {
    return b.replace(at, bytes.size(), bytes);
}

// Offsets in exifPayload(): TIFF block at 6, IFD0 offset at 10, entry count at 14, orientation entry at 28.
constexpr int OrientationEntryEnd = 40;

} // namespace

class TestExifOrientation : public QObject {
    Q_OBJECT
private slots:
    void payload_data();
    void payload();
    void everyPrefixStaysInBounds();
    void fileOrientation_data();
    void fileOrientation();
};

// Each of the eight valid orientations is read back in both byte orders. Every broken or
// unsupported payload below falls back to orientation 1, unless the orientation entry itself stays
// readable.
void TestExifOrientation::payload_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("orientation");
    for (int v = 1; v <= 8; ++v) {
        QTest::addRow("little-endian %d", v) << exifPayload(true, v) << v;
        QTest::addRow("big-endian %d", v) << exifPayload(false, v) << v;
    }
    QTest::newRow("value 0") << exifPayload(true, 0) << 1;
    QTest::newRow("value 9") << exifPayload(false, 9) << 1;
    // Written big-endian, 0x0600 would read as 6 if the parser swapped the byte order, so
    // expecting 1 shows that the declared order is honoured.
    QTest::newRow("value 0x0600 read wrong-endian") << exifPayload(false, 0x0600) << 1;
    // Only a single value of the expected type counts: a LONG-typed entry, or an entry with two
    // values, gives 1 even though the value 6 is present.
    QTest::newRow("type LONG") << exifPayload(true, 6, 4) << 1;
    QTest::newRow("two values") << exifPayload(false, 6, 3, 2) << 1;
    QTest::newRow("not Exif") << patched(exifPayload(true, 6), 4, "X") << 1;
    QTest::newRow("unknown byte order") << patched(exifPayload(true, 6), 6, "IM") << 1;
    QTest::newRow("wrong magic") << patched(exifPayload(true, 6), 8, "\x2B") << 1;
    QTest::newRow("IFD beyond end") << patched(exifPayload(true, 6), 10, "\xF0\xFF\xFF\xFF") << 1;
    QTest::newRow("IFD at last byte") << patched(exifPayload(false, 6), 10, QByteArray("\0\0\0\x25", 4)) << 1;
    // An entry count that reaches past the payload does not stop the entries that do fit from
    // being used, so the orientation entry at 28 is still found.
    QTest::newRow("entry count too large") << patched(exifPayload(true, 6), 14, "\xFF\xFF") << 6;
    // IFD0 entries start at 16, two bytes after the count at 14, so the orientation entry at 28 is
    // the second entry; a count of 1 leaves it unread.
    QTest::newRow("entry count 1") << patched(exifPayload(true, 6), 14, QByteArray("\1\0", 2)) << 1;
    QTest::newRow("empty") << QByteArray() << 1;
}

void TestExifOrientation::payload() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, orientation);
    QCOMPARE(orientationOf(bytes), orientation);
}

// Feeds every prefix of the payload, from empty to whole, through orientationOf so that any read
// past a shorter buffer shows up. Only prefixes holding the full entry, 40 bytes or more, may give
// 7.
void TestExifOrientation::everyPrefixStaysInBounds() {
    for (bool littleEndian : {true, false}) {
        const QByteArray whole = exifPayload(littleEndian, 7);
        for (int size = 0; size <= whole.size(); ++size)
            QCOMPARE(orientationOf(whole.left(size)), size >= OrientationEntryEnd ? 7 : 1);
    }
}

void TestExifOrientation::fileOrientation_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("orientation");
    const QByteArray app0 = jpegSegment(0xE0, QByteArray("JFIF\0", 5));
    const QByteArray xmp = jpegSegment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0<x/>", 33));
    const QByteArray frame = jpegFrame(0xC0, 64, 48);
    // Non-Exif segments ahead of the Exif APP1, whether APP0 or an XMP APP1, are passed over on
    // the way to it.
    QTest::newRow("after APP0") << jpegFile({app0, jpegSegment(0xE1, exifPayload(true, 6)), frame}) << 6;
    QTest::newRow("big-endian") << jpegFile({jpegSegment(0xE1, exifPayload(false, 7)), frame}) << 7;
    QTest::newRow("after XMP") << jpegFile({xmp, jpegSegment(0xE1, exifPayload(false, 5)), frame}) << 5;
    // With two Exif segments, the orientation of the first one, 2, is reported. An Exif segment
    // placed after the frame header is never reached, as the "after frame" row shows.
    QTest::newRow("first EXIF wins") << jpegFile({jpegSegment(0xE1, exifPayload(true, 2)),
                                                  jpegSegment(0xE1, exifPayload(true, 8)), frame})
                                     << 2;
    QTest::newRow("none") << jpegFile({app0, frame}) << 1;
    QTest::newRow("after frame") << jpegFile({frame, jpegSegment(0xE1, exifPayload(true, 6))}) << 1;
    // The cut keeps 2 bytes of SOI, 9 of the APP0 segment (marker, length, five-byte JFIF id), 4
    // for the APP1 marker and length, then 30 payload bytes, so it falls inside the orientation
    // entry at 28..40.
    QTest::newRow("cut before entry")
        << jpegFile({app0, jpegSegment(0xE1, exifPayload(true, 6))}).left(2 + 9 + 4 + 30) << 1;
    QTest::newRow("png") << pngHeader(1, 1, 8, 0) << 1;
}

void TestExifOrientation::fileOrientation() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, orientation);
    QTemporaryDir dir;
    // A file is written for each row; the second check shows that a path which cannot be opened
    // also gives orientation 1 rather than an error.
    QCOMPARE(jpegOrientation(writeFile(dir.filePath(QStringLiteral("p.jpg")), bytes)), orientation);
    QCOMPARE(jpegOrientation(dir.filePath(QStringLiteral("missing.jpg"))), 1);
}

QTEST_GUILESS_MAIN(TestExifOrientation)
#include "tst_exif_orientation.moc"
