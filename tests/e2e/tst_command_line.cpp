// SPDX-License-Identifier: MIT

// What both programs answer to a command line before any run or window: values that do not fit
// their key, a run without a folder, and the desktop program's terminal answers.

#include "cli_runner.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace veldrin::e2e;

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void answers_data() {
        QTest::addColumn<QString>("program");  // "cli" or "desktop"
        QTest::addColumn<QString>("ini");      // the settings file's lines; {pics} is a samples folder
        QTest::addColumn<QStringList>("args"); // {pics} as above
        QTest::addColumn<QString>("display");  // "keep", "none" or a display that cannot be opened
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // what standard output starts with
        QTest::addColumn<QString>("err"); // what standard error holds; "" for nothing at all

        const QStringList pics{QStringLiteral("{pics}")};
        const auto bad = [&](const char* name, const char* set, const char* err) {
            QTest::newRow(name) << "cli"
                                << "" << QStringList{"--set", set} + pics << "keep" << 2 << ""
                                << QString::fromUtf8(err);
        };
        bad("flag", "SUBFS=yes", "veldrin-cli: SUBFS takes 0 (off) or 1 (on), not \"yes\"\n");
        bad("flag 2", "USETABLE=2", "veldrin-cli: USETABLE takes 0 (off) or 1 (on), not \"2\"\n");
        bad("choice", "OUTHTMLTYPE=7",
            "veldrin-cli: OUTHTMLTYPE takes one of the choices 0 to 2, not \"7\"\n");
        bad("number", "JPEGCOMP=500",
            "veldrin-cli: JPEGCOMP takes a whole number from 1 to 100, not \"500\"\n");
        bad("two numbers", "SUMSIZE=200", "veldrin-cli: SUMSIZE takes two whole numbers WIDTH,HEIGHT");
        bad("colour", "BGCOLOR1=white", "veldrin-cli: BGCOLOR1 takes a colour number from 0 to 16777215");
        bad("seven flags", "FILESTATUS_ATTR=12",
            "veldrin-cli: FILESTATUS_ATTR takes seven characters 0 or 1");

        const char* noFolder =
            "veldrin-cli: no folder to search: give FOLDER, or set FOLDER in the settings file\n";
        QTest::newRow("no folder") << "cli"
                                   << "" << QStringList{} << "keep" << 2 << "" << noFolder;
        QTest::newRow("folder set empty")
            << "cli"
            << "FOLDER={pics}" << QStringList{"--set", "FOLDER="} << "keep" << 2 << "" << noFolder;
        QTest::newRow("folder from the file") << "cli"
                                              << "FOLDER={pics}" << QStringList{} << "keep" << 0 << ""
                                              << "10/10 files listed in ";

        const QString help = QStringLiteral("Usage: veldrin [--help | --version]\n");
        QTest::newRow("desktop help") << "desktop"
                                      << "" << QStringList{"--help"} << "keep" << 0 << help << "";
        QTest::newRow("desktop help, no display") << "desktop"
                                                  << "" << QStringList{"--help"} << "none" << 0 << help << "";
        QTest::newRow("desktop version")
            << "desktop"
            << "" << QStringList{"--version"} << "none" << 0 << "veldrin " VELDRIN_VERSION "\n"
            << "";
        QTest::newRow("desktop without a display") << "desktop"
                                                   << "" << QStringList{} << "none" << 1 << ""
                                                   << "veldrin: no display to show the window on";
        QTest::newRow("desktop, display gone") << "desktop"
                                               << "" << QStringList{} << ":4711" << 1 << ""
                                               << "veldrin: cannot open the display";
    }

    void answers() {
        QFETCH(QString, program);
        QFETCH(QString, ini);
        QFETCH(QStringList, args);
        QFETCH(QString, display);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);

        QTemporaryDir dir;
        const QString pics = copySamples(dir.path());
        QVERIFY(!pics.isEmpty());
        const QString iniPath = dir.path() + QStringLiteral("/test.ini");
        QVERIFY(writeFile(iniPath,
                          "[VELDRIN]\r\n" + ini.replace(QStringLiteral("{pics}"), pics).toUtf8() + "\r\n"));
        args.replaceInStrings(QStringLiteral("{pics}"), pics);

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (program == u"cli") {
            p.setProgram(cliPath());
            args = QStringList{QStringLiteral("--ini"), iniPath} + args;
        } else {
            p.setProgram(QStringLiteral(VELDRIN_DESKTOP));
        }
        if (display != u"keep") {
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                env.remove(QString::fromLatin1(name));
            if (display != u"none")
                env.insert(QStringLiteral("DISPLAY"), display);
        }
        p.setProcessEnvironment(env);
        p.setArguments(args);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start();
        QVERIFY(p.waitForFinished(60000));
        const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(p.readAllStandardError());
        const QByteArray said = "exit " + QByteArray::number(p.exitCode()) + "\nstdout:\n" + stdOut.toUtf8() +
                                "\nstderr:\n" + stdErr.toUtf8();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == status, said.constData());
        QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), said.constData());
        QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.contains(err), said.constData());
        if (status == 2)
            QVERIFY2(stdErr.endsWith(QStringLiteral("Try 'veldrin-cli --help'.\n")), said.constData());
        // Whatever the desktop program cannot do, it says in one line.
        if (program == u"desktop" && status != 0)
            QVERIFY2(stdErr.count(u'\n') == 1, said.constData());
        if (status != 0)
            QVERIFY2(!QFile::exists(pics + QStringLiteral("list.html")),
                     "a refused command line wrote a list");
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
