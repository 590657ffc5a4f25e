// SPDX-License-Identifier: MIT

#include "picture_bytes.h"

#include "imageinfo/display_size.h"
#include "imageinfo/tga_loader.h"

#include "scripted_host.h"
#include "startup/settings.h"

#include <QTemporaryDir>
#include <QTest>

using namespace veldrin;
using namespace veldrin::testing;

namespace {

// Every expected error line begins with this prefix; error() below closes it with the full-width
// parenthesis.
const QString ErrorPrefix = QStringLiteral("画像情報取得エラー（");

// An uncompressed 8-bit greyscale TGA (type byte 3 at offset 2, little-endian width and height at
// offsets 12 to 15, depth 8 at 16) followed by width * height pixel bytes, so 200 x 100 gives 18 +
// 20000 bytes.
QByteArray greyTga(int width, int height) {
    QByteArray b(18, '\0');
    b[2] = 3;
    b[12] = char(width & 255), b[13] = char(width >> 8);
    b[14] = char(height & 255), b[15] = char(height >> 8);
    b[16] = 8;
    return b + QByteArray(width * height, '\x55');
}

// An APP0 segment, an APP1 Exif segment carrying the orientation, then a baseline frame with the
// stored width and height; orientations 5, 6 and 8 turn the picture a quarter, so the expected
// picture size swaps, while 3 keeps it.
QByteArray exifJpeg(int width, int height, bool littleEndian, int orientation) {
    return jpegFile({jpegSegment(0xE0, QByteArray("JFIF\0", 5)),
                     jpegSegment(0xE1, exifPayload(littleEndian, orientation)),
                     jpegFrame(0xC0, width, height)});
}

} // namespace

// One temporary folder serves every row; files are written into it by name, so rows that share a
// name overwrite each other.
class TestDisplaySize : public QObject {
    Q_OBJECT
private slots:
    void displaySize_data();
    void displaySize();
    void easySizeType_data();
    void easySizeType();
    void sizeAttr_data();
    void sizeAttr();
    void popupSize_data();
    void popupSize();

private:
    QTemporaryDir m_dir;
};

// Rows where known is false expect the box itself as the display size and 0 x 0 as the picture
// size.
void TestDisplaySize::displaySize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("magnify");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QSize>("display");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("info"); // the error text on the information line, if any

    // An empty info means the run must put no text on the information line at all.
    auto row = [](const char* tag, const char* name, const QByteArray& bytes, const char* box, bool magnify,
                  bool known, QSize display, QSize picture, const QString& info = QString()) {
        QTest::newRow(tag) << QString::fromUtf8(name) << bytes << QString::fromUtf8(box) << magnify << known
                           << display << picture << info;
    };
    // {F}: the file's path. Every error names the file and a reason.
    const auto error = [](const char* reason) {
        return ErrorPrefix + QStringLiteral("{F}: ") + QString::fromUtf8(reason) + u'）';
    };
    // 640 x 480 into 100 x 100: the factor is the smaller of 100/640 and 100/480, 0.15625, giving
    // 100 x 75.
    row("landscape", "a.gif", gifHeader(640, 480, 0), "100,100", false, true, {100, 75}, {640, 480});
    row("portrait", "a.png", pngHeader(480, 640, 8, 2), "100,100", false, true, {75, 100}, {480, 640});
    row("small kept", "a.bmp", bmpHeader(50, 40, 24), "100,100", false, true, {50, 40}, {50, 40});
    row("small magnified", "a.bmp", bmpHeader(50, 40, 24), "100,100", true, true, {100, 80}, {50, 40});
    row("wide", "a.gif", gifHeader(333, 100, 0), "100,100", false, true, {100, 30}, {333, 100});
    // 150 x 100 scaled by 100/150 gives a height of 66.67, rounded to 67.
    row("rounded", "a.gif", gifHeader(150, 100, 0), "100,100", false, true, {100, 67}, {150, 100});
    // 2000 x 10 scaled by 0.05 gives a height of 0.5, which would round to 0; the result is held
    // at 1.
    row("thin keeps a pixel", "a.gif", gifHeader(2000, 10, 0), "100,100", false, true, {100, 1}, {2000, 10});
    row("box size", "a.gif", gifHeader(100, 100, 0), "100,100", false, true, {100, 100}, {100, 100});
    row("box size magnified", "a.gif", gifHeader(100, 100, 0), "100,100", true, true, {100, 100}, {100, 100});
    row("same proportions", "a.gif", gifHeader(200, 100, 0), "120,60", false, true, {120, 60}, {200, 100});
    // The factor comes from the box as typed; only the results are rounded, halves to even.
    row("fractional box", "a.gif", gifHeader(100, 300, 0), "50.5,1000", true, true, {50, 152}, {100, 300});
    row("box 0 wide", "a.gif", gifHeader(640, 480, 0), "0,100", false, true, {0, 100}, {640, 480});
    // 102400 x 76400 is the largest accepted bitmap; the next two rows step one past each bound.
    row("largest bmp", "a.bmp", bmpHeader(102400, 76400, 24), "100,100", false, true, {100, 75},
        {102400, 76400});
    row("bmp too wide", "a.bmp", bmpHeader(102401, 10, 24), "100,100", false, false, {100, 100}, {0, 0},
        error("画像の大きさ（102401 x 10）が範囲外です。"));
    row("bmp too high", "a.bmp", bmpHeader(10, 76401, 24), "100,100", false, false, {100, 100}, {0, 0},
        error("画像の大きさ（10 x 76401）が範囲外です。"));
    row("gif 0x0", "a.gif", gifHeader(0, 0, 0), "90,80", false, false, {90, 80}, {0, 0},
        error("画像の大きさ（0 x 0）が範囲外です。"));
    row("not a picture", "a.jpg", "text file", "90,80", false, false, {90, 80}, {0, 0},
        error("画像の形式を判別できません。"));
    row("overflow", "a.bmp", bmpHeader(0x80000000u, 1, 24), "100,100", false, false, {100, 100}, {0, 0},
        error("オーバーフローしました。"));
    row("cut-off frame", "a.jpg", QByteArray("\xFF\xD8\xFF\xC0\x00\x11\x08\x01", 8), "100,100", false, false,
        {100, 100}, {0, 0}, error("インデックスが有効範囲にありません。"));
    // The upper-case extension still selects the TGA path.
    row("tga", "a.TGA", greyTga(200, 100), "100,100", false, true, {100, 50}, {200, 100});
    // A TGA is measured by its header and the checks of its decoder, without its pixels.
    row("tga cut short", "b.tga", greyTga(200, 100).left(18 + 5000), "100,100", false, true, {100, 50},
        {200, 100});
    row("failed tga", "a.tga", "not a tga file", "100,100", false, false, {100, 100}, {0, 0},
        error("TGA ファイルを読み込めません。"));
    row("jpeg turned, little-endian", "a.jpg", exifJpeg(640, 480, true, 6), "100,100", false, true, {75, 100},
        {480, 640});
    row("jpeg turned, big-endian", "a.jpg", exifJpeg(640, 480, false, 8), "100,100", false, true, {75, 100},
        {480, 640});
    row("jpeg upside down", "a.jpg", exifJpeg(640, 480, false, 3), "100,100", false, true, {100, 75},
        {640, 480});
    row("jpeg transposed", "a.jpg", exifJpeg(300, 30, true, 5), "100,100", false, true, {10, 100}, {30, 300});
}

// Builds default settings for the temporary folder with only the box and the magnify flag changed,
// so each row depends on nothing else.
void TestDisplaySize::displaySize() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, box);
    QFETCH(bool, magnify);
    QFETCH(bool, known);
    QFETCH(QSize, display);
    QFETCH(QSize, picture);
    QFETCH(QString, info);

    Settings record = defaultSettings(m_dir.path() + u'/');
    record.SUMSIZE = box;
    record.SPICMAGNIF = magnify ? QStringLiteral("1") : QStringLiteral("0");
    RecordSettingsAccess settings(record);
    ScriptedHost host;
    // Counts processEvents calls: a row with an error line must cause exactly one round, a row
    // without one none.
    int eventRounds = 0;
    host.onProcessEvents([&] { ++eventRounds; });
    const QString path = writeFile(m_dir.filePath(name), bytes);
    const DisplaySize size = GetDisplaySize(path, settings, host);
    QCOMPARE(size.SizeKnown, known);
    QCOMPARE(QSize(size.DisplayWidth, size.DisplayHeight), display);
    QCOMPARE(QSize(size.PictureWidth, size.PictureHeight), picture);
    // {F} in the expected text is replaced by the path the file was written to.
    QCOMPARE(host.infoTexts(), info.isEmpty()
                                   ? QStringList()
                                   : QStringList{QString(info).replace(QStringLiteral("{F}"), path)});
    QCOMPARE(eventRounds, info.isEmpty() ? 0 : 1);
}

// Only 0, 1 and 2 are accepted; an empty value or any other number gives -1.
void TestDisplaySize::easySizeType_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("type");
    QTest::newRow("fixed") << "0" << 0;
    QTest::newRow("width first") << "1" << 1;
    QTest::newRow("height first") << "2" << 2;
    QTest::newRow("none") << "" << -1;
    QTest::newRow("out of range") << "3" << -1;
}

void TestDisplaySize::easySizeType() {
    QFETCH(QString, value);
    QFETCH(int, type);
    Settings record = defaultSettings(QStringLiteral("/"));
    record.EASYSIZE = value;
    RecordSettingsAccess settings(record);
    QCOMPARE(GetEasySizeType(settings), type);
}

// Type 0 writes both attributes, 1 only the width, 2 only the height; any other type gives an
// empty string.
void TestDisplaySize::sizeAttr_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("attr");
    // A 1920 x 1080 screen at 96 dpi is 28800 x 16200 twips; five times that is the limit.
    QTest::newRow("both") << 120 << 90 << 0 << "WIDTH=120 HEIGHT=90";
    QTest::newRow("width only") << 120 << 90 << 1 << "WIDTH=120";
    QTest::newRow("height only") << 120 << 90 << 2 << "HEIGHT=90";
    QTest::newRow("no type") << 120 << 90 << -1 << "";
    QTest::newRow("unknown type") << 120 << 90 << 3 << "";
    // A dimension that is zero or negative empties the result even when that dimension would not
    // be printed, as the negative-height row with type 1 shows.
    QTest::newRow("zero width") << 0 << 90 << 0 << "";
    QTest::newRow("negative height") << 120 << -1 << 1 << "";
    QTest::newRow("widest") << 144000 << 1 << 0 << "WIDTH=144000 HEIGHT=1";
    QTest::newRow("too wide") << 144001 << 1 << 0 << "";
    QTest::newRow("highest") << 1 << 81000 << 2 << "HEIGHT=81000";
    QTest::newRow("too high") << 1 << 81001 << 2 << "";
}

void TestDisplaySize::sizeAttr() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, type);
    QFETCH(QString, attr);
    // The screen is passed as width, height and horizontal and vertical dpi, so limits follow from
    // the screen rather than from fixed numbers.
    QCOMPARE(MakeSizeAttr(width, height, type, ScreenSize{1920, 1080, 96, 96}), attr);
}

// The window is the picture plus 40 on each side, capped at the screen less 50 wide and 70 high:
// 640 x 480 becomes 680 x 520, and on an 800 x 600 screen the cap is 750 x 530.
void TestDisplaySize::popupSize_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::newRow("fits") << QSize(640, 480) << QSize(1920, 1080) << QSize(680, 520);
    QTest::newRow("just fits") << QSize(640, 480) << QSize(730, 590) << QSize(680, 520);
    QTest::newRow("too large") << QSize(1024, 768) << QSize(800, 600) << QSize(750, 530);
    // INT_MAX plus the margin must not wrap around; the cap still yields 750 x 530.
    QTest::newRow("largest int") << QSize(INT_MAX, INT_MAX) << QSize(800, 600) << QSize(750, 530);
}

void TestDisplaySize::popupSize() {
    QFETCH(QSize, picture);
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    int width = picture.width();
    int height = picture.height();
    // FitPopupSize changes width and height in place, so copies of the picture size are passed.
    FitPopupSize(width, height, ScreenSize{screen.width(), screen.height(), 96, 96});
    QCOMPARE(QSize(width, height), window);
}

QTEST_GUILESS_MAIN(TestDisplaySize)
#include "tst_display_size.moc"
