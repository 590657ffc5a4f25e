// SPDX-License-Identifier: MIT

// A catalogue made again: what this program made earlier from the same picture with the same settings
// is used as it is, anything else goes through the overwrite question, and the result is the
// catalogue a fresh run makes.
#include "cli_runner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace veldrin::e2e;

namespace {

// Each made file (thumbnails, converted copies) with what tells a rewritten file: inode and time.
QMap<QString, QString> madeFiles(const QString& folder) {
    QMap<QString, QString> files;
    for (QDirIterator it(folder, {"tm_*.jpg", "*_tga.jpg"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        files.insert(
            QDir(folder).relativeFilePath(path),
            QStringLiteral("%1 %2.%3").arg(st.st_ino).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec));
    }
    return files;
}

bool copyKeepingTimes(const QString& from, const QString& to) {
    return QProcess::execute(QStringLiteral("cp"), {"-a", from, to}) == 0;
}

} // namespace

class RerunTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void rerun_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("args"); // of the second run
        QTest::addColumn<int>("questions");    // about thumbnails in the way
        QTest::addColumn<QStringList>("renewed");
        QTest::addColumn<bool>("sameAsFresh"); // page and made files equal a fresh run's

        const QStringList all{"tm_landscape.jpg",   "tm_phone_portrait.jpg", "tm_picture.jpg",
                              "tm_progressive.jpg", "tm_shapes.jpg",         "tm_夕焼け.jpg",
                              "旅行/tm_山.jpg",     "旅行/tm_海.jpg",        "tm_blue sky.jpg",
                              "tm_palette.jpg",     "tm_badge_rle.jpg",      "tm_gradient.jpg"};
        const QStringList overwrite{"--thumbnails=overwrite"};
        QTest::newRow("nothing changed") << "none" << QStringList{} << 0 << QStringList{} << true;
        QTest::newRow("one picture changed")
            << "picture" << overwrite << 1 << QStringList{"tm_landscape.jpg"} << true;
        QTest::newRow("settings changed")
            << "none" << overwrite + QStringList{"--set", "JPEGCOMP=80"} << 1 << all << true;
        QTest::newRow("a file of the user's under a thumbnail's name")
            << "foreign" << QStringList{"--thumbnails=keep"} << 1 << QStringList{} << false;
        QTest::newRow("a thumbnail of ours cut short")
            << "truncated" << overwrite << 1 << QStringList{"tm_landscape.jpg"} << true;
        QTest::newRow("converted TGA files reused") << "tga" << QStringList{} << 0 << QStringList{} << false;
    }

    void rerun() {
        QFETCH(QString, change);
        QFETCH(QStringList, args);
        QFETCH(int, questions);
        QFETCH(QStringList, renewed);
        QFETCH(bool, sameAsFresh);
        const QString root =
            m_dir.path() + u'/' + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        const QString folder = copySamples(root);
        QVERIFY(!folder.isEmpty());
        // Relative links, so that pages in two folders can be compared byte for byte.
        QStringList common{"--ini", writeEmptyIni(root), "--overwrite", "--quiet",
                           "--set", "OUTHTMLTYPE=1",     "--set",       "TRUERATIO=1",
                           "--set", "CREATESPIC=1",      "--set",       "SUBFS=1",
                           "--set", "PATHTYPE=1",        "--set",       "USETABLE=1"};
        // Converted copies are pictures of the folder too: a second first run lists them and gives them
        // their thumbnails, so that the run under test meets everything made.
        const bool convert = change == u"tga";
        if (convert)
            common << QStringLiteral("--convert-tga");
        CliResult r;
        for (int i = 0; i < (convert ? 2 : 1); ++i) {
            r = runCli(common + QStringList{folder});
            QVERIFY2(r.exitCode == 0, r.describe().constData());
        }

        if (change == u"picture") {
            QVERIFY(QFile::remove(folder + QStringLiteral("landscape.jpg")));
            QVERIFY(QFile::copy(folder + QStringLiteral("progressive.jpg"),
                                folder + QStringLiteral("landscape.jpg")));
        } else if (change == u"foreign") {
            QVERIFY(QFile::remove(folder + QStringLiteral("tm_landscape.jpg")));
            QVERIFY(QFile::copy(folder + QStringLiteral("progressive.jpg"),
                                folder + QStringLiteral("tm_landscape.jpg")));
        } else if (change == u"truncated") {
            QFile thumbnail(folder + QStringLiteral("tm_landscape.jpg"));
            QVERIFY(thumbnail.resize(thumbnail.size() / 2));
        }
        // The reference: the same folder with nothing made, run once.
        const QString fresh = root + QStringLiteral("/fresh");
        QVERIFY(copyKeepingTimes(folder, fresh));
        for (const QString& made : madeFiles(fresh).keys())
            QVERIFY(QFile::remove(fresh + u'/' + made));

        const QMap<QString, QString> before = madeFiles(folder);
        r = runCli(common + args + QStringList{folder});
        QVERIFY2(r.exitCode == 0, r.describe().constData());
        QCOMPARE(r.errText().count(QStringLiteral("現在のファイルを新しいファイルで上書きしますか？")),
                 questions);
        const QMap<QString, QString> after = madeFiles(folder);
        QCOMPARE(after.keys(), before.keys());
        QStringList rewritten;
        for (const QString& made : after.keys()) {
            if (after[made] != before[made])
                rewritten << made;
        }
        rewritten.sort();
        renewed.sort();
        QCOMPARE(rewritten, renewed);

        if (convert) {
            QCOMPARE(madeFiles(folder).count(), 16); // 12 thumbnails, 2 copies, 2 thumbnails of the copies
            return;
        }
        if (!sameAsFresh) {
            // Kept at the user's answer: the entry shows the picture, and the run says how to renew it.
            QVERIFY2(r.errText().contains(QStringLiteral("1 existing thumbnail(s) were kept")),
                     r.describe().constData());
            QVERIFY(!readFile(folder + QStringLiteral("list.html")).contains("tm_landscape.jpg"));
            return;
        }
        r = runCli(common + args + QStringList{fresh + u'/'});
        QVERIFY2(r.exitCode == 0, r.describe().constData());
        QCOMPARE(readFile(folder + QStringLiteral("list.html")),
                 readFile(fresh + QStringLiteral("/list.html")));
        QCOMPARE(madeFiles(fresh).keys(), after.keys());
        for (const QString& made : after.keys())
            QVERIFY2(readFile(folder + made) == readFile(fresh + u'/' + made), qPrintable(made));
    }
};

QTEST_GUILESS_MAIN(RerunTest)
#include "tst_rerun.moc"
