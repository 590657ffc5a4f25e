// SPDX-License-Identifier: MIT

// What veldrin-cli says when things go wrong: nothing claimed that was not written, every failure
// given with its reason, quiet or not, and a status for each outcome.
#include "cli_runner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace veldrin::e2e;

namespace {

// Runs the child as user nobody, whom the folders made for it refuse writing.
void becomeNobody() {
    // Sets the group before the user, because once the user is changed the process may no longer
    // change its group. If either call fails, for instance when the test lacks the right to change
    // user, the child ends with status 126 and the row fails on its status.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
        ::_exit(126);
}

} // namespace

// Each row builds its own folder tree, runs veldrin-cli once and checks its exit status and
// standard error. The last test checks a damaged picture's report.
class CliReportsTest : public QObject {
    Q_OBJECT

private:
    // One temporary directory for the whole test object; every row's folder lies below it.
    QTemporaryDir m_dir;

    // Returns the path with a trailing slash so callers can append names directly. The result of
    // mkpath is not checked, and an existing folder is reused as it is.
    QString freshFolder(const QString& name) {
        const QString folder = m_dir.path() + u'/' + name + u'/';
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    // The fixture column picks the setup in outcomes(). Every "said" string must appear in
    // standard error and no "notSaid" string may.
    void outcomes_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("said");    // on standard error
        QTest::addColumn<QStringList>("notSaid"); // never on standard error
        // With --ignore-errors a folder that cannot be written to still ends with status 1. No
        // message may claim a file was made, and the "files listed" line must not appear.
        QTest::newRow("read-only folder, ignoring errors, quiet")
            << "read-only" << QStringList{"--ignore-errors", "--quiet"} << 1
            << QStringList{"書き込みできません。", "を作成できませんでした。", " → 無視"}
            << QStringList{"を作成しました。", "files listed"};
        // The settings file is writable by its owner only and the child runs as nobody, so --save
        // fails with status 3 and must give the system's reason.
        QTest::newRow("settings that cannot be saved")
            << "read-only ini" << QStringList{"--save", "--quiet"} << 3
            << QStringList{"could not save the settings to", "Permission denied"} << QStringList{};
        // Each picture name is 250 letters plus ".png", 254 characters. A thumbnail name built
        // from it with a prefix such as "tm_" passes the common 255-byte limit, yet the run still
        // ends with status 0 and lists both files.
        QTest::newRow("thumbnails whose names are too long")
            << "long names"
            << QStringList{"--set", "OUTHTMLTYPE=1", "--set", "TRUERATIO=1", "--set", "CREATESPIC=1"} << 0
            << QStringList{"warning: 2 thumbnail(s) could not be written", "File name too long",
                           "2/2 files listed"}
            << QStringList{};
    }

    void outcomes() {
        QFETCH(QString, fixture);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QStringList, said);
        QFETCH(QStringList, notSaid);
        // The folder is named after the row's data tag with spaces turned into underscores, so
        // rows never share files.
        const QString root = freshFolder(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
        const QString pics = root + QStringLiteral("pics/");
        QVERIFY(QDir().mkpath(pics));
        const QString ini = writeEmptyIni(root);
        CliCall call{{"--ini", ini}, {}, {}, 180000};
        // This row changes no permissions and sets no childSetup, so it runs with the test's own
        // user.
        if (fixture == u"long names") {
            for (const char c : {'a', 'b'})
                QVERIFY(writeFile(pics + QString(250, QChar(c)) + QStringLiteral(".png"), tinyPng(20, 10)));
        } else {
            QVERIFY(writeFile(pics + QStringLiteral("a.png"), tinyPng(20, 10)));
            // The settings file and its folder are the owner's alone to write; the pictures' folder is
            // open to everyone, or to nobody.
            const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadOther;
            // Group bits are left out, so the user nobody gets only the "other" rights.
            const auto open = readable | QFileDevice::ExeOwner | QFileDevice::ExeOther;
            // Others may enter and read the row's folder but not create files in it, so nothing
            // can be written beside the settings file.
            QVERIFY(QFile::setPermissions(root, open | QFileDevice::WriteOwner));
            QVERIFY(QFile::setPermissions(ini, readable | QFileDevice::WriteOwner));
            // Only the read-only row withholds write access from others. In the other row nobody
            // may write the pictures, so saving the settings is the only thing that fails.
            QVERIFY(QFile::setPermissions(pics, fixture == u"read-only" ? open
                                                                        : open | QFileDevice::WriteOwner |
                                                                              QFileDevice::WriteOther));
            // Others may only pass through the shared directory, not list it, so the child reaches
            // the row's folder by its full path.
            QVERIFY(QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner | QFileDevice::ExeOther));
            call.childSetup = becomeNobody;
        }
        // The pictures folder goes last, after the fixed --ini and the row's options.
        call.args << args << pics;
        const CliResult r = runCli(call);
        QVERIFY2(!r.crashed && r.exitCode == status, r.describe().constData());
        const QString err = r.errText();
        for (const QString& s : said)
            QVERIFY2(err.contains(s), qPrintable(s + QStringLiteral(" not in:\n") + err));
        for (const QString& s : notSaid)
            QVERIFY2(!err.contains(s), qPrintable(s + QStringLiteral(" in:\n") + err));
        // No row may let a message from libpng through to standard error.
        QVERIFY2(!err.contains(QStringLiteral("libpng")), qPrintable(err));
        // QDir hides names starting with a dot unless QDir::Hidden is given, so without that flag
        // leftover ".veldrin-*" files would go unseen.
        QVERIFY(QDir(pics).entryList({".veldrin-*"}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // A broken PNG is reported by the program, with its name, never by the library underneath.
    void brokenPictureSaidOnce() {
        const QString pics = freshFolder(QStringLiteral("broken"));
        QByteArray png = tinyPng(64, 64);
        // Removes the last third of the bytes; for example, a 300-byte file keeps 200, cutting the
        // image data short.
        png.chop(png.size() / 3);
        QVERIFY(writeFile(pics + QStringLiteral("cut.png"), png));
        // The settings file is written inside the pictures folder itself. A damaged picture must
        // not fail the run, hence status 0.
        const CliResult r = runCli({"--ini", writeEmptyIni(pics), "--quiet", "--set", "OUTHTMLTYPE=1",
                                    "--set", "TRUERATIO=1", "--set", "CREATESPIC=1", pics});
        QVERIFY2(r.exitCode == 0, r.describe().constData());
        const QString err = r.errText();
        QVERIFY2(!err.contains(QStringLiteral("libpng")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("画像変換エラー")) && err.contains(QStringLiteral("cut.png")),
                 qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(CliReportsTest)
#include "tst_cli_reports.moc"
