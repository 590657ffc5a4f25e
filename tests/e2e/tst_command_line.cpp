// SPDX-License-Identifier: MIT

// What both programs answer to a command line before any run or window: values that do not fit
// their key, no folder to search, and the desktop program on a terminal.

#include "cli_runner.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace veldrin::e2e;

// Each row starts one of the two programs directly with QProcess and checks the exit status and
// the first output.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void answers_data() {
        QTest::addColumn<QStringList>("args"); // "veldrin" first for the desktop program; {pics}: samples
        QTest::addColumn<QString>("ini");      // a line of veldrin-cli's settings file
        // An empty value leaves the environment alone; any other value first removes the display
        // variables.
        QTest::addColumn<QString>("display");  // "": as the test has it; "-": none; else DISPLAY
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // the start of standard output if any, else in standard error

        // Each row's data tag is the KEY=VALUE itself. Every such row expects status 2 and keeps
        // the test's display.
        const auto set = [](const char* value, const char* said) {
            QTest::newRow(value) << QStringList{"--set", value, "{pics}"} << ""
                                 << "" << 2 << QString::fromUtf8(said);
        };
        set("SUBFS=yes", "veldrin-cli: SUBFS takes 0 (off) or 1 (on), not \"yes\"\n");
        set("SUBFS=01", "SUBFS takes 0 (off) or 1 (on)");
        set("OUTHTMLTYPE=7", "OUTHTMLTYPE takes one of the choices 0 to 2");
        set("STRETCHBLT_INIT=0", "STRETCHBLT_INIT takes one of the choices 1 to 4");
        set("JPEGCOMP=500", "JPEGCOMP takes a whole number from 1 to 100");
        set("FILECOUNT=2147483648", "FILECOUNT takes a whole number, 1 or more");
        set("SUMSIZE=200", "SUMSIZE takes two whole numbers WIDTH,HEIGHT, each 1 or more");
        set("SUMSIZE=0,100", "SUMSIZE takes two whole numbers");
        set("BGCOLOR1=16777216", "BGCOLOR1 takes a colour number from 0 to 16777215");
        set("FILESTATUS_ATTR=1010012", "FILESTATUS_ATTR takes seven characters 0 or 1");
        const QString none =
            QStringLiteral("no folder to search: give FOLDER, or set FOLDER in the settings file");
        QTest::newRow("no folder") << QStringList{} << ""
                                   << "" << 2 << none;
        // An empty FOLDER given on the command line overrides the one in the settings file,
        // leaving no folder.
        QTest::newRow("folder emptied") << QStringList{"--set", "FOLDER="} << "FOLDER={pics}"
                                        << "" << 2 << none;
        // An empty value for FILESTATUS_ATTR is accepted here, unlike the malformed values above,
        // and the run must end with "10/10 files listed".
        QTest::newRow("folder from the file, defaults set")
            << QStringList{"--set", "FILESTATUS_ATTR=", "--set", "JPEGCOMP=100"} << "FOLDER={pics}"
            << "" << 0 << "10/10 files listed";
        const QString help = QStringLiteral("Usage: veldrin [--help | --version]\n");
        // "-" removes every display variable, so help must be answered without a window system.
        QTest::newRow("desktop help, no display") << QStringList{"veldrin", "--help"} << ""
                                                  << "-" << 0 << help;
        QTest::newRow("desktop version") << QStringList{"veldrin", "--version"} << ""
                                         << "-" << 0 << "veldrin " VELDRIN_VERSION "\n";
        QTest::newRow("desktop, no display") << QStringList{"veldrin"} << ""
                                             << "-" << 1 << "veldrin: no display to show the window on";
        // A DISPLAY value under which no display can be opened must give a one-line refusal rather
        // than a crash.
        QTest::newRow("desktop, display gone") << QStringList{"veldrin"} << ""
                                               << ":4711" << 1 << "veldrin: cannot open the display";
    }

    void answers() {
        QFETCH(QStringList, args);
        QFETCH(QString, ini);
        QFETCH(QString, display);
        QFETCH(int, status);
        QFETCH(QString, said);
        QTemporaryDir dir;
        // copySamples gives an empty path on failure, which the next check catches.
        const QString pics = copySamples(dir.path()), iniPath = dir.path() + QStringLiteral("/test.ini");
        // The settings file has one section header and the row's line, with CRLF endings; replace
        // changes the local copy of ini in place.
        QVERIFY(!pics.isEmpty() &&
                writeFile(iniPath, "[VELDRIN]\r\n" + ini.replace("{pics}", pics).toUtf8() + "\r\n"));
        args.replaceInStrings(QStringLiteral("{pics}"), pics);
        // value(0) gives an empty string for an empty list, so the "no folder" row counts as
        // veldrin-cli.
        const bool desktop = args.value(0) == u"veldrin";

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!display.isEmpty()) {
            // Removing all three variables keeps Qt from picking Wayland or a preset platform
            // behind the test's back.
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                env.remove(QString::fromLatin1(name));
            if (display != u"-")
                env.insert(QStringLiteral("DISPLAY"), display);
        }
        QProcess p;
        p.setProcessEnvironment(env);
        // The desktop program gets the arguments without the leading "veldrin" and no settings
        // file; veldrin-cli gets --ini first.
        p.start(desktop ? QStringLiteral(VELDRIN_DESKTOP) : cliPath(),
                desktop ? args.mid(1) : QStringList{QStringLiteral("--ini"), iniPath} + args);
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput()),
                      err = QString::fromUtf8(p.readAllStandardError());
        const QByteArray all =
            QByteArray::number(p.exitCode()) + "\nout:\n" + out.toUtf8() + "\nerr:\n" + err.toUtf8();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == status, all.constData());
        // When standard output is empty, "said" must occur in standard error; otherwise output
        // must start with it and standard error must be empty, as for the help and version rows.
        QVERIFY2(out.isEmpty() ? err.contains(said) : out.startsWith(said) && err.isEmpty(), all.constData());
        // A refusal writes nothing and says so in one line (veldrin-cli adds where to look).
        if (status != 0) {
            // Counting newlines gives one line for the desktop program and two for veldrin-cli. No
            // list.html may appear after a refusal.
            QVERIFY2(out.isEmpty() && err.count(u'\n') == (desktop ? 1 : 2), all.constData());
            QVERIFY(!QFile::exists(pics + QStringLiteral("list.html")));
        }
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
