// SPDX-License-Identifier: MIT

// Hostile folders, names and pictures, one whole run each: what the run must leave on disk and what
// it must say.
#include "cli_runner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace veldrin::e2e;

namespace {

// Samples are read by joining a file name to this path, which ends in a slash.
const QString kSamples = QStringLiteral(VELDRIN_SAMPLES_DIR "/");

void becomeNobody() {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
        ::_exit(126);
}

QByteArray sample(const char* name) {
    return readFile(kSamples + QString::fromUtf8(name));
}

// Pictures cut short in the middle of their data.
QByteArray cut(const QByteArray& whole) {
    // Keeps the first two thirds; 900 bytes become 600. Multiplying before dividing keeps small
    // sizes from rounding to nothing too early.
    return whole.left(whole.size() * 2 / 3);
}

} // namespace

// Each row builds a hostile fixture below the shared directory and makes one veldrin-cli run. It
// then checks the status, standard error, list.html and which files exist.
class HostileTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Runs as user nobody must reach the fixtures.
        QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0);
    }

    void runs_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("said");    // on standard error
        QTest::addColumn<QStringList>("notSaid"); // never on standard error
        QTest::addColumn<QStringList>("page");    // in list.html
        QTest::addColumn<QStringList>("notPage"); // never in list.html
        // Paths here and in "gone" are relative to the row's folder, so they can reach beside the
        // pictures folder as well.
        QTest::addColumn<QStringList>("left");    // files that must exist afterwards, below the fixture
        QTest::addColumn<QStringList>("gone");    // files that must not

        const QStringList thumbs{"--set", "OUTHTMLTYPE=1", "--set", "TRUERATIO=1", "--set", "CREATESPIC=1"};
        const QStringList relative{"--set", "PATHTYPE=1", "--set", "OUTHTMLTYPE=2"};
        // With relative paths each link must start with "./". Otherwise a browser would read
        // "javascript:" or "http:" at the start of HREF as a URL scheme.
        QTest::newRow("scheme-like name, relative link")
            << "scheme" << relative << 0 << QStringList{} << QStringList{}
            << QStringList{"HREF='./javascript:void(document.title=7+{}).jpg'", "HREF='./http:x.jpg'"}
            << QStringList{"HREF='javascript:", "HREF='http:"} << QStringList{} << QStringList{};
        // l1 points to a folder outside the searched one. Without --follow-links, far.jpg is
        // neither listed nor given a thumbnail.
        QTest::newRow("folder link, not followed")
            << "links" << thumbs + QStringList{"--set", "SUBFS=1"} << 0 << QStringList{} << QStringList{}
            << QStringList{"tm_near.jpg"} << QStringList{"far.jpg"} << QStringList{"pics/tm_near.jpg"}
            << QStringList{"elsewhere/tm_far.jpg"};
        // With --follow-links, far.jpg is listed as l1/far.jpg and a warning is expected. No
        // thumbnail may be written into the outside folder itself.
        QTest::newRow("folder link, followed")
            << "links" << thumbs + QStringList{"--set", "SUBFS=1", "--follow-links"} << 0
            << QStringList{"検索するフォルダの外"} << QStringList{} << QStringList{"l1/far.jpg"}
            << QStringList{"tm_far.jpg"} << QStringList{"pics/tm_near.jpg"}
            << QStringList{"elsewhere/tm_far.jpg"};
        // /dev/zero never ends, so reading must stop at the 1 MiB limit with status 2 before any
        // list.html is made.
        QTest::newRow("endless settings file")
            << "pictures" << QStringList{"--ini", "/dev/zero"} << 2 << QStringList{"larger than 1 MiB"}
            << QStringList{} << QStringList{} << QStringList{} << QStringList{}
            << QStringList{"pics/list.html"};
        // Even with --overwrite, an aborted run must end with status 1, print no summary and keep
        // the earlier list.html as it was.
        QTest::newRow("abort in an unreadable subfolder")
            << "locked" << QStringList{"--set", "SUBFS=1", "--overwrite"} << 1
            << QStringList{"Permission denied） → 中止"} << QStringList{"files listed"}
            << QStringList{"earlier catalogue"} << QStringList{} << QStringList{} << QStringList{};
        // The converted file's name is taken by a read-only file that is not the program's. The
        // failure is reported while the status stays 0, and the page still shows the TGA itself.
        QTest::newRow("conversion that cannot be written")
            << "read-only tga copy" << QStringList{"--convert-tga"} << 0
            << QStringList{"1 picture(s) could not be converted", "Permission denied"} << QStringList{}
            << QStringList{"badge.tga' VSPACE"} << QStringList{} << QStringList{} << QStringList{};
        // One cut picture per format: each must still be listed with a thumbnail, and no message
        // may name QBuffer.
        QTest::newRow("damaged pictures")
            << "damaged" << thumbs << 0 << QStringList{"4 picture(s) are damaged"} << QStringList{"QBuffer"}
            << QStringList{"tm_a.jpg", "tm_b.jpg", "tm_c.jpg", "tm_d.jpg"} << QStringList{}
            << QStringList{"pics/tm_a.jpg", "pics/tm_d.jpg"} << QStringList{};
        // At a width of 100, a 2000x10 picture would be 10*100/2000 = 0.5 pixels high. The page
        // must show a height of 1 and the full size 2000x10.
        QTest::newRow("thin picture")
            << "thin" << thumbs << 0 << QStringList{} << QStringList{"画像情報取得エラー"}
            << QStringList{"tm_thin.jpg", "2000x10", "WIDTH=100 HEIGHT=1"} << QStringList{}
            << QStringList{"pics/tm_thin.jpg"} << QStringList{};
        // The pictures folder is open to all, but list.html itself is read-only. The run must end
        // with status 1 and leave the earlier contents unchanged.
        QTest::newRow("read-only list")
            << "read-only list" << QStringList{"--overwrite"} << 1
            << QStringList{"書き込みできません。", "list.html: Permission denied"} << QStringList{}
            << QStringList{"earlier catalogue"} << QStringList{} << QStringList{} << QStringList{};
        // A user's file that merely matches the program's temporary-file pattern must survive the
        // run.
        QTest::newRow("a file that looks like a leftover of ours")
            << "lookalike" << QStringList{} << 0 << QStringList{} << QStringList{} << QStringList{}
            << QStringList{} << QStringList{"pics/.veldrin-999999-1.tmp"} << QStringList{};
    }

    void runs() {
        QFETCH(QString, fixture);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QStringList, said);
        QFETCH(QStringList, notSaid);
        QFETCH(QStringList, page);
        QFETCH(QStringList, notPage);
        QFETCH(QStringList, left);
        QFETCH(QStringList, gone);

        const QString root =
            m_dir.path() + u'/' + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + u'/';
        const QString pics = root + QStringLiteral("pics/");
        QVERIFY(QDir().mkpath(pics));
        // Others need to reach the pictures folder through the row's folder when the child runs as
        // nobody.
        QVERIFY(::chmod(QFile::encodeName(root).constData(), 0755) == 0);
        CliCall call{{"--ini", writeEmptyIni(root), "--quiet"}, {}, {}, 120000};
        const QByteArray jpeg = sample("landscape.jpg");
        if (fixture == u"scheme") {
            QVERIFY(writeFile(pics + QStringLiteral("javascript:void(document.title=7+{}).jpg"), jpeg));
            QVERIFY(writeFile(pics + QStringLiteral("http:x.jpg"), jpeg));
        } else if (fixture == u"links") {
            QVERIFY(writeFile(pics + QStringLiteral("near.jpg"), jpeg));
            QVERIFY(writeFile(root + QStringLiteral("elsewhere/far.jpg"), jpeg));
            QVERIFY(QFile::link(QStringLiteral("../elsewhere"), pics + QStringLiteral("l1")));
        } else if (fixture == u"pictures") {
            QVERIFY(writeFile(pics + QStringLiteral("a.jpg"), jpeg));
        } else if (fixture == u"locked") {
            QVERIFY(writeFile(pics + QStringLiteral("a.jpg"), jpeg));
            QVERIFY(writeFile(pics + QStringLiteral("locked/b.jpg"), jpeg));
            QVERIFY(writeFile(pics + QStringLiteral("list.html"), "earlier catalogue"));
            // Mode 0 locks everyone but a privileged user out of the subfolder. It is reopened
            // right after the run.
            QVERIFY(::chmod(QFile::encodeName(pics + QStringLiteral("locked")).constData(), 0) == 0);
            call.childSetup = becomeNobody;
        } else if (fixture == u"read-only tga copy") {
            QVERIFY(writeFile(pics + QStringLiteral("badge.tga"), sample("badge_rle.tga")));
            QVERIFY(writeFile(pics + QStringLiteral("badge_tga.jpg"), "not ours"));
            QVERIFY(::chmod(QFile::encodeName(pics + QStringLiteral("badge_tga.jpg")).constData(), 0444) ==
                    0);
            // Mode 0777 lets nobody create files in the pictures folder, so only the read-only
            // copy can block the conversion.
            QVERIFY(::chmod(QFile::encodeName(pics).constData(), 0777) == 0);
            call.childSetup = becomeNobody;
        } else if (fixture == u"damaged") {
            QVERIFY(writeFile(pics + QStringLiteral("a.jpg"), cut(jpeg)));
            QVERIFY(writeFile(pics + QStringLiteral("b.gif"), cut(sample("palette.gif"))));
            QVERIFY(writeFile(pics + QStringLiteral("c.bmp"), cut(sample("picture.bmp"))));
            QVERIFY(writeFile(pics + QStringLiteral("d.tga"), cut(sample("gradient.tga"))));
        } else if (fixture == u"thin") {
            QVERIFY(writeFile(pics + QStringLiteral("thin.jpg"), tinyJpeg(2000, 10)));
        } else if (fixture == u"read-only list") {
            QVERIFY(writeFile(pics + QStringLiteral("a.jpg"), jpeg));
            QVERIFY(writeFile(pics + QStringLiteral("list.html"), "earlier catalogue"));
            QVERIFY(::chmod(QFile::encodeName(pics + QStringLiteral("list.html")).constData(), 0444) == 0);
            QVERIFY(::chmod(QFile::encodeName(pics).constData(), 0777) == 0);
            call.childSetup = becomeNobody;
        } else if (fixture == u"lookalike") {
            QVERIFY(writeFile(pics + QStringLiteral("a.jpg"), jpeg));
            QVERIFY(writeFile(pics + QStringLiteral(".veldrin-999999-1.tmp"), "the user's own notes"));
        }
        // A row with its own --ini replaces the default arguments but keeps --quiet, so only one
        // --ini is passed.
        if (args.contains(QStringLiteral("--ini")))
            call.args = QStringList{"--quiet"};
        call.args << args << pics;
        const CliResult r = runCli(call);
        ::chmod(QFile::encodeName(pics + QStringLiteral("locked")).constData(), 0755);
        QVERIFY2(!r.crashed && r.exitCode == status, r.describe().constData());
        const QString err = r.errText();
        for (const QString& s : said)
            QVERIFY2(err.contains(s), qPrintable(s + QStringLiteral(" not in:\n") + err));
        for (const QString& s : notSaid)
            QVERIFY2(!err.contains(s), qPrintable(s + QStringLiteral(" in:\n") + err));
        // The page is decoded with fromSjis before the text checks.
        const QString list = fromSjis(readFile(pics + QStringLiteral("list.html")));
        for (const QString& s : page)
            QVERIFY2(list.contains(s), qPrintable(s + QStringLiteral(" not in:\n") + list));
        for (const QString& s : notPage)
            QVERIFY2(!list.contains(s), qPrintable(s + QStringLiteral(" in:\n") + list));
        for (const QString& f : left)
            QVERIFY2(QFile::exists(root + f), qPrintable(f));
        for (const QString& f : gone)
            QVERIFY2(!QFile::exists(root + f), qPrintable(f));
    }
};

// Runs the tests with a QCoreApplication only; no window system is needed.
QTEST_GUILESS_MAIN(HostileTest)
#include "tst_hostile.moc"
