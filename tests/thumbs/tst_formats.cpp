// SPDX-License-Identifier: MIT

// HEIF, AVIF, WebP and TIFF pictures, made with their own libraries: what their headers tell (the
// size a browser shows, after the format's own turn) and what decoding them gives (upright, the
// first frame or page, transparency over white, a HEIF's own thumbnail when it covers the request).

#include "imageinfo/display_size.h"
#include "imageinfo/file_facts.h"
#include "imageinfo/image_info.h"
#include "modern_pictures.h"
#include "startup/errors.h"
#include "thumbs/picture_loader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace veldrin;

namespace {

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
           kWhite = qRgb(255, 255, 255), kYellow = qRgb(255, 255, 0);

// Each channel must be within 47 of the wanted value, which leaves room for lossy formats; alpha
// is not checked.
bool near(std::uint32_t got, QRgb want) {
    return std::abs(qRed(got) - qRed(want)) < 48 && std::abs(qGreen(got) - qGreen(want)) < 48 &&
           std::abs(qBlue(got) - qBlue(want)) < 48;
}

} // namespace

// Every row of picture reads the files that initTestCase writes once into the temporary folder,
// and that folder is removed together with the object.
class FormatsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_folder;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_folder = m_dir.path() + u'/';
        QVERIFY(!test::writeModernPictures(m_folder).isEmpty());
        QVERIFY(test::writeClaimingTiff(m_folder + "huge.tif", 100000, 100000));
        // Makes cut.heic and cut.webp from the first two thirds of each file's bytes, e.g. 6000 of
        // 9000; the suffix is the part of the name after its first dot.
        for (const char* name : {"plain.heic", "lossless.webp"}) {
            QFile whole(m_folder + name);
            QVERIFY(whole.open(QIODevice::ReadOnly));
            const QByteArray bytes = whole.readAll();
            QFile cut(m_folder + "cut." + QString::fromLatin1(name).section(u'.', 1));
            QVERIFY(cut.open(QIODevice::WriteOnly));
            cut.write(bytes.left(bytes.size() * 2 / 3));
        }
    }

    void picture_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("cover");   // what the decoded picture must cover
        QTest::addColumn<int>("kind");      // as the header reader tells
        QTest::addColumn<QSize>("shown");   // the header's size, turned as a browser turns it
        QTest::addColumn<QSize>("decoded"); // what loadPicture gives
        QTest::addColumn<QRgb>("topLeft");  // in the middle of the quadrant, as shown
        QTest::addColumn<QRgb>("bottomRight");
        QTest::addColumn<QString>("error"); // part of the message when it cannot be decoded

        // any is the default, invalid QSize: as a cover it passes -1 x -1, and in rows that must
        // fail, their decoded size is never compared.
        const QSize any, size(320, 240), upright(240, 320);
        using namespace image_kind;
        // The 160 x 120 thumbnail item covers 100 x 75, so it is what gets decoded and both probes
        // land on its yellow; at 200 x 150 in the next row it no longer covers, and the full
        // picture is decoded.
        QTest::newRow("HEIC, its thumbnail item covers") << "thumbnail.heic" << QSize(100, 75) << Heif << size
                                                         << QSize(160, 120) << kYellow << kYellow << "";
        QTest::newRow("HEIC, its thumbnail item too small")
            << "thumbnail.heic" << QSize(200, 150) << Heif << size << size << kRed << kWhite << "";
        QTest::newRow("HEIC without a thumbnail item")
            << "plain.heic" << QSize(100, 75) << Heif << size << size << kRed << kWhite << "";
        // A quarter turn clockwise brings the blue bottom-left quadrant to the top left and the
        // green top-right quadrant to the bottom right.
        QTest::newRow("HEIC turned by its rotation")
            << "rotated.heic" << any << Heif << upright << upright << kBlue << kGreen << "";
        QTest::newRow("AVIF, transparency over white")
            << "alpha.avif" << any << Avif << size << size << kRed << kWhite << "";
        QTest::newRow("lossless WebP")
            << "lossless.webp" << any << Webp << size << size << kRed << kWhite << "";
        // 160 x 120 is half of 320 x 240 and still covers 100 x 75.
        QTest::newRow("WebP, scaled while decoded")
            << "lossless.webp" << QSize(100, 75) << Webp << size << QSize(160, 120) << kRed << kWhite << "";
        QTest::newRow("WebP turned by EXIF")
            << "rotated.webp" << any << Webp << upright << upright << kBlue << kGreen << "";
        QTest::newRow("animated WebP, first frame")
            << "animated.webp" << any << Webp << size << size << kRed << kWhite << "";
        QTest::newRow("TIFF, first page")
            << "pages.tif" << any << Tiff << size << size << kRed << kWhite << "";
        QTest::newRow("tiled TIFF") << "tiled.tif" << any << Tiff << size << size << kRed << kWhite << "";
        QTest::newRow("TIFF turned by its tag")
            << "rotated.tif" << any << Tiff << upright << upright << kBlue << kGreen << "";
        // The header is measured at the size it claims, but decoding must refuse with a message
        // naming the file and that size; the colour columns of failing rows are unused.
        QTest::newRow("TIFF claiming 100000 x 100000")
            << "huge.tif" << QSize(100, 75) << Tiff << QSize(100000, 100000) << any << kRed << kRed
            << "huge.tif: 100000 x 100000";
        QTest::newRow("HEIC cut short")
            << "cut.heic" << any << Heif << size << any << kRed << kRed << "cut.heic";
        QTest::newRow("WebP cut short")
            << "cut.webp" << any << Webp << size << any << kRed << kRed << "cut.webp";
    }

    void picture() {
        QFETCH(QString, file);
        QFETCH(QSize, cover);
        QFETCH(int, kind);
        QFETCH(QSize, shown);
        QFETCH(QSize, decoded);
        QFETCH(QRgb, topLeft);
        QFETCH(QRgb, bottomRight);
        QFETCH(QString, error);

        // Reading the header must succeed for every row, including the cut and huge files; only
        // the decoding below may fail.
        const PictureMeasure measure = measureFacts(readFileFacts(-1, m_folder, file, true));
        QVERIFY2(measure.error.isEmpty(), qPrintable(measure.error));
        QCOMPARE(measure.real.ImageKind, kind);
        QCOMPARE(QSize(measure.real.Width, measure.real.Height), shown);

        const QString path = m_folder + file;
        try {
            const Bitmap picture = loadPicture(path, cover.width(), cover.height());
            QVERIFY2(error.isEmpty(), "decoded although it should not be");
            QCOMPARE(QSize(picture.width, picture.height), decoded);
            // A quarter and three quarters of each side fall in the middles of the top-left and
            // bottom-right quadrants, e.g. (80, 60) and (240, 180) at 320 x 240.
            const std::uint32_t tl = picture.at(picture.width / 4, picture.height / 4);
            const std::uint32_t br = picture.at(picture.width * 3 / 4, picture.height * 3 / 4);
            QVERIFY2(near(tl, topLeft), qPrintable(QString::number(tl, 16)));
            QVERIFY2(near(br, bottomRight), qPrintable(QString::number(br, 16)));
        } catch (const VeldrinError& e) {
            // A refusal passes only when the row expects one and the message contains the expected
            // part.
            QVERIFY2(!error.isEmpty(), qPrintable(e.description()));
            QVERIFY2(e.description().contains(error), qPrintable(e.description()));
        }
    }
};

QTEST_GUILESS_MAIN(FormatsTest)
#include "tst_formats.moc"
