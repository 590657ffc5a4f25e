// SPDX-License-Identifier: MIT

// Both programs under an English and a Japanese locale: each language shows where it belongs, and
// the source texts where no translation fits the locale.

#include "cli_runner.h"
#include "window_fixture.h"

#include "startup/translations.h"

#include <QAbstractButton>
#include <QTest>

using namespace veldrin;

namespace {

// "LANGUAGE=en LANG=ja_JP.UTF-8": these locale variables set, the others unset.
void setLocale(const QString& assignments) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        qunsetenv(name);
    for (const QString& pair : assignments.split(u' ', Qt::SkipEmptyParts))
        qputenv(pair.section(u'=', 0, 0).toLatin1().constData(), pair.section(u'=', 1).toLatin1());
}

// What the programs say: veldrin-cli's help and its run over an empty folder; the window's run
// button and its box for an empty output name.
QString whatTheProgramsSay() {
    QTemporaryDir dir;
    const QString ini = e2e::writeEmptyIni(dir.path());
    QString said = QString::fromUtf8(e2e::runCli({QStringLiteral("--help")}).out);
    said += e2e::runCli({QStringLiteral("--ini"), ini, dir.path()}).errText();

    const Translations translations = installTranslations(testing::binFolder());
    testing::WindowFixture window;
    window.open("[VELDRIN]\r\nOUTFILENAME=\r\n");
    said += window.control<QAbstractButton>("Command_Run")->text();
    window.window->Command_Run_Click();
    for (const auto& box : window.boxes.boxes())
        said += box.request.text;
    return said;
}

} // namespace

class TestLanguages : public QObject {
    Q_OBJECT
private slots:
    void eachLanguageWhereItBelongs_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        const QStringList ja{"このヘルプを表示します", "対象ファイルは見つかりませんでした。",
                             "リスト作成(&L)", "出力HTMLファイル名が指定されていません"};
        const QStringList en{"show this help", "No files to list were found.", "Make &list",
                             "No output HTML file name is given"};
        // Without a translation: the command line's own texts in English, the rest in Japanese.
        const QStringList source{en[0], ja[1], ja[2], ja[3]};
        const QStringList notSource{ja[0], en[1], en[2], en[3]};
        QTest::newRow("Japanese") << "LANG=ja_JP.UTF-8" << ja << en;
        QTest::newRow("English") << "LANG=en_US.UTF-8" << en << ja;
        QTest::newRow("LANGUAGE first") << "LANGUAGE=fr:en LANG=ja_JP.UTF-8" << en << ja;
        QTest::newRow("LC_ALL before LC_MESSAGES")
            << "LC_ALL=en_GB.UTF-8 LC_MESSAGES=ja_JP.UTF-8" << en << ja;
        QTest::newRow("LC_MESSAGES before LANG") << "LC_MESSAGES=ja_JP.UTF-8 LANG=en_US.UTF-8" << ja << en;
        QTest::newRow("C keeps the source") << "LC_ALL=C.UTF-8 LANGUAGE=en" << source << notSource;
        QTest::newRow("no translation") << "LANG=de_DE.UTF-8" << source << notSource;
    }
    void eachLanguageWhereItBelongs() {
        QFETCH(QString, locale);
        setLocale(locale);
        const QString said = whatTheProgramsSay();
        QFETCH(QStringList, shown);
        for (const QString& text : shown)
            QVERIFY2(said.contains(text), qPrintable(text + QStringLiteral(" missing in:\n") + said));
        QFETCH(QStringList, notShown);
        for (const QString& text : notShown)
            QVERIFY2(!said.contains(text), qPrintable(text + QStringLiteral(" shown in:\n") + said));
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
