// SPDX-License-Identifier: MIT

#include "cli_options.h"

#include "startup/settings_access.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace veldrin;

namespace {

// Everything parsed, in one line, so that a table row states the whole outcome.
QString summary(const CliOptions& o) {
    QStringList sets;
    for (const auto& [key, value] : o.sets)
        sets << key + u':' + value;
    const char* thumbs = o.thumbnails == CliOptions::ThumbnailAnswer::Overwrite ? "overwrite"
                         : o.thumbnails == CliOptions::ThumbnailAnswer::Keep    ? "keep"
                                                                                 : "-";
    return QStringLiteral("folder=%1;ini=%2;sets=[%3];save=%4;overwrite=%5;tga=%6;thumbs=%7;ignore=%8;open=%9;"
                          "quiet=%10;screen=%11x%12")
        .arg(o.folder.value_or(QStringLiteral("-")), o.iniPath.value_or(QStringLiteral("-")), sets.join(u'|'))
        .arg(o.save)
        .arg(o.overwrite)
        .arg(o.convertTga)
        .arg(QString::fromLatin1(thumbs))
        .arg(o.ignoreErrors)
        .arg(o.open)
        .arg(o.quiet)
        .arg(o.screen.widthPixels)
        .arg(o.screen.heightPixels);
}

const QString kDefaults = QStringLiteral(
    "folder=-;ini=-;sets=[];save=0;overwrite=0;tga=0;thumbs=-;ignore=0;open=0;quiet=0;screen=1920x1080");

QString withDefaults(const QString& changed) {
    QStringList parts = kDefaults.split(u';');
    for (const QString& c : changed.split(u';', Qt::SkipEmptyParts)) {
        const QString name = c.left(c.indexOf(u'=') + 1);
        for (QString& p : parts)
            if (p.startsWith(name))
                p = c;
    }
    return parts.join(u';');
}

} // namespace

class CliOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("parsed"); // the summary's fields that differ from the defaults
        QTest::addColumn<QString>("error");

        QTest::newRow("nothing") << QStringList{} << "" << "";
        QTest::newRow("folder") << QStringList{"pics/旅行"} << "folder=pics/旅行" << "";
        QTest::newRow("folder with blank") << QStringList{"my pics"} << "folder=my pics" << "";
        QTest::newRow("ini") << QStringList{"--ini", "a.ini"} << "ini=a.ini" << "";
        QTest::newRow("ini joined") << QStringList{"--ini=b.ini"} << "ini=b.ini" << "";
        QTest::newRow("set") << QStringList{"--set", "SUBFS=1"} << "sets=[SUBFS:1]" << "";
        QTest::newRow("set keeps later equals signs") << QStringList{"--set", "HTMLTITLE=a=b"}
                                                      << "sets=[HTMLTITLE:a=b]" << "";
        QTest::newRow("set empty value") << QStringList{"--set", "OUTFILENAME="} << "sets=[OUTFILENAME:]" << "";
        QTest::newRow("sets in order") << QStringList{"--set", "SUBFS=1", "--set", "SUBFS=0"}
                                       << "sets=[SUBFS:1|SUBFS:0]" << "";
        QTest::newRow("save") << QStringList{"--save"} << "save=1" << "";
        QTest::newRow("overwrite") << QStringList{"--overwrite"} << "overwrite=1" << "";
        QTest::newRow("convert") << QStringList{"--convert-tga"} << "tga=1" << "";
        QTest::newRow("thumbnails overwrite") << QStringList{"--thumbnails=overwrite"} << "thumbs=overwrite" << "";
        QTest::newRow("thumbnails keep") << QStringList{"--thumbnails", "keep"} << "thumbs=keep" << "";
        QTest::newRow("ignore") << QStringList{"--ignore-errors"} << "ignore=1" << "";
        QTest::newRow("open") << QStringList{"--open"} << "open=1" << "";
        QTest::newRow("quiet") << QStringList{"--quiet"} << "quiet=1" << "";
        QTest::newRow("screen") << QStringList{"--screen", "800x600"} << "screen=800x600" << "";
        QTest::newRow("screen large") << QStringList{"--screen=999999x1"} << "screen=999999x1" << "";
        QTest::newRow("all together")
            << QStringList{"--quiet", "--save", "--overwrite", "--convert-tga", "--ignore-errors", "x"}
            << "folder=x;save=1;overwrite=1;tga=1;ignore=1;quiet=1" << "";

        QTest::newRow("unknown option") << QStringList{"--bogus"} << "" << "Unknown option 'bogus'";
        QTest::newRow("two folders") << QStringList{"a", "b"} << "" << "only one FOLDER";
        QTest::newRow("set without equals") << QStringList{"--set", "SUBFS"} << "" << "--set needs KEY=VALUE";
        QTest::newRow("set without key") << QStringList{"--set", "=1"} << "" << "--set needs KEY=VALUE";
        QTest::newRow("set missing") << QStringList{"--set"} << "" << "Missing value after '--set'";
        QTest::newRow("thumbnails unknown") << QStringList{"--thumbnails=all"} << ""
                                            << "--thumbnails takes overwrite or keep, not \"all\"";
        QTest::newRow("screen one number") << QStringList{"--screen", "800"} << "" << "--screen takes WIDTHxHEIGHT";
        QTest::newRow("screen zero") << QStringList{"--screen", "800x0"} << "" << "--screen takes WIDTHxHEIGHT";
        QTest::newRow("screen too large") << QStringList{"--screen", "1000000x10"} << ""
                                          << "--screen takes WIDTHxHEIGHT";
        QTest::newRow("screen trailing text") << QStringList{"--screen", "800x600px"} << ""
                                              << "--screen takes WIDTHxHEIGHT";
    }

    void parse() {
        QFETCH(QStringList, args);
        QFETCH(QString, parsed);
        QFETCH(QString, error);
        const CliParse p = parseCliArguments(QStringList{QStringLiteral("veldrin-cli")} + args);
        if (!error.isEmpty()) {
            QVERIFY2(p.error.contains(error), qPrintable(p.error));
            QVERIFY(!p.options);
            return;
        }
        QVERIFY2(p.error.isEmpty(), qPrintable(p.error));
        QVERIFY(p.options);
        QCOMPARE(summary(*p.options), withDefaults(parsed));
    }

    void helpAndVersionAskForNoRun() {
        const CliParse help = parseCliArguments({QStringLiteral("veldrin-cli"), QStringLiteral("--help")});
        QVERIFY(!help.options);
        QVERIFY(help.error.isEmpty());
        QVERIFY(help.output.contains(QStringLiteral("--thumbnails <overwrite|keep>")));
        const CliParse version = parseCliArguments({QStringLiteral("veldrin-cli"), QStringLiteral("--version")});
        QVERIFY(!version.options);
        QVERIFY(version.output.startsWith(QStringLiteral("veldrin-cli ")));
    }

    // The settings file first, then every --set in order, then the folder; all converted as the
    // main window converts what it loads.
    void assemble_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        const QByteArray file = "[VELDRIN]\r\nSUBFS=1\r\nOUTHTMLTYPE=2\r\nFOLDER=/from/file/\r\n"
                                "FILESTATUS_ATTR=101\r\nSUMSIZE=120px,abc\r\n";
        QTest::newRow("from the file") << file << QStringList{} << "SUBFS" << "1";
        QTest::newRow("set after the file") << file << QStringList{"--set", "OUTHTMLTYPE=1"} << "OUTHTMLTYPE" << "1";
        QTest::newRow("last set wins") << file << QStringList{"--set", "SUBFS=0", "--set", "SUBFS=1"} << "SUBFS"
                                       << "1";
        QTest::newRow("key in any case") << file << QStringList{"--set", "Subfs=0"} << "SUBFS" << "0";
        QTest::newRow("folder from the file") << file << QStringList{} << "FOLDER" << "/from/file/";
        QTest::newRow("folder argument after sets")
            << file << QStringList{"--set", "FOLDER=/from/set/", "/from/argument"} << "FOLDER" << "/from/argument";
        QTest::newRow("details converted") << file << QStringList{} << "FILESTATUS_ATTR"
                                           << "0000000";
        QTest::newRow("box converted") << file << QStringList{} << "SUMSIZE" << "120,0";
        // The file is read leniently; what --set is given is checked (setValues below).
        const QByteArray odd = "[VELDRIN]\r\nUSETABLE=on\r\nOUTHTMLTYPE=3\r\nFOLDER=/f/\r\n";
        QTest::newRow("flag falls back") << odd << QStringList{} << "USETABLE"
                                         << "0";
        QTest::newRow("choice falls back") << odd << QStringList{} << "OUTHTMLTYPE"
                                           << "0";
        QTest::newRow("set replaces an odd value")
            << odd << QStringList{"--set", "OUTHTMLTYPE=2"} << "OUTHTMLTYPE"
            << "2";
        QTest::newRow("no file: defaults") << QByteArray() << QStringList{} << "OUTFILENAME" << "list";
        QTest::newRow("no file: program folder") << QByteArray() << QStringList{} << "FOLDER" << "/opt/veldrin/";
    }

    void assemble() {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, args);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/veldrin.ini");
        if (!ini.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        const CliParse p = parseCliArguments(QStringList{QStringLiteral("veldrin-cli")} + args);
        QVERIFY(p.options);
        QString error;
        std::optional<Settings> s = assembleSettings(*p.options, path, QStringLiteral("/opt/veldrin/"), &error);
        QVERIFY2(s, qPrintable(error));
        QCOMPARE(RecordSettingsAccess(*s).value(key), value);
    }

    // What --set takes, key form by key form; a refusal names the key and what it takes.
    void setValues_data() {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("error"); // empty: taken

        const auto taken = [](const char* set) { QTest::newRow(set) << QString::fromUtf8(set) << QString(); };
        const auto refused = [](const char* set, const char* error) {
            QTest::newRow(set) << QString::fromUtf8(set) << QString::fromUtf8(error);
        };
        taken("SUBFS=1");
        taken("subfs=0");
        refused("SUBFS=yes", "SUBFS takes 0 (off) or 1 (on), not \"yes\"");
        refused("SUBFS=2", "SUBFS takes 0 (off) or 1 (on)");
        refused("SUBFS=", "SUBFS takes 0 (off) or 1 (on), not \"\"");
        refused("SUBFS= 1", "SUBFS takes");
        refused("SUBFS=01", "SUBFS takes");
        taken("OUTHTMLTYPE=2");
        refused("OUTHTMLTYPE=3", "OUTHTMLTYPE takes one of the choices 0 to 2");
        refused("OUTHTMLTYPE=-1", "OUTHTMLTYPE takes");
        taken("STRETCHBLT_INIT=1");
        refused("STRETCHBLT_INIT=0", "STRETCHBLT_INIT takes one of the choices 1 to 4");
        taken("SORTITEM=4");
        refused("FRAMETYPE=2", "FRAMETYPE takes one of the choices 0 to 1");
        refused("EASYSIZE=-1", "EASYSIZE takes one of the choices 0 to 2");
        taken("JPEGCOMP=1");
        taken("JPEGCOMP=100");
        refused("JPEGCOMP=0", "JPEGCOMP takes a whole number from 1 to 100");
        refused("JPEGCOMP=101", "JPEGCOMP takes a whole number from 1 to 100");
        refused("JPEGCOMP=75.5", "JPEGCOMP takes");
        taken("FILECOUNT=2147483647");
        refused("FILECOUNT=2147483648", "FILECOUNT takes a whole number, 1 or more");
        refused("FILECOUNT=99999999999", "FILECOUNT takes");
        refused("TABLECOLS=0", "TABLECOLS takes a whole number, 1 or more");
        refused("TABLECOLS=８", "TABLECOLS takes"); // a full-width digit is no digit here
        taken("SUMSIZE=120,90");
        refused("SUMSIZE=200", "SUMSIZE takes two whole numbers WIDTH,HEIGHT, each 1 or more");
        refused("SUMSIZE=0,100", "SUMSIZE takes");
        refused("SUMSIZE=100,", "SUMSIZE takes");
        refused("SUMSIZE=1,2,3", "SUMSIZE takes");
        taken("BGCOLOR1=0");
        taken("BGCOLOR1=16777215");
        refused("BGCOLOR1=16777216", "BGCOLOR1 takes a colour number from 0 to 16777215");
        refused("BGCOLOR2=#FFFFFF", "BGCOLOR2 takes a colour number");
        taken("FILESTATUS_FONTCOLOR="); // its default: black
        taken("FILESTATUS_ATTR=1010011");
        taken("FILESTATUS_ATTR=");
        refused("FILESTATUS_ATTR=101", "FILESTATUS_ATTR takes seven characters 0 or 1");
        refused("FILESTATUS_ATTR=1010012", "FILESTATUS_ATTR takes seven characters 0 or 1");
        taken("HTMLTITLE=<any> text, 2");
        taken("OUTFILENAME=");
        refused("FOLDER=", "no folder to search");
    }

    void setValues() {
        QFETCH(QString, set);
        QFETCH(QString, error);
        const CliParse p = parseCliArguments({QStringLiteral("veldrin-cli"), QStringLiteral("--set"), set});
        QVERIFY(p.options);
        QString message;
        const bool taken = assembleSettings(*p.options, QStringLiteral("/nonexistent.ini"),
                                            QStringLiteral("/opt/"), &message)
                               .has_value();
        if (error.isEmpty()) {
            QVERIFY2(taken, qPrintable(message));
        } else {
            QVERIFY(!taken);
            QVERIFY2(message.startsWith(error), qPrintable(message));
        }
    }

    void unknownKeyIsRefused() {
        const CliParse p = parseCliArguments(
            {QStringLiteral("veldrin-cli"), QStringLiteral("--set"), QStringLiteral("SUBFS=1"), QStringLiteral("--set"),
             QStringLiteral("COLOUR=1")});
        QVERIFY(p.options);
        QString error;
        QVERIFY(!assembleSettings(*p.options, QStringLiteral("/nonexistent.ini"), QStringLiteral("/opt/"), &error));
        QCOMPARE(error, QStringLiteral("unknown settings key \"COLOUR\""));
    }
};

QTEST_GUILESS_MAIN(CliOptionsTest)
#include "tst_cli_options.moc"
