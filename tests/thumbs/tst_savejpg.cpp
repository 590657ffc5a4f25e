// SPDX-License-Identifier: MIT

#include "thumbs/jpeg_library.h"

#include "drop_root.h"
#include "savejpg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <turbojpeg.h>

#include <csignal>
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/stat.h>

using veldrin::Bitmap;
using veldrin::JpegLibrary;

namespace {

// Path of the module under test, supplied as a compile definition; the same path feeds both
// `JpegLibrary::load` and the direct `dlopen`.
const QString modulePath = QStringLiteral(VELDRIN_SAVEJPG_PATH);

// Blocks of distinct colours with a diagonal ramp inside, so channel order and placement both show.
Bitmap testPicture(int width, int height) {
    Bitmap b{width, height, {}};
    b.pixels.reserve(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t r = x < width / 2 ? 0xE0 : 0x20;
            // Green rises along the diagonal and stays below 255, since (x+y) peaks at
            // width+height-2. For 64x48, pixel (0,0) gives r=0xE0, g=0, b=0x30.
            const std::uint32_t g = std::uint32_t((x + y) * 255 / (width + height));
            const std::uint32_t bl = y < height / 2 ? 0x30 : 0xD0;
            b.pixels.push_back(0xFF000000u | r << 16 | g << 8 | bl);
        }
    }
    return b;
}

// Noise compresses badly, so the file is many times larger than a small size limit.
Bitmap noisePicture(int width, int height) {
    Bitmap b{width, height, {}};
    // The fixed seed makes every run produce the same noise, so the file size is reproducible.
    std::uint32_t state = 12345;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1664525u + 1013904223u;
        // A linear congruential step; shifting right by 8 leaves 24 bits, which fill R, G and B
        // while alpha is forced opaque.
        b.pixels.push_back(0xFF000000u | (state >> 8));
    }
    return b;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty array, which then fails the header check or the byte
    // comparison that follows.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Result of reading only the JPEG header; `ok` is false when TurboJPEG rejects the data, and width
// and height then stay 0.
struct Header {
    bool ok = false;
    int width = 0;
    int height = 0;
};

Header jpegHeader(const QByteArray& jpeg) {
    Header h;
    tjhandle t = tjInitDecompress();
    int subsampling = 0, colourspace = 0;
    // TurboJPEG returns 0 on success; subsampling and colourspace are read only because the call
    // requires somewhere to put them.
    h.ok = tjDecompressHeader3(t, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                               static_cast<unsigned long>(jpeg.size()), &h.width, &h.height, &subsampling,
                               &colourspace) == 0;
    tjDestroy(t);
    return h;
}

// Decodes to 0xRRGGBB pixels, top row first.
std::vector<std::uint32_t> decodeRgb(const QByteArray& jpeg, int width, int height) {
    // Three bytes per pixel, one row after another with no padding, because the pitch passed below
    // is exactly width*3.
    std::vector<unsigned char> rgb(std::size_t(width) * height * 3);
    tjhandle t = tjInitDecompress();
    const int rc = tjDecompress2(t, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                 static_cast<unsigned long>(jpeg.size()), rgb.data(), width, width * 3,
                                 height, TJPF_RGB, 0);
    tjDestroy(t);
    // A failed decode returns an empty vector, which callers catch by comparing its size with the
    // source.
    if (rc != 0)
        return {};
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        out.push_back(std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    return out;
}

// The marker segments before the first scan, as (marker, payload) pairs.
QList<QPair<int, QByteArray>> segments(const QByteArray& jpeg) {
    QList<QPair<int, QByteArray>> list;
    // Position 2 skips the SOI marker. The walk assumes that each segment starts right where the
    // previous one ends, with no fill bytes between them.
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size() && std::uint8_t(jpeg[pos]) == 0xFF) {
        const int marker = std::uint8_t(jpeg[pos + 1]);
        // The big-endian length counts its own two bytes. The payload is therefore length-2 bytes
        // from pos+4, and the next marker is at pos+2+length.
        const int length = std::uint8_t(jpeg[pos + 2]) << 8 | std::uint8_t(jpeg[pos + 3]);
        list.append({marker, jpeg.mid(pos + 4, length - 2)});
        // SOS (0xDA) is the last segment collected; after it comes entropy-coded data, which has
        // no length field to follow.
        if (marker == 0xDA)
            break;
        pos += 2 + length;
    }
    return list;
}

// The first value of the luminance quantisation table (table 0), -1 when there is none.
int firstLuminanceQuantiser(const QByteArray& jpeg) {
    // Only DQT (0xDB) segments are searched, and only those before the first scan are reached.
    for (const auto& [marker, payload] : segments(jpeg)) {
        if (marker != 0xDB)
            continue;
        qsizetype p = 0;
        while (p < payload.size()) {
            // The high nibble of each table header gives precision: 0 means 8-bit entries,
            // otherwise 16-bit big-endian entries.
            const int precision = std::uint8_t(payload[p]) >> 4;
            const int table = std::uint8_t(payload[p]) & 0x0F;
            if (table == 0)
                return precision == 0 ? std::uint8_t(payload[p + 1])
                                      : std::uint8_t(payload[p + 1]) << 8 | std::uint8_t(payload[p + 2]);
            // A DQT segment may hold several tables; each one takes a header byte plus 64 entries
            // of 1 or 2 bytes.
            p += 1 + 64 * (precision == 0 ? 1 : 2);
        }
    }
    return -1;
}

QStringList entries(const QString& folder) {
    // Hidden and system entries are listed too, so a leftover temporary file, even a dot-file,
    // makes the list non-empty.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// Tests go through `JpegLibrary` for ordinary saves and through the raw exported function for
// arguments a `Bitmap` cannot express.
class TestSaveJpg : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void writesAJpegOfTheGivenSize_data();
    void writesAJpegOfTheGivenSize();
    void keepsColoursAndPlaces();
    void readsRowsAStrideApart();
    void progressiveFlagChoosesTheFrameType_data();
    void progressiveFlagChoosesTheFrameType();
    void qualityScalesTheQuantisers_data();
    void qualityScalesTheQuantisers();
    void refusesBadArguments_data();
    void refusesBadArguments();
    void replacesAnOlderFile();
    void writesNonAsciiNames();
    void missingFolderFails();
    void readOnlyFolderFails();
    void fullDiskKeepsTheOldFile();
    void keepsItsHelpersPrivate();
    void loadFailures_data();
    void loadFailures();
    void moveKeepsTheModule();

private:
    // Optional because loading happens in `initTestCase`, after construction. Every later test
    // dereferences it, relying on the `QVERIFY2` there.
    std::optional<JpegLibrary> m_library;
    // A second, separate handle on the same module. It is closed in `cleanupTestCase` and is the
    // only source of `m_save`.
    void* m_raw = nullptr;
    DCSavetoJPEGFunction m_save = nullptr;
    QTemporaryDir m_dir;
};

void TestSaveJpg::initTestCase() {
    QVERIFY(m_dir.isValid());
    QString error;
    m_library = JpegLibrary::load(modulePath, &error);
    QVERIFY2(m_library.has_value(), qPrintable(error));
    // The raw function reaches the arguments that a Bitmap never produces.
    m_raw = ::dlopen(QFile::encodeName(modulePath).constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY(m_raw);
    m_save = reinterpret_cast<DCSavetoJPEGFunction>(::dlsym(m_raw, "DCSavetoJPEG"));
    QVERIFY(m_save);
}

// Only the raw handle is closed here; `m_library` releases its own module when the test object is
// destroyed.
void TestSaveJpg::cleanupTestCase() {
    if (m_raw)
        ::dlclose(m_raw);
}

void TestSaveJpg::writesAJpegOfTheGivenSize_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("progressive");
    QTest::newRow("1x1") << 1 << 1 << false;
    // Neither side is a multiple of 8, so the encoder must cope with incomplete blocks.
    QTest::newRow("7x5, partial blocks") << 7 << 5 << false;
    QTest::newRow("100x75 thumbnail") << 100 << 75 << false;
    QTest::newRow("100x75 progressive") << 100 << 75 << true;
    QTest::newRow("17x300 tall") << 17 << 300 << true;
    QTest::newRow("641x479 odd sides") << 641 << 479 << false;
}

void TestSaveJpg::writesAJpegOfTheGivenSize() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, progressive);
    const QString path = m_dir.filePath(QStringLiteral("size_%1x%2.jpg").arg(width).arg(height));
    // A return of 0 means success throughout these tests; any other value is a failure code.
    QCOMPARE(m_library->save(testPicture(width, height), path, 75, progressive), 0);
    const Header h = jpegHeader(readFile(path));
    QVERIFY(h.ok);
    QCOMPARE(h.width, width);
    QCOMPARE(h.height, height);
}

void TestSaveJpg::keepsColoursAndPlaces() {
    const Bitmap source = testPicture(64, 48);
    const QString path = m_dir.filePath(QStringLiteral("colours.jpg"));
    QCOMPARE(m_library->save(source, path, 95, false), 0);
    const std::vector<std::uint32_t> decoded = decodeRgb(readFile(path), 64, 48);
    QCOMPARE(decoded.size(), source.pixels.size());
    // Samples the centre of each 8x8 block, at x = 4, 12, …, 60, away from the colour edges that
    // JPEG blurs. At quality 95, each channel may drift by at most 8.
    for (int y = 4; y < 48; y += 8) {
        for (int x = 4; x < 64; x += 8) {
            const std::uint32_t want = source.at(x, y);
            const std::uint32_t got = decoded[std::size_t(y) * 64 + x];
            for (int shift : {16, 8, 0}) {
                const int diff = int((want >> shift) & 0xFF) - int((got >> shift) & 0xFF);
                QVERIFY2(std::abs(diff) <= 8, qPrintable(QStringLiteral("pixel %1,%2: %3 for %4")
                                                             .arg(x)
                                                             .arg(y)
                                                             .arg(got, 6, 16, QLatin1Char('0'))
                                                             .arg(want & 0xFFFFFF, 6, 16, QLatin1Char('0'))));
            }
        }
    }
}

void TestSaveJpg::readsRowsAStrideApart() {
    const Bitmap tight = testPicture(30, 20);
    // Each row followed by 8 bytes of bright pink that must not show anywhere.
    std::vector<std::uint32_t> padded;
    for (int y = 0; y < 20; ++y) {
        padded.insert(padded.end(), tight.row(y), tight.row(y) + 30);
        padded.insert(padded.end(), {0xFFFF00FFu, 0xFFFF00FFu});
    }
    const QString a = m_dir.filePath(QStringLiteral("tight.jpg"));
    const QString b = m_dir.filePath(QStringLiteral("padded.jpg"));
    // Stride is in bytes. The tight rows are 30*4 = 120 bytes apart, and the padded rows 32*4 =
    // 128, with two pink pixels at each row's end.
    QCOMPARE(m_save(tight.pixels.data(), 30 * 4, 30, 20, QFile::encodeName(a).constData(), 90, 0), 0);
    QCOMPARE(m_save(padded.data(), 32 * 4, 30, 20, QFile::encodeName(b).constData(), 90, 0), 0);
    // Byte-for-byte equality shows that the padding is never read, and that encoding is
    // deterministic for identical pixels.
    QCOMPARE(readFile(b), readFile(a));
}

void TestSaveJpg::progressiveFlagChoosesTheFrameType_data() {
    QTest::addColumn<int>("progressive");
    QTest::addColumn<int>("frameMarker");
    QTest::newRow("0: baseline") << 0 << 0xC0;
    QTest::newRow("1: progressive") << 1 << 0xC2;
    // Any non-zero value selects progressive, negative ones included.
    QTest::newRow("-1, the old true: progressive") << -1 << 0xC2;
    QTest::newRow("2: progressive") << 2 << 0xC2;
}

void TestSaveJpg::progressiveFlagChoosesTheFrameType() {
    QFETCH(int, progressive);
    QFETCH(int, frameMarker);
    const Bitmap source = testPicture(40, 30);
    const QString path = m_dir.filePath(QStringLiteral("frame_%1.jpg").arg(progressive));
    QCOMPARE(m_save(source.pixels.data(), source.stride(), 40, 30, QFile::encodeName(path).constData(), 80,
                    progressive),
             0);
    QList<int> frames;
    // SOF markers span 0xC0–0xCF, but 0xC4 (DHT) and 0xCC (DAC) in that range are not frames.
    // Exactly one frame marker must appear.
    for (const auto& segment : segments(readFile(path)))
        if (segment.first >= 0xC0 && segment.first <= 0xCF && segment.first != 0xC4 && segment.first != 0xCC)
            frames << segment.first;
    QCOMPARE(frames, QList<int>{frameMarker});
}

void TestSaveJpg::qualityScalesTheQuantisers_data() {
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("effective");
    for (int q : {1, 10, 25, 49, 50, 51, 75, 90, 95, 100})
        QTest::addRow("%d", q) << q << q;
    QTest::newRow("0 counts as 1") << 0 << 1;
    QTest::newRow("-20 counts as 1") << -20 << 1;
    QTest::newRow("101 counts as 100") << 101 << 100;
    QTest::newRow("255 counts as 100") << 255 << 100;
}

// The IJG scaling of the standard luminance table, whose first value is 16.
void TestSaveJpg::qualityScalesTheQuantisers() {
    QFETCH(int, quality);
    QFETCH(int, effective);
    // Worked cases: quality 75 gives scale 50, so (16*50+50)/100 = 8. Quality 10 gives scale 500,
    // so 80. Quality 1 gives 800, clamped to 255. Quality 100 gives 0, clamped to 1.
    const int scale = effective < 50 ? 5000 / effective : 200 - 2 * effective;
    const int expected = std::clamp((16 * scale + 50) / 100, 1, 255);

    const QString path = m_dir.filePath(QStringLiteral("quality_%1.jpg").arg(quality));
    QCOMPARE(m_library->save(testPicture(32, 32), path, quality, false), 0);
    // Matching the first entry of table 0 checks both the clamping of out-of-range qualities and
    // the scaling formula.
    QCOMPARE(firstLuminanceQuantiser(readFile(path)), expected);
}

void TestSaveJpg::refusesBadArguments_data() {
    QTest::addColumn<bool>("withPixels");
    QTest::addColumn<int>("stride");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("name");
    const QByteArray name("bad.jpg");
    QTest::newRow("no pixels") << false << 64 << 16 << 16 << name;
    QTest::newRow("width 0") << true << 64 << 0 << 16 << name;
    QTest::newRow("height 0") << true << 64 << 16 << 0 << name;
    QTest::newRow("negative width") << true << 64 << -16 << 16 << name;
    QTest::newRow("negative height") << true << 64 << 16 << -1 << name;
    // One pixel wider than 65500 columns, with a stride that matches, so width is the only thing
    // at fault. The buffer holds just 16x16 pixels.
    QTest::newRow("width beyond JPEG") << true << 65501 * 4 << 65501 << 1 << name;
    // A 16-pixel row needs 64 bytes, so 63 is one byte short.
    QTest::newRow("stride shorter than a row") << true << 63 << 16 << 16 << name;
    QTest::newRow("negative stride") << true << -64 << 16 << 16 << name;
    QTest::newRow("no file name") << true << 64 << 16 << 16 << QByteArray();
    QTest::newRow("empty file name") << true << 64 << 16 << 16 << QByteArray("");
}

void TestSaveJpg::refusesBadArguments() {
    QFETCH(bool, withPixels);
    QFETCH(int, stride);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, name);
    QTemporaryDir dir;
    const Bitmap source = testPicture(16, 16);
    const QByteArray path =
        name.isNull() ? QByteArray() : QFile::encodeName(dir.filePath(QString::fromUtf8(name)));
    // Keeps a null pointer apart from a non-null empty string, so both file-name cases are
    // exercised.
    const char* fileName = name.isNull() ? nullptr : name.isEmpty() ? "" : path.constData();
    QCOMPARE(m_save(withPixels ? source.pixels.data() : nullptr, stride, width, height, fileName, 75, 0),
             int(SAVEJPG_BAD_ARGUMENT));
    // A refused call must leave nothing behind in the folder, not even a partial or temporary
    // file.
    QCOMPARE(entries(dir.path()), QStringList());
}

void TestSaveJpg::replacesAnOlderFile() {
    const QString path = m_dir.filePath(QStringLiteral("replace.jpg"));
    QCOMPARE(m_library->save(testPicture(10, 10), path, 75, false), 0);
    // Replacing the file must keep its permission bits; 0640 differs from what a fresh file would
    // normally get.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QCOMPARE(m_library->save(testPicture(20, 30), path, 75, true), 0);
    const Header h = jpegHeader(readFile(path));
    QCOMPARE(h.width, 20);
    QCOMPARE(h.height, 30);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    // Only the permission bits are compared; the file-type bits of `st_mode` are masked off.
    QCOMPARE(info.st_mode & 0777, mode_t(0640));
}

void TestSaveJpg::writesNonAsciiNames() {
    // Checks that a non-ASCII name survives `QFile::encodeName` and the module's own file
    // handling.
    const QString path = m_dir.filePath(QStringLiteral("サムネイル 旅行.jpg"));
    QCOMPARE(m_library->save(testPicture(12, 8), path, 75, false), 0);
    QVERIFY(jpegHeader(readFile(path)).ok);
}

void TestSaveJpg::missingFolderFails() {
    const QString folder = m_dir.filePath(QStringLiteral("not there"));
    QVERIFY(m_library->save(testPicture(12, 8), folder + QStringLiteral("/a.jpg"), 75, false) != 0);
    // A failed save must not create the missing folder.
    QVERIFY(!QFileInfo::exists(folder));
}

void TestSaveJpg::readOnlyFolderFails() {
    QTemporaryDir dir;
    // The unprivileged user must reach the folder, but not write in its child.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(locked));
    // Read and execute, but no write. Root would ignore these bits, which is why the save runs as
    // an unprivileged user.
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0555) == 0);
    int result = 0;
    {
        // The save runs inside this scope so its result is captured while the unprivileged
        // identity is in effect.
        veldrin::testing::DropRoot asNobody;
        result = m_library->save(testPicture(12, 8), locked + QStringLiteral("/a.jpg"), 75, false);
    }
    QCOMPARE(result, int(SAVEJPG_WRITE_FAILED));
    QCOMPARE(entries(locked), QStringList());
}

void TestSaveJpg::fullDiskKeepsTheOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.jpg"));
    QCOMPARE(m_library->save(testPicture(16, 16), path, 75, false), 0);
    const QByteArray before = readFile(path);
    QVERIFY(!before.isEmpty());

    // A file size limit fails the write the way a full disk does, with the signal ignored.
    struct rlimit saved {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // 4096 bytes is far below the size of a 256x256 noise picture at quality 100.
    small.rlim_cur = 4096;
    // SIGXFSZ would otherwise end the process. Ignoring it turns the oversized write into an
    // ordinary write error.
    auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    int result = -1;
    // If the limit cannot be set, result stays -1 and the comparison below fails, rather than the
    // test passing unchecked.
    if (::setrlimit(RLIMIT_FSIZE, &small) == 0) {
        result = m_library->save(noisePicture(256, 256), path, 100, false);
        ::setrlimit(RLIMIT_FSIZE, &saved);
    }
    // The handler is restored only after the limit has been lifted, so no write in between can
    // raise the signal.
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(result, int(SAVEJPG_WRITE_FAILED));
    // The failed save must leave the old file's bytes untouched.
    QCOMPARE(readFile(path), before);
    // The folder must hold only the original file, with no partial temporary left over.
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("old.jpg")});
    // Without the limit the same picture is written, so the limit was what failed it.
    QCOMPARE(m_library->save(noisePicture(256, 256), path, 100, false), 0);
    // Confirms that the written file really exceeds the 4096-byte limit used above.
    QVERIFY(readFile(path).size() > qsizetype(small.rlim_cur));
}

void TestSaveJpg::keepsItsHelpersPrivate() {
    // Only the entry point is visible; the module's own file writer stays its own.
    QVERIFY(::dlsym(m_raw, "DCSavetoJPEG"));
    // The module's own writer, looked up by its mangled C++ name, must not resolve from outside
    // the module.
    QVERIFY(!::dlsym(m_raw, "_ZN7veldrin15atomicWriteFileEPKcPKvm"));
}

void TestSaveJpg::loadFailures_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("nothing.DLL"));
    QTest::newRow("not a library") << QStringLiteral(VELDRIN_SAMPLES_DIR "/album.html");
    // A real shared library that loads fine but does not export `DCSavetoJPEG`.
    QTest::newRow("library without the function") << QStringLiteral("libm.so.6");
}

void TestSaveJpg::loadFailures() {
    QFETCH(QString, path);
    QString error;
    QVERIFY(!JpegLibrary::load(path, &error).has_value());
    // Every load failure must also fill in a message.
    QVERIFY(!error.isEmpty());
}

void TestSaveJpg::moveKeepsTheModule() {
    std::optional<JpegLibrary> first = JpegLibrary::load(modulePath);
    QVERIFY(first.has_value());
    // Moving must carry the module across: `first` is reset straight after, yet `second` must
    // still save.
    JpegLibrary second = std::move(*first);
    first.reset();
    const QString a = m_dir.filePath(QStringLiteral("moved.jpg"));
    QCOMPARE(second.save(testPicture(8, 8), a, 75, false), 0);

    JpegLibrary third = std::move(second);
    const QString b = m_dir.filePath(QStringLiteral("moved_from.jpg"));
    // A moved-from object must fail cleanly and write nothing.
    QVERIFY(second.save(testPicture(8, 8), b, 75, false) != 0);
    QVERIFY(!QFileInfo::exists(b));
    // An empty `Bitmap` is refused by `third`, which itself remains usable.
    QVERIFY(third.save(Bitmap{}, b, 75, false) != 0);
    // A 4x4 bitmap with a single pixel is refused, because its pixel list is shorter than width
    // times height.
    QVERIFY(third.save(Bitmap{4, 4, {0xFF000000u}}, b, 75, false) != 0);
    QVERIFY(!QFileInfo::exists(b));
    QCOMPARE(third.save(testPicture(8, 8), b, 75, false), 0);
}

// No `QApplication` is created; the tests need only the event-free `QObject` machinery.
QTEST_APPLESS_MAIN(TestSaveJpg)
#include "tst_savejpg.moc"
